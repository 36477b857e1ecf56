/*
 * Replaces the ad SDKs with fakes that show demo ads inside the game when the settings ask for it.
 * DemoAds::Install connects each fake's presenter to DemoAdPanel::Open; the panel counts down, and
 * its close button reports through a callback whether the reward was earned, which the fake then
 * receives as the end of the ad. The banner is a single strip that is built on first show and
 * afterwards switched on and off. Panels and strip are kept across scene changes.
 */
#include "monetization/DemoAds.h"

#include <cmath>
#include <memory>

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/NativeAdSdk.h"
#include "sdk/SecondAdNetworkSdk.h"

VEX_REGISTER_COMPONENT(DemoAdPanel);
VEX_REGISTER_COMPONENT(DemoBannerStrip);

namespace {

// Returns null when the template cannot be loaded or instantiated; both callers check for it.
engine::GameObject* OpenRoot(const char* path) {
    auto t = engine::Resources::LoadTemplate(path);
    if (!t) {
        engine::Log::Error(std::string("DemoAds: the template ") + path + " cannot be loaded");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(t);
    if (go) engine::Object::DontDestroyOnLoad(go);
    return go;
}

// The one banner strip, shared by Show, IsShown and CoveredHeight. It is empty until the first
// show.
engine::Ref<DemoBannerStrip> g_banner;

}  // namespace

// ---- video panel ----

void DemoAdPanel::Play(bool rewarded, float seconds, std::function<void(bool)> onEnd) {
    rewarded_ = rewarded;
    // An interstitial gets length 0 and so counts as finished at once. A negative video length is
    // raised to 0 too, which makes the reward available immediately.
    length_ = rewarded ? std::max(0.0f, seconds) : 0.0f;
    remaining_ = length_;
    closed_ = false;
    onEnd_ = std::move(onEnd);
    if (engine::Text* t = labTitle.Get()) t->SetText(rewarded ? "Demo video" : "Demo interstitial");
    Refresh();
}

void DemoAdPanel::Update() {
    if (closed_ || remaining_ <= 0) return;
    // Unscaled time keeps the countdown running while the game's time scale is 0. Clamping at 0
    // lets the check above stop further updates.
    remaining_ = std::max(0.0f, remaining_ - engine::Time::unscaledDeltaTime());
    Refresh();
}

void DemoAdPanel::Refresh() {
    const bool done = remaining_ <= 0;
    // With a length of 5 s and 2 s left the bar is at 1 - 2/5 = 0.6. A length of 0 shows a full
    // bar and avoids the division by zero.
    if (engine::Image* fill = progressFill.Get()) fill->SetFillAmount(length_ > 0 ? 1.0f - remaining_ / length_ : 1.0f);
    // The seconds are rounded up, so 4.2 s left reads as 5 and the text does not show 0 before the
    // reward is earned.
    if (engine::Text* t = labCountdown.Get()) {
        if (!rewarded_)
            t->SetText("Thanks for watching!");
        else if (done)
            t->SetText("Reward earned!");
        else
            t->SetText(Format("Reward in {0} s", static_cast<int>(std::ceil(remaining_))));
    }
    if (engine::Text* t = labHint.Get()) {
        if (!rewarded_)
            t->SetText("Close to go back to the game");
        else
            t->SetText(done ? "Close to collect your reward" : "Watch to the end to earn your reward");
    }
    if (engine::Text* t = labClose.Get()) t->SetText(rewarded_ && done ? "Collect" : "Close");
}

void DemoAdPanel::CloseClick() {
    // A second click before the object is gone must not report the end of the ad twice.
    if (closed_) return;
    closed_ = true;
    // Closing a rewarded video early is allowed and reports false; an interstitial reports false
    // in every case.
    const bool earned = rewarded_ && remaining_ <= 0;
    // The callback is moved to a local and called last, so it no longer depends on the panel's
    // fields and may itself open another ad.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    engine::Object::Destroy(gameObject());
    if (onEnd) onEnd(earned);
}

DemoAdPanel* DemoAdPanel::Open(bool rewarded, float seconds, std::function<void(bool)> onEnd) {
    engine::GameObject* go = OpenRoot(TemplatePath);
    DemoAdPanel* panel = go ? go->GetComponent<DemoAdPanel>() : nullptr;
    // The callback still runs here, before Open returns, so the fake SDK learns that the ad has
    // ended and is not left waiting for a close click.
    if (!panel) {
        // Nothing can be shown: the ad ends at once without a reward.
        if (onEnd) onEnd(false);
        return nullptr;
    }
    panel->Play(rewarded, seconds, std::move(onEnd));
    return panel;
}

// ---- banner ----

void DemoBannerStrip::Show(bool shown) {
    DemoBannerStrip* strip = g_banner.Get();
    // Built just when it has to be shown; hiding a banner that was never opened does nothing. If
    // the template or its component is missing, the next show tries again.
    if (shown && !strip) {
        engine::GameObject* go = OpenRoot(TemplatePath);
        strip = go ? go->GetComponent<DemoBannerStrip>() : nullptr;
        g_banner = strip;
    }
    // Hiding deactivates the strip and keeps it for the next show.
    if (strip) strip->gameObject()->SetActive(shown);
}

bool DemoBannerStrip::IsShown() {
    DemoBannerStrip* strip = g_banner.Get();
    return strip && strip->gameObject()->activeSelf();
}

float DemoBannerStrip::CoveredHeight() {
    if (!IsShown()) return 0;
    // The height is measured on the child named "Strip", so renaming it in the template would make
    // this method return 0.
    engine::Transform* strip = g_banner->transform()->Find("Strip");
    engine::RectTransform* rt = strip ? strip->gameObject()->rectTransform() : nullptr;
    if (!rt) return 0;
    // The top edge of the strip above its anchor: the pivot's height plus the part of the strip
    // above the pivot. With y 50, height 100 and pivot 0.5 this is 50 + 100 * 0.5 = 100.
    return rt->anchoredPosition().y + rt->sizeDelta().y * (1.0f - rt->pivot().y);
}

// ---- installation ----

bool DemoAds::Install() {
    // Off unless the setting is present; false tells the caller that the installed SDKs were left
    // untouched.
    if (!engine::Settings::GetBool("ads.demo.enabled", false)) return false;
    sdk::FakeAdMediationSdk::Config config;
    config.readyAfter = engine::Settings::GetDouble("ads.demo.readyAfterSeconds", 3);
    config.failRate = engine::Settings::GetFloat("ads.demo.failRate", 0);
    const float videoSeconds = engine::Settings::GetFloat("ads.demo.videoSeconds", 5);

    auto ads = std::make_shared<sdk::FakeAdMediationSdk>(config);
    // The presenter is stored inside the fake it refers to, so a shared pointer in the capture
    // would form a cycle and the fake would never be freed.
    std::weak_ptr<sdk::FakeAdMediationSdk> weak = ads;
    ads->presenter = [weak, videoSeconds](sdk::FakeAdMediationSdk::Kind kind) {
        const bool rewarded = kind == sdk::FakeAdMediationSdk::Kind::Rewarded;
        DemoAdPanel::Open(rewarded, videoSeconds, [weak, rewarded](bool earned) {
            // The panel can outlive the fake, for example after another SDK is installed; its
            // result is then dropped.
            auto sdk = weak.lock();
            if (!sdk) return;
            if (rewarded)
                sdk->FinishRewarded(earned);
            else
                sdk->CloseInterstitial();
        });
    };
    ads->bannerPresenter = [](bool shown) { DemoBannerStrip::Show(shown); };
    sdk::AdMediationSdk::Install(ads);

    // The second network uses the same panel and the same weak capture, but an interstitial ends
    // with DismissInterstitial here.
    auto second = std::make_shared<sdk::FakeSecondAdNetworkSdk>();
    std::weak_ptr<sdk::FakeSecondAdNetworkSdk> weakSecond = second;
    second->presenter = [weakSecond, videoSeconds](sdk::FakeSecondAdNetworkSdk::Kind kind) {
        const bool rewarded = kind == sdk::FakeSecondAdNetworkSdk::Kind::Rewarded;
        DemoAdPanel::Open(rewarded, videoSeconds, [weakSecond, rewarded](bool earned) {
            auto sdk = weakSecond.lock();
            if (!sdk) return;
            if (rewarded)
                sdk->FinishRewarded(earned);
            else
                sdk->DismissInterstitial();
        });
    };
    sdk::SecondAdNetworkSdk::Install(second);

    auto native = std::make_shared<sdk::FakeNativeAdSdk>();
    // The native ad has fixed content and needs no presenter; the last two texts are paths of art
    // in the game's own resources.
    native->ad = sdk::NativeAd{"Demo native ad", "A stand-in for a phone's ad", "Play", "Free", "", "",
                               4.5, "Art/UI/Icons/video", {"Art/Ads/video_screen"}};
    sdk::NativeAdSdk::Install(native);
    engine::Log::Info("DemoAds: demo ads installed (ready after " + Format("{0}", config.readyAfter) + " s, videos of " +
                      Format("{0}", videoSeconds) + " s)");
    return true;
}
