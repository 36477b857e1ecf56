/*
 * Holds the installed offer wall and survey wall SDKs and scripts the callbacks of the two fakes.
 * Current and Install share one static slot per wall, which starts with the null SDK. The Deliver
 * methods go through Post, which looks the callback up and runs it later on the main thread, so
 * main-thread tasks must run before a reply is seen.
 */
#include "sdk/WallSdk.h"

#include "engine/platform/MainThread.h"

namespace sdk {

namespace {
std::shared_ptr<OfferWallSdk>& OfferInstalled() {
    static std::shared_ptr<OfferWallSdk> sdk = std::make_shared<NullOfferWallSdk>();
    return sdk;
}
std::shared_ptr<SurveyWallSdk>& SurveyInstalled() {
    static std::shared_ptr<SurveyWallSdk> sdk = std::make_shared<NullSurveyWallSdk>();
    return sdk;
}

// Runs a listener call on the main thread, if the listener is still set then.
template <class Get, class... A>
void Post(Get get, A... args) {
    // Arguments are copied into the task, so the caller's strings may be gone by then. get runs
    // inside the task and returns a copy of the callback, which stays alive even if the callback
    // replaces the listener.
    engine::MainThread::Post([get, args...] {
        if (auto f = get()) f(args...);
    });
}
}  // namespace

OfferWallSdk& OfferWallSdk::Current() { return *OfferInstalled(); }
void OfferWallSdk::Install(std::shared_ptr<OfferWallSdk> sdk) {
    // Null puts the null SDK back, so Current can dereference the slot without a check.
    OfferInstalled() = sdk ? std::move(sdk) : std::make_shared<NullOfferWallSdk>();
}
SurveyWallSdk& SurveyWallSdk::Current() { return *SurveyInstalled(); }
void SurveyWallSdk::Install(std::shared_ptr<SurveyWallSdk> sdk) {
    SurveyInstalled() = sdk ? std::move(sdk) : std::make_shared<NullSurveyWallSdk>();
}

void FakeOfferWallSdk::DeliverConnect() {
    // Setting connected in the getter makes it true just before the callback, and also when no
    // callback is set.
    Post([this] {
        connected = true;
        return listener().onConnectSuccess;
    });
}
void FakeOfferWallSdk::DeliverBalance(const std::string& currency, int balance) {
    Post([this] { return listener().onGetCurrencyBalanceResponse; }, currency, balance);
}
void FakeOfferWallSdk::DeliverSpend(const std::string& currency, int newBalance) {
    Post([this] { return listener().onSpendCurrencyResponse; }, currency, newBalance);
}
void FakeOfferWallSdk::DeliverSpendFailure(const std::string& error) {
    Post([this] { return listener().onSpendCurrencyFailure; }, error);
}
void FakeOfferWallSdk::DeliverContent(const std::string& what, const std::string& placement) {
    Post(
        [this, what] {
            const Listener& l = listener();
            // A word that matches none of these four ends in onRequestFailure.
            if (what == "ready") return l.onContentReady;
            if (what == "shown") return l.onContentShow;
            if (what == "dismissed") return l.onContentDismiss;
            if (what == "requestSuccess") return l.onRequestSuccess;
            return l.onRequestFailure;
        },
        placement);
}

void FakeSurveyWallSdk::DeliverPlacement(const Placement& p) {
    Post([this] { return receivers().onPlacementReady; }, p);
}
void FakeSurveyWallSdk::DeliverReward(const Reward& r) {
    Post([this] { return receivers().onReward; }, r);
}
void FakeSurveyWallSdk::DeliverDismissed() {
    Post([this] { return receivers().onWallDismissed; });
}

}  // namespace sdk
