/*
 * Puts the shared frame behind a popup's content and decides what the quit and promotion popups do
 * when pressed. Start builds the frame and then plays the opening tween; the frame prefab comes
 * from PopupManager. Both derived popups read the promotion state in XQ_main: the quit popup to
 * choose between promoting and quitting, the promotion popup to decide whether it stays.
 */
#include "screens/popups/PopupCombination.h"

#include "core/ServerDataTable.h"
#include "engine/Application.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "monetization/XQ_main.h"
#include "ui/PopupManager.h"

namespace {

// A key wins over the plain string; with both empty the text is left as it is.
void SetFrameText(engine::Text* text, const std::string& key, const std::string& plain) {
    if (!text) return;
    if (!key.empty())
        ServerDataTable::Instance()->SetLangValue(text, key);
    else if (!plain.empty())
        text->SetText(plain);
}

}  // namespace

void PopupCombination::Start() {
    SetUpFrame();
    if (!DontDestroy) StartPopupTween();
}

void PopupCombination::SetUpFrame() {
    PopupManager* manager = PopupManager::instance.Get();
    if (!manager || !manager->PrefabCombinationBG) {
        // Without the frame there is no title or close button to fill, but the description belongs
        // to the popup itself and is still set.
        SetFrameText(TextDesc.Get(), keyTextDesc, strDesc);
        return;
    }
    engine::GameObject* frame = engine::Instantiate(manager->PrefabCombinationBG, transform(), false);
    if (frame) {
        frame->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        frame->transform()->SetAsFirstSibling();
        if (auto* button = frame->GetComponentInChildren<engine::Button>(true)) {
            if (showCloseButton) {
                // The listener looks the popup up at press time, so a press that finds it gone
                // does nothing.
                engine::Ref<PopupCombination> self = this;
                button->onClick.AddListener([self] {
                    if (PopupCombination* popup = self.Get()) popup->OnEventClose();
                });
            } else {
                button->gameObject()->SetActive(false);
            }
            engine::Transform* t = button->transform();
            // The scale must be read before it is zeroed, as it is the tween's target; read
            // afterwards, the button would stay at zero.
            engine::Vector3 scale = t->localScale();
            t->SetLocalScale(engine::Vector3(0, 0, 0));
            // With the open effect the button reaches full size 0.6 s after this call, without it
            // after 0.4 s.
            engine::Tweens::Scale(t, scale, 0.3f)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(ShowOpenCloseTweenEffect ? 0.3f : 0.1f);
        }
        SetFrameText(frame->GetComponentInChildren<engine::Text>(true), keyTextTitle, strTitle);
    }
    SetFrameText(TextDesc.Get(), keyTextDesc, strDesc);
}

void PopupAppQuit::Start() { PopupCombination::Start(); }

void PopupAppQuit::QuitOrPromote() {
    ServerDataTable* tables = ServerDataTable::instance.Get();
    // Without a server table the promotion counts as not allowed, and the app quits.
    bool allowed = tables && tables->EnableAndroidAppQuitCrossPromotionPopup;
    if (allowed && XQ_main::isCrossPromotionSuceess && XQ_main::XQ_LageBanner)
        PopupManager::Instance()->Open(PopupType::PopupAppQuitCrossPromotion);
    else
        engine::Application::Quit();
}

void PopupAppQuit::OnEventOK() {
    Popup::OnEventOK();
    QuitOrPromote();
}

void PopupAppQuit::OnEventNegative() { Popup::OnEventNegative(); }

void PopupAppQuit::OnEventClose() { Popup::OnEventClose(); }

void PopupAppQuit::OnEventAppQuitByBackButton() {
    Popup::OnEventClose();
    QuitOrPromote();
}

void PopupCrossPromotion::Start() {
    if (!XQ_main::isCrossPromotionSuceess || !XQ_main::XQ_LageBanner) {
        // Leave through the stack, so the blocker does not stay behind a popup that is gone.
        if (IsOpenInStack())
            CloseThis();
        else
            engine::Object::Destroy(gameObject());
        // Leaving here skips the frame and the opening tween for a popup that is being removed.
        return;
    }
    if (engine::Image* banner = ImageBanner.Get()) banner->sprite = XQ_main::XQ_LageBanner;
    PopupCombination::Start();
}

bool PopupCrossPromotion::IsOpenableLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
}

void PopupCrossPromotion::OnEventOK() {
    isPressDownloadButton = true;
    Popup::OnEventOK();
    const std::string url = XQ_main::TargetAppUrl;
    if (IsOpenableLink(url))
        engine::Application::OpenURL(url);
    else
        engine::Log::Error("PopupCrossPromotion: refused to open the promotion link \"" + url + "\"");
}

void PopupCrossPromotion::OnEventClose() { Popup::OnEventClose(); }

VEX_REGISTER_COMPONENT(PopupCombination);
VEX_REGISTER_COMPONENT(PopupAppQuit);
VEX_REGISTER_COMPONENT(PopupCrossPromotion);
