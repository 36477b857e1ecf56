/*
 * Keeps the current ad backend and its listener for the whole process, and implements a fake
 * backend that imitates loading, showing and closing ads. Backends report through Raise and
 * RaiseText, which post to the main thread and call the listener there. In the fake, an
 * interstitial needs a LoadInterstitial before each show, while rewarded videos are loaded by Init
 * and again by FinishRewarded.
 */
#include "sdk/AdMediationSdk.h"

#include <algorithm>
#include <mutex>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct MediationState {
    std::mutex mutex;
    std::shared_ptr<AdMediationSdk> current = std::make_shared<NullAdMediationSdk>();
    AdMediationSdk::Listener listener;
};

// The state is built on first use, so it is ready even for calls made during static
// initialisation.
MediationState& Mediation() {
    static MediationState state;
    return state;
}

}  // namespace

AdMediationSdk& AdMediationSdk::Current() {
    auto& s = Mediation();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void AdMediationSdk::Install(std::shared_ptr<AdMediationSdk> sdk) {
    auto& s = Mediation();
    std::lock_guard lock(s.mutex);
    // A null argument installs the null backend, so Current has an object to return at all times.
    s.current = sdk ? std::move(sdk) : std::make_shared<NullAdMediationSdk>();
}

void AdMediationSdk::SetListener(Listener listener) {
    auto& s = Mediation();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

// The handler is looked up when the posted task runs, so a listener set in the meantime gets the
// event. It is copied under the lock and called outside it, because a handler that calls
// SetListener or Current would otherwise lock the same mutex twice.
void AdMediationSdk::Raise(std::function<void()> Listener::*event) {
    engine::MainThread::Post([event] {
        std::function<void()> handler;
        {
            auto& s = Mediation();
            std::lock_guard lock(s.mutex);
            handler = s.listener.*event;
        }
        if (handler) handler();
    });
}

void AdMediationSdk::RaiseText(std::function<void(const std::string&)> Listener::*event, std::string text) {
    engine::MainThread::Post([event, text = std::move(text)] {
        std::function<void(const std::string&)> handler;
        {
            auto& s = Mediation();
            std::lock_guard lock(s.mutex);
            handler = s.listener.*event;
        }
        if (handler) handler(text);
    });
}

// ---- fake ----

double FakeAdMediationSdk::Now() const { return engine::Time::unscaledTimeAsDouble(); }

// A failRate of 0 or less never fails and draws no random number.
bool FakeAdMediationSdk::LoadFails() { return config_.failRate > 0 && engine::Random::value() < config_.failRate; }

int FakeAdMediationSdk::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeAdMediationSdk::Init(const std::string& appKey) {
    Record("Init");
    appKey_ = appKey;
    // A failed rewarded load raises no event; the video just stays unavailable.
    rewardedLoaded_ = !LoadFails();
    rewardedReadyAt_ = Now() + config_.readyAfter;
}

void FakeAdMediationSdk::LoadInterstitial() {
    Record("LoadInterstitial");
    if (LoadFails()) {
        interstitialLoaded_ = false;
        RaiseText(&Listener::interstitialLoadFailed, "demo load failure");
        return;
    }
    interstitialLoaded_ = true;
    // An ad counts as ready only once this moment has passed: loaded at 10 s with readyAfter 2, it
    // can be shown from 12 s.
    interstitialReadyAt_ = Now() + config_.readyAfter;
}

bool FakeAdMediationSdk::IsInterstitialReady() const {
    return interstitialLoaded_ && !showing_ && Now() >= interstitialReadyAt_;
}

void FakeAdMediationSdk::ShowInterstitial() {
    // The call is recorded before the ready check, so CountOf also counts attempts that showed
    // nothing.
    Record("ShowInterstitial");
    if (!IsInterstitialReady()) return;
    // Showing uses up the loaded ad.
    interstitialLoaded_ = false;
    showing_ = true;
    Raise(&Listener::interstitialShown);
    if (presenter) presenter(Kind::Interstitial);
}

void FakeAdMediationSdk::CloseInterstitial() {
    showing_ = false;
    Raise(&Listener::interstitialClosed);
}

void FakeAdMediationSdk::FailInterstitialLoad(const std::string& error) {
    interstitialLoaded_ = false;
    RaiseText(&Listener::interstitialLoadFailed, error);
}

void FakeAdMediationSdk::LoadBanner() {
    Record("LoadBanner");
    // The outcome follows bannerLoads alone, not failRate.
    Raise(config_.bannerLoads ? &Listener::bannerLoaded : &Listener::bannerLoadFailed);
}

void FakeAdMediationSdk::DisplayBanner() {
    Record("DisplayBanner");
    bannerShown_ = true;
    if (bannerPresenter) bannerPresenter(true);
}

void FakeAdMediationSdk::HideBanner() {
    Record("HideBanner");
    bannerShown_ = false;
    if (bannerPresenter) bannerPresenter(false);
}

bool FakeAdMediationSdk::IsRewardedVideoAvailable() const {
    return rewardedLoaded_ && Now() >= rewardedReadyAt_;
}

void FakeAdMediationSdk::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    if (!IsRewardedVideoAvailable()) return;
    showing_ = true;
    if (presenter) presenter(Kind::Rewarded);
}

void FakeAdMediationSdk::FinishRewarded(bool paid) {
    // A second call for the same show stops here, so it is paid at most once.
    if (!showing_) return;
    showing_ = false;
    // The reward is posted ahead of the close event.
    if (paid) Raise(&Listener::rewardedRewarded);
    Raise(&Listener::rewardedClosed);
    // The SDK loads the next video by itself.
    rewardedLoaded_ = !LoadFails();
    rewardedReadyAt_ = Now() + config_.readyAfter;
}

void FakeAdMediationSdk::SetRewardedAvailable(bool on) {
    rewardedLoaded_ = on;
    // Setting the ready moment to now skips the readyAfter delay.
    rewardedReadyAt_ = Now();
}

void FakeAdMediationSdk::SetInterstitialReady(bool on) {
    interstitialLoaded_ = on;
    interstitialReadyAt_ = Now();
}

}  // namespace sdk
