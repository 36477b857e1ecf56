/*
 * Fills a shared frame with a title and passes the text and button action to the hosted window
 * whose list position equals the enum value. The tip window keeps that action until its button is
 * pressed. Closing hides only the frame; the next open decides again which hosted window is
 * active.
 */
#include "screens/views/CommonWindowManager.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(BaseWindow);
VEX_REGISTER_COMPONENT(SimpleTipWindow);
VEX_REGISTER_COMPONENT(CommonWindowManager);

void SimpleTipWindow::OpenWindow(const std::string& des, const std::string& btnstring, std::function<void()> action) {
    if (engine::Text* t = _TextDes.Get()) t->SetText(des);
    if (engine::Text* t = _TextBtn.Get()) t->SetText(btnstring);
    _btnAction = std::move(action);
}

void SimpleTipWindow::BtnCallCall() {
    // Runs a local copy, so an action that opens this window again can replace _btnAction without
    // destroying the function being run.
    if (std::function<void()> action = _btnAction) action();
}

void CommonWindowManager::OpenWindow(WindowEnums window, const std::string& title, const std::string& des,
                                     const std::string& btnString, std::function<void()> action) {
    if (!action) {
        engine::Ref<CommonWindowManager> self(this);
        action = [self] {
            if (CommonWindowManager* host = self.Get()) host->CloseWindow();
        };
    }
    if (engine::GameObject* ui = _TransformUI.Get()) ui->SetActive(true);
    // Each open brings the close button back, so a caller that wants it hidden calls
    // SetCloseActive(false) after OpenWindow(), not before.
    if (engine::GameObject* close = _CloseBtn.Get()) close->SetActive(true);
    SetTitle(title);
    for (size_t i = 0; i < _WindowScripts.size(); ++i) {
        BaseWindow* hosted = _WindowScripts[i].Get();
        if (!hosted) continue;
        // Position is what counts: SimpleTip is 4 and needs the fifth slot, and an unset slot
        // still takes up its index.
        const bool chosen = static_cast<int>(i) == static_cast<int>(window);
        hosted->gameObject()->SetActive(chosen);
        if (chosen) hosted->OpenWindow(des, btnString, action);
    }
}

void CommonWindowManager::SetTitle(const std::string& title) {
    if (engine::Text* t = _TextTitle.Get()) t->SetText(title);
}

void CommonWindowManager::SetCloseActive(bool active) {
    if (engine::GameObject* close = _CloseBtn.Get()) close->SetActive(active);
}

void CommonWindowManager::CloseWindow() {
    if (engine::GameObject* ui = _TransformUI.Get()) ui->SetActive(false);
}
