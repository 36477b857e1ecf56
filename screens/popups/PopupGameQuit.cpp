/*
 * Sets up the quit panel and handles its restart button. Start darkens the background, fills the
 * texts and lets SetQuitButton arrange the buttons from decreaseLife; LateUpdate then refits the
 * panel to the screen each frame.
 */
#include "screens/popups/PopupGameQuit.h"
#include "screens/popups/PanelInset.h"

#include "board/GameMain.h"
#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/platform/Device.h"
#include "ui/UIManager.h"

void PopupGameQuit::Start() {
    if (engine::Image* dim = ImageBackBlocking.Get()) {
        dim->gameObject()->SetActive(true);
        dim->color = engine::Color(0, 0, 0, 0);
        // The dimming waits for half the slide-in time: with the default 2.0 it starts after 1
        // second and reaches 0.7 opacity half a second later.
        engine::Tweens::Fade(dim, 0.7f, 0.5f).SetDelay(tweenValueInTime * 0.5f);
    }
    if (!DontDestroy) StartPopupTween();
    if (engine::Text* t = TextTitle.Get())
        if (UIManager* ui = UIManager::instance.Get(); ui && !ui->FontDefault.empty()) t->font = ui->FontDefault;
    SetQuitButton(decreaseLife);
    if (engine::Text* t = TextTitle.Get()) t->SetText(LocalizeUtil::GetText("QuitTitle"));
    if (engine::Text* t = textRetry.Get()) t->SetText(LocalizeUtil::GetText("Retry"));
    if (engine::Text* t = textQuit.Get()) t->SetText(LocalizeUtil::GetText("Quit"));
}

// Without life the text sits centred and the quit button keeps its own place; with life the text
// moves 47 to the right and the quit button gets a fixed position. The restart button replaces the
// resume one in both cases.
void PopupGameQuit::SetQuitButton(bool life) {
    if (engine::GameObject* pos = ObjTextPos.Get()) pos->transform()->SetLocalPosition(engine::Vector3(0, -47, 0));
    if (engine::GameObject* resume = ObjRetryButtonResume.Get()) resume->SetActive(false);
    if (engine::GameObject* retry = ObjRetryButton.Get()) retry->SetActive(true);
    if (!life) return;
    if (engine::GameObject* pos = ObjTextPos.Get()) pos->transform()->SetLocalPosition(engine::Vector3(47, -47, 0));
    if (engine::GameObject* quit = ObjQuitButton.Get()) quit->transform()->SetLocalPosition(engine::Vector3(-110, -92, 0));
}

void PopupGameQuit::OnPressButtonRetry() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The retry leaves the level: the popup goes with it.
    CloseThis();
    if (GameMain* game = GameMain::main.Get()) game->OnEventGameRetry();
}

void PopupGameQuit::LateUpdate() {
    if (engine::RectTransform* bg = BGRectTransform.Get())
        InsetPanelByOrientation(*bg, 100.0f, resizePosMin, resizePosMax);
}

VEX_REGISTER_COMPONENT(PopupGameQuit);
