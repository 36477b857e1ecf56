/*
 * Keeps the second network's SDK and listener behind one mutex, and implements the fake that tests
 * script. Raise is the path events take: a fake method records its call, then posts the event, and
 * the posted task looks up the listener current at that moment. Shows raise no event themselves;
 * they go to the presenter, and the script's finishing calls raise what follows.
 */
#include "sdk/SecondAdNetworkSdk.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct SecondNetworkState {
    std::mutex mutex;
    std::shared_ptr<SecondAdNetworkSdk> current = std::make_shared<NullSecondAdNetworkSdk>();
    SecondAdNetworkSdk::Listener listener;
};

SecondNetworkState& SecondNetwork() {
    static SecondNetworkState state;
    return state;
}

}  // namespace

SecondAdNetworkSdk& SecondAdNetworkSdk::Current() {
    auto& s = SecondNetwork();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void SecondAdNetworkSdk::Install(std::shared_ptr<SecondAdNetworkSdk> sdk) {
    auto& s = SecondNetwork();
    std::lock_guard lock(s.mutex);
    s.current = sdk ? std::move(sdk) : std::make_shared<NullSecondAdNetworkSdk>();
}

void SecondAdNetworkSdk::SetListener(Listener listener) {
    auto& s = SecondNetwork();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

// Hands out a copy, so the mutex is free again before a handler runs and the handler may install a
// new SDK or listener.
SecondAdNetworkSdk::Listener SecondAdNetworkSdk::CurrentListener() {
    auto& s = SecondNetwork();
    std::lock_guard lock(s.mutex);
    return s.listener;
}

// A is deduced from the listener field alone, and decay_t turns reference parameters into values.
// For rewardLoaded, A is const std::string&, so the argument is a std::string copied into the
// task, which outlives the caller's string.
template <class... A>
void SecondAdNetworkSdk::Raise(std::function<void(A...)> Listener::*event, std::decay_t<A>... args) {
    engine::MainThread::Post([event, args...] {
        auto handler = CurrentListener().*event;
        if (handler) handler(args...);
    });
}

// ---- fake ----

int FakeSecondAdNetworkSdk::CountOf(const std::string& call) const {
    // Counts whole entries, not prefixes: after Init("a"), CountOf("Init a") is 1 and
    // CountOf("Init") is 0.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeSecondAdNetworkSdk::Init(const std::string& appId, const std::string& /*apiKey*/) { Record("Init " + appId); }

void FakeSecondAdNetworkSdk::RegisterUnits(const std::string& banner, const std::string& reward,
                                           const std::string& interstitial) {
    Record("RegisterUnits");
    bannerUnit_ = banner;
    rewardUnit_ = reward;
    interstitialUnit_ = interstitial;
}

void FakeSecondAdNetworkSdk::RequestRewardVideo(const std::string& unit) {
    Record("RequestRewardVideo");
    // failLoads is read at the request, so changing it before the posted event runs does not alter
    // this answer.
    if (failLoads)
        Raise(&Listener::rewardLoadFailed, std::string("demo load failure"));
    else
        Raise(&Listener::rewardLoaded, unit);
}

void FakeSecondAdNetworkSdk::RequestInterstitial(const std::string& unit) {
    Record("RequestInterstitial");
    if (failLoads)
        Raise(&Listener::interstitialLoadFailed, std::string("demo load failure"));
    else
        Raise(&Listener::interstitialLoaded, unit);
}

void FakeSecondAdNetworkSdk::ShowRewardVideo(const std::string& unit, const std::string& rewardId,
                                             const std::string& userId) {
    Record("ShowRewardVideo " + unit + " " + rewardId + " " + userId);
    // The presenter runs inside this call, after the entry is recorded. Without one, the show is
    // just recorded.
    if (presenter) presenter(Kind::Rewarded);
}

void FakeSecondAdNetworkSdk::ShowInterstitial(const std::string& unit) {
    Record("ShowInterstitial " + unit);
    if (presenter) presenter(Kind::Interstitial);
}

void FakeSecondAdNetworkSdk::CreateBanner(const std::string& unit, int width, int height) {
    Record("CreateBanner " + std::to_string(width) + "x" + std::to_string(height));
    // The banner counts as up at once, while bannerLoaded arrives later from the queue; failLoads
    // has no effect here.
    bannerUp_ = true;
    Raise(&Listener::bannerLoaded, unit);
}

void FakeSecondAdNetworkSdk::DestroyBanner(const std::string& /*unit*/) {
    Record("DestroyBanner");
    bannerUp_ = false;
}

void FakeSecondAdNetworkSdk::FinishRewarded(bool converted) { Raise(&Listener::rewardClosed, converted); }

// Reports the unit given to RegisterUnits, not the one passed to ShowInterstitial, so it is empty
// if no units were registered.
void FakeSecondAdNetworkSdk::DismissInterstitial() { Raise(&Listener::interstitialDismissed, interstitialUnit_); }

void FakeSecondAdNetworkSdk::ClickRewarded() { Raise(&Listener::rewardClicked, rewardUnit_); }

}  // namespace sdk
