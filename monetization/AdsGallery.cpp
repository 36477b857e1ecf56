// Gallery entries of the desktop's demo ads.
#include "engine/ui/Gallery.h"
#include "monetization/DemoAds.h"
#include "ui/PopupGallery.h"

namespace {

VEX_GALLERY_ENTRY(ShowDemoVideo, "ads/DemoVideoPanel", "the demo rewarded video counting down") {
    popupgallery::EnsureUiLayer();
    DemoAdPanel::Open(true, 12, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoVideoEarned, "ads/DemoVideoPanel:earned", "the demo rewarded video at its end") {
    popupgallery::EnsureUiLayer();
    DemoAdPanel::Open(true, 0, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoInterstitial, "ads/DemoVideoPanel:interstitial", "the demo interstitial") {
    popupgallery::EnsureUiLayer();
    DemoAdPanel::Open(false, 0, nullptr);
}

VEX_GALLERY_ENTRY(ShowDemoBanner, "ads/DemoBannerStrip", "the demo banner strip at the bottom") {
    // Over the kit screen, as it sits under a screen of the game.
    engine::Gallery::Show("kit");
    DemoBannerStrip::Show(true);
}

}  // namespace
