/*
 * Checks the contract that ad code relies on: requests go to whichever SDK is installed, and
 * answers come back through a static listener. The fakes do not call the listener from inside a
 * request; they queue the event, and FrameHooks::Run delivers it. The tests therefore set a
 * listener, make requests, run the queue and compare the collected events. Without an installed
 * fake, the null SDKs take the same requests and produce no events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/NativeAdSdk.h"
#include "sdk/SecondAdNetworkSdk.h"

namespace {

class AdSdksTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    // The listeners are static and their callbacks point into the fixture, so they are cleared
    // before it goes away. Installing null then brings back the silent SDKs for the next test.
    void TearDown() override {
        sdk::AdMediationSdk::SetListener({});
        sdk::SecondAdNetworkSdk::SetListener({});
        sdk::NativeAdSdk::SetListener({});
        sdk::AdMediationSdk::Install(nullptr);
        sdk::SecondAdNetworkSdk::Install(nullptr);
        sdk::NativeAdSdk::Install(nullptr);
        engine::Log::SetConsole(true);
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(AdSdksTest, TheNullSdksHaveNothingAndSayNothing) {
    // The listener is there to catch an unwanted answer: if the null SDK reported a banner, the
    // queue run at the end would deliver it into events.
    sdk::AdMediationSdk::Listener l;
    l.bannerLoaded = [this] { events.push_back("banner"); };
    sdk::AdMediationSdk::SetListener(l);
    sdk::AdMediationSdk& ads = sdk::AdMediationSdk::Current();
    ads.Init("key");
    ads.LoadBanner();
    ads.LoadInterstitial();
    ads.ShowRewardedVideo();
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(ads.IsInterstitialReady());
    sdk::SecondAdNetworkSdk::Current().RequestRewardVideo("unit");
    sdk::NativeAdSdk::Current().LoadAd("unit");
    EXPECT_FALSE(sdk::NativeAdSdk::Current().RegisterIconView("x"));
    engine::FrameHooks::Run();
    EXPECT_TRUE(events.empty());
}

TEST_F(AdSdksTest, FakeEventsArriveOnTheMainThreadQueueInOrderAndNeverInsideTheCall) {
    auto fake = std::make_shared<sdk::FakeAdMediationSdk>();
    sdk::AdMediationSdk::Install(fake);
    sdk::AdMediationSdk::Listener l;
    l.rewardedRewarded = [this] { events.push_back("rewarded"); };
    l.rewardedClosed = [this] { events.push_back("closed"); };
    l.bannerLoaded = [this] { events.push_back("banner"); };
    sdk::AdMediationSdk::SetListener(l);
    int shown = 0;
    // The presenter is called within ShowRewardedVideo itself, unlike the listener events, so the
    // count can be checked before the queue runs.
    fake->presenter = [&](sdk::FakeAdMediationSdk::Kind) { ++shown; };
    fake->Init("key");
    fake->LoadBanner();
    EXPECT_TRUE(fake->IsRewardedVideoAvailable());
    fake->ShowRewardedVideo();
    EXPECT_EQ(shown, 1);
    // A finish with true queues the reward and then the close. The second finish adds nothing,
    // which is why exactly three events arrive.
    fake->FinishRewarded(true);
    fake->FinishRewarded(true);  // nothing is on display any more
    EXPECT_TRUE(events.empty());
    engine::FrameHooks::Run();
    EXPECT_EQ(events, (std::vector<std::string>{"banner", "rewarded", "closed"}));
    // A listener removed before delivery gets nothing.
    fake->ShowRewardedVideo();
    fake->FinishRewarded(false);
    // The close is already queued when the listener is removed. The count staying at 3 shows that
    // the listener is looked up on delivery, not when the event is queued.
    sdk::AdMediationSdk::SetListener({});
    engine::FrameHooks::Run();
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdSdksTest, TheFakeMediationSdkIsReadyOnlyAfterItsSetTimeAndFailsAtItsRate) {
    sdk::FakeAdMediationSdk::Config config;
    // A wait this long cannot pass during the test, so neither kind of ad becomes ready even
    // though Init and the load were called.
    config.readyAfter = 1e9;
    sdk::FakeAdMediationSdk late(config);
    late.Init("key");
    EXPECT_FALSE(late.IsRewardedVideoAvailable());
    late.LoadInterstitial();
    EXPECT_FALSE(late.IsInterstitialReady());

    config.readyAfter = 0;
    // A rate of 1 makes each load fail, which keeps the outcome certain. The rewarded video is
    // affected too, although no load was requested for it here.
    config.failRate = 1;
    auto failing = std::make_shared<sdk::FakeAdMediationSdk>(config);
    sdk::AdMediationSdk::Install(failing);
    sdk::AdMediationSdk::Listener l;
    l.interstitialLoadFailed = [this](const std::string& error) { events.push_back(error); };
    sdk::AdMediationSdk::SetListener(l);
    failing->Init("key");
    failing->LoadInterstitial();
    EXPECT_FALSE(failing->IsRewardedVideoAvailable());
    EXPECT_FALSE(failing->IsInterstitialReady());
    engine::FrameHooks::Run();
    EXPECT_EQ(events, std::vector<std::string>{"demo load failure"});
}

TEST_F(AdSdksTest, TheFakeSecondNetworkAndNativeSdkAnswerEveryRequest) {
    auto second = std::make_shared<sdk::FakeSecondAdNetworkSdk>();
    sdk::SecondAdNetworkSdk::Install(second);
    sdk::SecondAdNetworkSdk::Listener l;
    l.rewardLoaded = [this](const std::string& unit) { events.push_back("loaded " + unit); };
    l.rewardLoadFailed = [this](const std::string&) { events.push_back("failed"); };
    l.rewardClosed = [this](bool converted) { events.push_back(converted ? "paid" : "unpaid"); };
    sdk::SecondAdNetworkSdk::SetListener(l);
    second->RequestRewardVideo("r1");
    // The switch applies to requests made after it: the same unit loads first and then fails, and
    // both answers arrive in the order of the requests.
    second->failLoads = true;
    second->RequestRewardVideo("r1");
    second->FinishRewarded(true);
    engine::FrameHooks::Run();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded r1", "failed", "paid"}));

    auto native = std::make_shared<sdk::FakeNativeAdSdk>();
    sdk::NativeAdSdk::Install(native);
    std::shared_ptr<const sdk::NativeAd> got;
    sdk::NativeAdSdk::Listener nl;
    // Keeps the delivered ad beyond the callback, so that it can be null before the queue runs and
    // inspected afterwards.
    nl.loaded = [&](std::shared_ptr<const sdk::NativeAd> ad) { got = ad; };
    sdk::NativeAdSdk::SetListener(nl);
    native->ad = sdk::NativeAd{"Title", "Body", "Go", "", "", "", 3.0, "", {}};
    native->LoadAd("unit-9");
    EXPECT_EQ(got, nullptr);
    engine::FrameHooks::Run();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->headline, "Title");
    EXPECT_EQ(native->Loads(), std::vector<std::string>{"unit-9"});
}
