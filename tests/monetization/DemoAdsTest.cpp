/*
 * Plays the desktop's demo ads from end to end: a request, the panel with its countdown, the close
 * button, and the reward or its absence. The fixture writes the demo settings, installs the demo
 * SDKs and then replaces the ad manager, so the new one starts on top of them. Tests let time pass
 * with RunFor against two durations, three seconds until a video is ready and five seconds of
 * play. Results are read from the list of paid rewards, the sent events and the panel's own
 * labels.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/platform/Settings.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/DemoAds.h"
#include "screens/views/CoinRewardView.h"
#include "tests/monetization/AdManagerFixture.h"

namespace {

// The desktop demo: settings install the fake SDKs with their presenters, the ad manager
// asks, the panel plays and the player closes it.
class DemoAdsTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        // Short fixed times and a fail rate of 0 make each outcome depend on elapsed time alone.
        // The settings have to be in place before Install, which is driven by them.
        engine::Settings::Set("ads.demo", engine::Json::parse(
                                              R"({"enabled": true, "readyAfterSeconds": 3, "videoSeconds": 5, "failRate": 0})"));
        ASSERT_TRUE(DemoAds::Install());
        // A manager that starts over the demo SDKs.
        engine::Object::Destroy(manager->gameObject());
        // Gives the destroyed manager a frame to go away before its successor is created.
        Frame();
        manager = engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        Frames(2);
    }
    void TearDown() override {
        engine::Settings::Set("ads.demo.enabled", false);
        AdManagerTest::TearDown();
    }
    // Looks the panel up afresh on each call and gives null when no video is open, so tests call
    // it again after a close instead of using the old pointer.
    static DemoAdPanel* Panel() { return engine::Object::FindObjectOfType<DemoAdPanel>(); }
};

}  // namespace

TEST_F(DemoAdsTest, TheDemoVideoPaysWhenClosedAfterItsCountdown) {
    // Not ready before the set time.
    Request("AddFiveStep");
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Sent("ADs_Loading"));
    // Just past the three seconds of loading, so the same request now opens the panel.
    RunFor(3.1);
    Request("AddFiveStep");
    DemoAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->labCountdown->text, "Reward in 5 s");
    RunFor(2.5);
    // The countdown rounds up: 2.5 of 5 seconds are left and the label says 3.
    EXPECT_EQ(panel->labCountdown->text, "Reward in 3 s");
    EXPECT_TRUE(paid.empty());
    // 2.5 + 2.6 = 5.1 seconds, just over the video's length.
    RunFor(2.6);
    EXPECT_TRUE(panel->Finished());
    EXPECT_EQ(panel->labClose->text, "Collect");
    Click(panel->buttonClose.Get());
    Frames(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(paid, std::vector<std::string>{"AddFiveStep"});
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 1);
    // The music has to be back at full volume once the panel is gone.
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
}

TEST_F(DemoAdsTest, ClosingTheDemoVideoEarlyPaysNothingAndTheNextComesLater) {
    RunFor(3.1);
    Request("spin_double");
    DemoAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // One second of five, so the close comes before the reward is earned.
    RunFor(1.0);
    Click(panel->buttonClose.Get());
    Frames(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(paid.empty());
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    // The next video loads for the set time again.
    EXPECT_FALSE(manager->IsRewardReady());
    RunFor(3.1);
    EXPECT_TRUE(manager->IsRewardReady());
}

TEST_F(DemoAdsTest, TheBannerStripFollowsTheManager) {
    OrvikAdManager::ShowBannerAd();
    EXPECT_TRUE(DemoBannerStrip::IsShown());
    OrvikAdManager::HideBannerAd(true);
    EXPECT_FALSE(DemoBannerStrip::IsShown());
}

TEST_F(DemoAdsTest, AScreenThatOffersAVideoIsPaidThroughTheDemo) {
    RunFor(3.1);
    layer->CreateView(ENUM_VIEWS::CoinRewardView, ViewParams{{"reward", 150}});
    Frame();
    auto* view = layer->views.back()->GetComponent<CoinRewardView>();
    ASSERT_NE(view, nullptr) << Errors();
    // The view destroys itself once it is paid. The Ref turns false then, whereas the raw pointer
    // could not be tested any more.
    engine::Ref<CoinRewardView> ref(view);
    Click(Child(view, "ButtonDouble"));
    DemoAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The rate is still 1 while the video plays: opening it doubles nothing yet.
    EXPECT_EQ(view->rate, 1);
    RunFor(5.2);
    Click(panel->buttonClose.Get());
    Frames(2);
    // Paid: the view doubled its reward and closed itself.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(layer->IsHaveOpenView());
    EXPECT_TRUE(Sent("rewardDouble"));
    EXPECT_TRUE(Sent("RewardedAdCompleted"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("watchAdsTimes"), 1);
}

TEST_F(DemoAdsTest, ThePauseOfTheAppReachesTheSdk) {
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    // The demo's mediation SDK is a fake that counts its calls, so the cast gives access to those
    // counts.
    auto* fake = dynamic_cast<sdk::FakeAdMediationSdk*>(&sdk::AdMediationSdk::Current());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->CountOf("Pause"), 1);
    EXPECT_EQ(fake->CountOf("Resume"), 1);
}
