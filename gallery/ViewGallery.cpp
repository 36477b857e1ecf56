// Gallery entries of the red-packet view layer's shared screens.
#include <string>

#include "activities/ScoreCenterManager.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "redpacket/UILoginReward.h"
#include "gallery/PopupGallery.h"
#include "ui/ViewContoller.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "screens/views/CommonWindowManager.h"

namespace viewgallery {

// Sets up the view layer, a reward client and the points centre for gallery entries, then opens
// the layer's shared screens. The layer is made from its template on first use and published in
// ViewContoller::_instance, so later calls return the same one. An entry gets the layer first and
// gives up if it is null, then creates its view with sample parameters. The toast needs the lobby
// to finish loading, so a behaviour waits for that and pauses the toast when it is fully open.
ViewContoller* EnsureViewLayer() {
    popupgallery::EnsureUiLayer();
    if (ViewContoller* layer = ViewContoller::_instance.Get()) return layer;
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
    if (!go) return nullptr;
    go->SetName("[Canvas]ShopCity");
    // Published before AdjustLayout, so code reached from there can already find the layer. If the
    // object lacks the component, this stays empty and the caller gets null.
    ViewContoller::_instance = go->GetComponent<ViewContoller>();
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->AdjustLayout();
    return ViewContoller::_instance.Get();
}

RedPacketData* ClosedRewardClient() {
    // An existing client comes back with whatever values it holds, so a caller must set each field
    // its view depends on.
    if (RedPacketData* data = RedPacketData::Instance.Get()) return data;
    engine::GameObject* host = engine::GameObject::Create("GalleryRedPacketData");
    // Switched off before the component is added, so the client is never on an active object; in
    // the other order it would start out on a live one.
    host->SetActive(false);
    RedPacketData* data = host->AddComponent<RedPacketData>();
    RedPacketData::Instance = data;
    return data;
}

ScoreCenterManager* PointsCentreOverLobby() {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return nullptr;
    lobbygallery::ShowLobbyAt(40);
    // Made only when none is published, so several entries can share one centre. The new object
    // goes under the layer's bottom container.
    if (!ScoreCenterManager::Instance)
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"), layer->bottomContainer.Get(), false);
    // Read again instead of using the instantiated object: the result is null if creating the
    // prefab published no centre.
    return ScoreCenterManager::Instance.Get();
}

}  // namespace viewgallery

namespace {

using viewgallery::EnsureViewLayer;

VEX_GALLERY_ENTRY(ShowMessageWithTip, "view:9", "the message view with a tip line") {
    if (!EnsureViewLayer()) return;
    ViewContoller::ShowMessageUI("Notice", "The video is loading. Please try again in a moment.", 30,
                                 "Rewards are added to your balance.");
}

VEX_GALLERY_ENTRY(ShowMessageWithCountdown, "view:9:countdown", "the message view counting down to the next video") {
    if (!EnsureViewLayer()) return;
    ViewContoller::ShowMessageUI("Notice", "Videos are recharging. The next one is ready in:", 30, "");
    // The message has to be open before its time is updated, so this follows ShowMessageUI; the
    // countdown is then given 45.
    ViewContoller::UpdateMessageTime(45);
}

VEX_GALLERY_ENTRY(ShowYesNoView, "view:16", "the yes/no confirmation view") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    // The empty callback is wrapped in std::function<void()> by hand, because a bare lambda would
    // be passed on as its own closure type. Choosing yes therefore runs nothing from this entry.
    layer->CreateView(ENUM_VIEWS::SimpleWindowOkOrNo, ViewParams{{"yesCall", std::function<void()>([] {})}});
}

// The reward server's update offer: an optional release, and one that this version needs.
VEX_GALLERY_ENTRY(ShowUpdateOffer, "view:21", "the update offer of a new release, with its download button") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    // The texts are made std::string explicitly; a bare literal would go in as a character
    // pointer, which is a different type to whoever reads the parameter.
    layer->CreateView(ENUM_VIEWS::UpdateVersion,
                      ViewParams{{"url", std::string("https://store.example.com/vexmarrow")},
                                 {"content", std::string("Version 2.4 is here with 40 new levels and a weekly event!")}});
}

VEX_GALLERY_ENTRY(ShowForcedUpdateOffer, "view:21:forced", "the update offer of a release this version must install") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    // Passes the same two keys as the optional offer and no extra flag, so only the content text
    // sets the two entries apart.
    layer->CreateView(ENUM_VIEWS::UpdateVersion,
                      ViewParams{{"url", std::string("https://store.example.com/vexmarrow")},
                                 {"content", std::string("This version is no longer supported. Update to keep your progress and rewards.")}});
}

VEX_GALLERY_ENTRY(ShowCoinRewardView, "view:42", "the coin reward view with 150 coins") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    // The amount travels as text, not as a number: a reader of "reward" gets the string "150".
    layer->CreateView(ENUM_VIEWS::CoinRewardView, ViewParams{{"reward", std::string("150")}});
}

VEX_GALLERY_ENTRY(ShowWindowHost, "view:windows", "the small-window host with its simple tip") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/CommonWindowManager"), layer->topContainer.Get(), false);
    // The host is taken from its published instance after the prefab is made; without one, no
    // window is opened.
    if (CommonWindowManager* host = CommonWindowManager::Instance.Get())
        host->OpenWindow(WindowEnums::SimpleTip, "Lucky Wheel", "No spins left today. Come back tomorrow!", "OK");
}

// Once the lobby is shown: the toast, held at full height for the screenshot.
class ToastOverLobby : public engine::Behaviour {
protected:
    void Update() override {
        ViewContoller* layer = ViewContoller::_instance.Get();
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        // Does nothing on frames where the layer or the scene manager is absent, a scene is
        // loading, or the current scene is not the lobby.
        if (!layer || !scenes || scenes->IsLoadingScene || scenes->CurrentSceneType != SceneType::Lobby) return;
        if (!shown_) {
            layer->ShowTip("Reward added to your balance!");
            shown_ = true;
            // The toast starts on this frame and is measured from the next one on.
            return;
        }
        // The background's vertical scale reaching 1 means the toast is fully open. The sequence
        // must also exist, since it is what gets paused; until both hold, the polling goes on.
        if (layer->tipBg && layer->tipBg->localScale().y >= 1.0f && layer->tipSequence) {
            layer->tipSequence.Pause();
            SetEnabled(false);
        }
    }

private:
    bool shown_ = false;
};

VEX_GALLERY_ENTRY(ShowLayerToast, "view:toast", "the layer's toast over the lobby, held shown") {
    if (!EnsureViewLayer()) return;
    lobbygallery::ShowLobbyAt(40);
    // The layer already exists here, which matters because the behaviour only waits for one and
    // never makes it.
    engine::GameObject::Create("ToastOverLobby")->AddComponent<ToastOverLobby>();
}

VEX_GALLERY_ENTRY(ShowLoginReward, "view:15", "the first-login reward, the packet still closed") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    layer->CreateView(ENUM_VIEWS::OpenRedpack, ViewParams{});
}

VEX_GALLERY_ENTRY(ShowLoginRewardOpened, "view:15:open", "the first-login reward opened, with its close button") {
    ViewContoller* layer = EnsureViewLayer();
    if (!layer) return;
    layer->CreateView(ENUM_VIEWS::OpenRedpack, ViewParams{});
    // Opens the packet through the view's own button handler. The cast gives null if the view was
    // not found or has another type, and the packet then stays closed.
    if (auto* view = dynamic_cast<UILoginReward*>(ViewContoller::FindView(ENUM_VIEWS::OpenRedpack))) view->ButtonClick();
}

}  // namespace
