// Gallery entries of the desktop's demo ads.
#include <memory>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/MainThread.h"
#include "engine/ui/Gallery.h"
#include "monetization/DemoAds.h"
#include "monetization/GoogleNativeManager.h"
#include "sdk/NativeAdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gallery/PopupGallery.h"
#include "ui/UIManager.h"

namespace {

// The panels cover the whole screen, coin bar included, as a phone's ad does.
void CoverAll() {
    // Without a UIManager there is no coin bar to hide, and the ad panel still opens.
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
}

VEX_GALLERY_ENTRY(ShowDemoVideo, "ads/DemoVideoPanel", "the demo rewarded video counting down") {
    CoverAll();
    // The second argument sets where the video stands: 12 leaves it counting down, while the 0 of
    // the earned entry puts it at its end.
    DemoAdPanel::Open(true, 12, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoVideoEarned, "ads/DemoVideoPanel:earned", "the demo rewarded video at its end") {
    CoverAll();
    DemoAdPanel::Open(true, 0, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoInterstitial, "ads/DemoVideoPanel:interstitial", "the demo interstitial") {
    CoverAll();
    DemoAdPanel::Open(false, 0, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoBanner, "ads/DemoBannerStrip", "the demo banner strip at the bottom") {
    // Over the kit screen, as it sits under a screen of the game.
    engine::Gallery::Show("kit");
    DemoBannerStrip::Show(true);
}

}  // namespace

namespace {

VEX_GALLERY_ENTRY(ShowNativeAdCard, "ads/NativeAdCard", "a native ad drawn in its card") {
    popupgallery::EnsureUiLayer();
    auto native = std::make_shared<sdk::FakeNativeAdSdk>();
    // The ad is filled in before the SDK is installed and the loader asks for one, so the request
    // already finds it there.
    native->ad = sdk::NativeAd{"Candy Garden", "Grow sweets, match and win!", "Install", "Free", "", "",
                               4.5, "Art/UI/Icons/video", {"Art/Ads/video_screen"}};
    sdk::NativeAdSdk::Install(native);
    RedPacketData::SetDefaultAdsList();
    auto* loader = engine::GameObject::Create("GoogleNativeManager")->AddComponent<GoogleNativeManager>();
    loader->RequestNativeAd();
    // Runs the work queued for the main thread now rather than in a later frame, so that whatever
    // the request queued is done before the card is created below.
    engine::MainThread::RunPending();
    // On a canvas of its own over the lobby background, as a popup carries it.
    engine::GameObject* canvas = engine::GameObject::CreateUI("NativeAdCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0;
    engine::GameObject* background = engine::GameObject::CreateUI("Background", *canvas);
    // Anchors at opposite corners with a zero size delta make the rect exactly as large as the
    // canvas, whatever the screen's shape.
    background->rectTransform()->SetAnchorMin({0, 0});
    background->rectTransform()->SetAnchorMax({1, 1});
    background->rectTransform()->SetSizeDelta({0, 0});
    auto* picture = background->AddComponent<engine::Image>();
    picture->sprite = engine::Resources::LoadSprite("Art/UI/Backgrounds/popup_gradient");
    // The picture is only scenery, so it must not catch touches.
    picture->raycastTarget = false;
    // Created after the background under the same canvas, the card is the later sibling and draws
    // over it. The false keeps the template's own local placement under the new parent.
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Ads/NativeAdCard"), canvas->transform(), false);
}

}  // namespace
