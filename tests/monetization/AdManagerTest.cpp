/*
 * Drives the ad manager against fake ad and attribution SDKs and checks who is paid, what is
 * counted and reported, and when ads, banners and music change. A typical rewarded test makes a
 * video available, puts a callback in the manager's static slot and sends a request; the fake then
 * ends the video, and a frame is run before the outcome is read. The fakes' call counts include
 * the loads made while the fixture started, so many tests compare with an earlier count or expect
 * 1 as the base. Lists, hooks and settings are shared statics, set before the call that reads
 * them.
 */
#include <gtest/gtest.h>

#include "activities/AchievementMgr.h"
#include "monetization/AdDelegateBase.h"
#include "core/LocalizeUtil.h"
#include "engine/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "monetization/PopupShopCoin.h"
#include "ui/PopupManager.h"
#include "tests/monetization/AdManagerFixture.h"

using Strings = std::vector<std::string>;

// The fixture has already run two frames, so a count of 1 for each call means that the start ran
// once and was not repeated on the second frame.
TEST_F(AdManagerTest, TheManagerStartsTheSdksOnceAndSetsItsFrameRate) {
    EXPECT_EQ(OrvikAdManager::instance.Get(), manager);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(ads->CountOf("Init"), 1);
    EXPECT_EQ(ads->CountOf("LoadInterstitial"), 1);
    EXPECT_EQ(ads->CountOf("LoadBanner"), 1);
    EXPECT_TRUE(attribution->Initialized());
    // A second manager destroys itself.
    engine::GameObject* copy = engine::GameObject::Create("OrvikAdManager");
    copy->AddComponent<OrvikAdManager>();
    // The frame gives the copy its chance to start. Init staying at 1 shows that it never reached
    // the SDK, and the instance still points to the first manager.
    Frame();
    EXPECT_EQ(OrvikAdManager::instance.Get(), manager);
    EXPECT_EQ(ads->CountOf("Init"), 1);
}

TEST_F(AdManagerTest, AStoredAppKeyWinsOverTheSetting) {
    engine::PlayerPrefs::SetString("IronSourceAppkey", "5e5e5e5e");
    // The old manager must be gone before a new one is made, because a second one beside it would
    // destroy itself and never pass on the stored key. The frame lets the destruction take effect.
    engine::Object::Destroy(manager->gameObject());
    Frame();
    engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
    Frame();
    EXPECT_EQ(ads->AppKey(), "5e5e5e5e");
}

TEST_F(AdManagerTest, APaidVideoCallsTheScreenFirstThenReportsAndCounts) {
    ads->SetRewardedAvailable(true);
    // The callback takes a snapshot of the events sent so far. That snapshot lacks
    // RewardedAdCompleted and video1, which proves that the screen is called before the completion
    // is reported.
    Strings atCallback;
    OrvikAdManager::adsFinishListerner = [&] { atCallback = EventNames(); };
    OrvikAdManager::ShowRewardedAd("GameStart", true);
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 1);
    EXPECT_EQ(EventNames(), (Strings{"GameStart", "LoadRewardedAdIronSource", "total_reward"}));
    // The music is silent from the moment the video is shown until its completion has been
    // handled.
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner);  // the request holds it now
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(atCallback, (Strings{"GameStart", "LoadRewardedAdIronSource", "total_reward"}));
    EXPECT_EQ(EventNames(), (Strings{"GameStart", "LoadRewardedAdIronSource", "total_reward", "RewardedAdCompleted",
                                     "video1"}));
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    // Despite its name this number goes up: a paid video raises it from 0 to 1. The budget test
    // below treats 50 as spent.
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 1);
    // The key is the source's name followed by count, so each ad source has its own tally.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IronSourcecount"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("watchAdsTimes"), 1);
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::WatchAds), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowRewardedAdCount"), 1);
    EXPECT_FALSE(manager->HasPendingRequest());
}

TEST_F(AdManagerTest, OfTwoRequestersInARowOnlyTheSecondIsPaidAndOnlyOnce) {
    ads->SetRewardedAvailable(true);
    Request("rewardDouble", true, "first");
    // A video closed without a reward drops the first callback, so nothing is left for a later
    // video to pay by mistake.
    ads->FinishRewarded(false);  // the first video is closed unpaid
    Frame();
    EXPECT_TRUE(paid.empty());
    Request("spin_double", true, "second");
    // The manager holds one request at a time. This one takes the place of the second, and the
    // single completion that follows pays whichever callback is held then.
    Request("AddFiveStep", false, "third");  // replaces the second before its video ends
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(paid, Strings{"third"});
    // A late or repeated completion reaches nobody.
    manager->OnRewardedAdCompleted();
    // With no request pending, a completion must change nothing: no callback runs, and both
    // counters below stay at 1.
    manager->OnRewardedAdCompleted();
    EXPECT_EQ(paid, Strings{"third"});
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("watchAdsTimes"), 1);
}

TEST_F(AdManagerTest, TheFirstThreeFailuresOfAFreshInstallAreEachSentOnce) {
    ads->SetRewardedAvailable(false);
    // Four requests against a limit of three: the fourth fails like the others but sends no
    // first-failure event.
    for (int i = 0; i < 4; ++i) Request("AddFiveStep");
    Strings failures;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix, whatever number follows it.
    for (const auto& name : EventNames())
        if (name.rfind("首次观看就失败", 0) == 0) failures.push_back(name);
    EXPECT_EQ(failures, (Strings{"首次观看就失败1", "首次观看就失败2", "首次观看就失败3"}));
    EXPECT_TRUE(paid.empty());
    // The player was told, the music is on and nothing was reported.
    EXPECT_EQ(layer->labTip->text, LocalizeUtil::GetText("ADLoading"));
    EXPECT_TRUE(Sent("ADs_Loading"));
    // total_reward is sent when a source shows a video, not when one is asked for.
    EXPECT_FALSE(Sent("total_reward"));
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    EXPECT_FALSE(manager->HasPendingRequest());
}

TEST_F(AdManagerTest, ASpentBudgetABanOrMaintenanceShowsNothingNotEvenTheSubstitute) {
    // A video and an interstitial are both ready and the substitute's rate is 1, so the block
    // under test is the one thing that can keep an ad from showing.
    ads->SetRewardedAvailable(true);
    ads->SetInterstitialReady(true);
    data->advInterstitialRate = 1;
    for (int why : {0, 1, 2}) {  // budget spent, banned, maintenance
        // Each round sets exactly one cause and clears the other two, so a block left over from
        // the round before cannot explain the result.
        data->AdsLeftTimesEveryDay = why == 0 ? 50 : 0;
        data->isBanWatchAds = why == 1;
        data->_bIsWebStatus = why == 2;
        Request("SignRed");
        Frame();
        EXPECT_EQ(MessageText(), LocalizeUtil::GetText("NoVideoDes")) << why;
        // The view is closed so that the next round reads the message of its own request.
        layer->CloseView(ENUM_VIEWS::MessageTip);
        Frame();
    }
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 0);
    EXPECT_EQ(ads->CountOf("ShowInterstitial"), 0);
    // The requests were still counted, as every request not served by the substitute is.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowRewardedAdCount"), 3);
    EXPECT_TRUE(paid.empty());
    EXPECT_FALSE(manager->HasPendingRequest());
}

TEST_F(AdManagerTest, TheFirstFailuresAreSentBeforeTheBudgetIsAsked) {
    ads->SetRewardedAvailable(false);
    data->isBanWatchAds = true;
    Request("SignRed");
    Frame();
    EXPECT_EQ(EventNames(), (Strings{"SignRed", "首次观看就失败1"}));
    // The mark that keeps the first failure from being sent twice is stored even though the ban
    // then ends the request.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NoAd1"), 1);
    // The ban's message, not the loading toast.
    EXPECT_EQ(MessageText(), LocalizeUtil::GetText("NoVideoDes"));
    EXPECT_FALSE(Sent("ADs_Loading"));
}

TEST_F(AdManagerTest, AVideoThatStartedIsPaidWhenABanOrMaintenanceArrivesDuringIt) {
    ads->SetRewardedAvailable(true);
    for (int why : {0, 1}) {
        Request("DialRed", false, "video" + std::to_string(why));
        // The block is set after the video has started. The manager asks about it when a request
        // comes in, not when the video ends, so the reward is still due.
        data->isBanWatchAds = why == 0;
        data->_bIsWebStatus = why == 1;
        ads->FinishRewarded(true);
        Frame();
        // Both flags are cleared again, or the next round's request would be refused before a
        // video could start.
        data->isBanWatchAds = false;
        data->_bIsWebStatus = false;
    }
    EXPECT_EQ(paid, (Strings{"video0", "video1"}));
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 2);
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
}

// The interstitial that stands in for a video.
struct Substitute {
    const char* name;
    // The sources the walk may use for an interstitial, in order. One that is ready but not listed
    // here is not taken.
    std::vector<std::string> interstitialOrder;
    bool interstitialReady;
    // The chance of taking the interstitial in place of the video: 1 takes it whenever it can
    // show, 0 never does.
    float rate;
    bool substituted;
};

class AdSubstituteTest : public AdManagerTest, public ::testing::WithParamInterface<Substitute> {};

// A video is ready in each case, so a refused substitute still ends in a paid request. The two
// ways differ in which ad shows and in ShowRewardedAdCount, which a substitute does not raise;
// payment, daily count and source tally come out the same.
TEST_P(AdSubstituteTest, TheSubstituteIsTakenOnlyWhenItCanShowAndPaysThroughTheSameChain) {
    const Substitute& c = GetParam();
    ads->SetRewardedAvailable(true);
    ads->SetInterstitialReady(c.interstitialReady);
    // The getter returns a reference, so this replaces the shared list that the fixture filled
    // with defaults.
    RedPacketData::GetInterstitialShowSort() = c.interstitialOrder;
    data->advInterstitialRate = c.rate;
    Request("BubblePrize");
    EXPECT_EQ(ads->CountOf("ShowInterstitial"), c.substituted ? 1 : 0);
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), c.substituted ? 0 : 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowRewardedAdCount"), c.substituted ? 0 : 1);
    if (c.substituted) {
        Frame();
        EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
        // The click is what AdsRewardedClick reports, as checked below. Closing the interstitial
        // then counts as the completion, as the end of a video would.
        ads->ClickInterstitial();
        ads->CloseInterstitial();
    } else {
        ads->FinishRewarded(true);
    }
    Frame();
    EXPECT_EQ(paid, Strings{"BubblePrize"});
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IronSourcecount"), 1);
    EXPECT_EQ(Sent("AdsRewardedClick"), c.substituted);
    EXPECT_TRUE(Sent("RewardedAdCompleted"));
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
}

// This suite creates no second network manager. With that network listed first the walk passes
// over it to IronSource; with it listed alone the ready IronSource interstitial is not used and
// the video shows. The names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSubstituteTest,
    ::testing::Values(Substitute{"Drawn", {"IronSource"}, true, 1.0f, true},
                      Substitute{"NotDrawn", {"IronSource"}, true, 0.0f, false},
                      Substitute{"NotReady", {"IronSource"}, false, 1.0f, false},
                      Substitute{"OnlySecondNetworkListed", {"Mintergral"}, true, 1.0f, false},
                      Substitute{"SecondNetworkFirst", {"Mintergral", "IronSource"}, true, 1.0f, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdManagerTest, TheWalkFollowsTheServerOrderAndReportsTheSourceThatShowed) {
    MintegralAdManager* net = AddSecondNetwork();
    ads->SetRewardedAvailable(true);
    // Nothing answers for Topon here, so the walk goes on to the next name and does not give up at
    // the first one.
    RedPacketData::GetAdsShowSort() = {"Topon", "Mintergral", "IronSource"};
    Request("VideoForAchievement", true);
    EXPECT_EQ(second->CountOf("ShowRewardVideo " + net->rewardID + " rewardid userId"), 1);
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 0);
    EXPECT_TRUE(Sent("LoadRewardedAdMintergral"));
    second->FinishRewarded(true);
    Frame();
    EXPECT_EQ(paid, Strings{"VideoForAchievement"});
    // The source is kept with the request until completion, because the tally and the report are
    // made out to the one that showed.
    EXPECT_EQ(manager->curAdpID, "Mintergral");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Mintergralcount"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IronSourcecount"), 0);

    // The other order: the mediation SDK first.
    RunFor(1.5);  // the second network has its next video
    RedPacketData::GetAdsShowSort() = {"IronSource", "Mintergral"};
    Request("VideoForAchievement", true, "again");
    // Still 0 after the first half, so 1 here means that the mediation SDK showed this video and
    // the second network was not asked first.
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 1);
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(manager->curAdpID, "IronSource");
    EXPECT_EQ(paid, (Strings{"VideoForAchievement", "again"}));
}

TEST_F(AdManagerTest, AReadyVideoOfAnUnlistedSourceIsNoVideoReady) {
    ads->SetRewardedAvailable(true);
    RedPacketData::GetAdsShowSort() = {"Mintergral"};
    // Readiness is reported without regard to the server's list. A caller can therefore be told
    // yes and still get no video, as the request below does.
    EXPECT_TRUE(manager->IsRewardReady());
    Request("RandomRed");
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 0);
    EXPECT_FALSE(Sent("total_reward"));
    EXPECT_TRUE(Sent("ADs_Loading"));
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    EXPECT_FALSE(manager->HasPendingRequest());
}

TEST_F(AdManagerTest, TheMessageOfAVideoReplyOpensTheMessageView) {
    data->OnWatchVideoReply(R"({"result":"success","action":2,"tip":"Come back tomorrow"})");
    Frame();
    EXPECT_EQ(MessageText(), "Come back tomorrow");
}

// ---- interstitial gate ----

TEST_F(AdManagerTest, TheGateLetsPlayersAbove400000PointsThroughAtTheServerRate) {
    data->interstitialAdRate = 1;
    int shownAtLimit = 0;
    int shownAbove = 0;
    for (int i = 0; i < 200; ++i) {
        for (int points : {400000, 400001}) {
            ads->SetInterstitialReady(true);
            data->score = points;
            int before = ads->CountOf("ShowInterstitial");
            OrvikAdManager::ShowInterstitialAdProb(false);
            bool shown = ads->CountOf("ShowInterstitial") > before;
            // A shown interstitial is closed before the next try, so that no round begins with one
            // still open.
            if (shown) ads->CloseInterstitial();
            Frame();
            (points == 400000 ? shownAtLimit : shownAbove) += shown;
        }
    }
    EXPECT_EQ(shownAbove, 200);
    EXPECT_GT(shownAtLimit, 0);
    EXPECT_LT(shownAtLimit, 100);
    // A subscriber never sees a gated one.
    OrvikAdManager::isSubscribedOwned = [] { return true; };
    data->score = 500000;
    ads->SetInterstitialReady(true);
    int before = ads->CountOf("ShowInterstitial");
    // The ignore flag is set and the score is above the line, yet the subscriber is still spared.
    OrvikAdManager::ShowInterstitialAdProb(true);
    EXPECT_EQ(ads->CountOf("ShowInterstitial"), before);
    OrvikAdManager::isSubscribedOwned = [] { return false; };
}

// The gate case by case: the points line with the 71-in-100 draw below it, the server rate,
// the ignore flag, a subscriber and no interstitial ready.
TEST_F(AdManagerTest, TheGateOpensByPointsDrawRateAndIgnoreFlag) {
    enum class Draw { None, Low, High };  // the 0..99 draw: below 71 closes the gate
    struct Case {
        const char* name;
        int points;
        Draw draw;
        float rate;
        bool ignore, subscriber, ready;
        bool shown;
    };
    // Seeds whose first 0..99 draw closes the gate and one whose draw lets it pass.
    auto seedFor = [](bool low) {
        // The loop has no upper bound because it ends at the first seed that fits. Both outcomes
        // are common, 71 and 29 in 100, so one turns up after a few seeds.
        for (unsigned seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if ((engine::Random::Range(0, 100) < 71) == low) return seed;
        }
    };
    const unsigned lowSeed = seedFor(true), highSeed = seedFor(false);
    // Read together, the rows give the order of the conditions. The ignore flag lifts the server
    // rate alone: it does not help against a low draw, a subscriber or a missing interstitial. The
    // draw matters at 400000 points and below, not above.
    const Case cases[] = {
        {"above the line at rate 1", 400001, Draw::None, 1, false, false, true, true},
        {"above the line at rate 0", 400001, Draw::None, 0, false, false, true, false},
        {"above the line, rate 0, ignored", 400001, Draw::None, 0, true, false, true, true},
        {"at the line, the draw closes, even ignored", 400000, Draw::Low, 1, true, false, true, false},
        {"at the line, the draw passes, rate 1", 400000, Draw::High, 1, false, false, true, true},
        {"no points, the draw passes, rate 0", 0, Draw::High, 0, false, false, true, false},
        {"no points, the draw passes, rate 0, ignored", 0, Draw::High, 0, true, false, true, true},
        {"a subscriber", 500000, Draw::None, 1, true, true, true, false},
        {"nothing ready", 500000, Draw::None, 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->score = c.points;
        data->interstitialAdRate = c.rate;
        // The flag is copied into the hook, which outlives this round's c.
        OrvikAdManager::isSubscribedOwned = [sub = c.subscriber] { return sub; };
        ads->SetInterstitialReady(c.ready);
        // Seeded just before the call, so that the gate's first draw is the one the seed was
        // chosen for. Rows marked None get the high seed.
        engine::Random::InitState(c.draw == Draw::Low ? lowSeed : highSeed);
        const int before = ads->CountOf("ShowInterstitial");
        const size_t events = attribution->Events().size();
        OrvikAdManager::ShowInterstitialAdProb(c.ignore);
        EXPECT_EQ(ads->CountOf("ShowInterstitial") - before, c.shown ? 1 : 0);
        // A closed gate must also stay silent: the event is sent for an interstitial that showed,
        // not for the attempt.
        EXPECT_EQ(attribution->Events().size() - events, c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(attribution->Events().back().name, "ShowInterstitialAd");
            ads->CloseInterstitial();
        }
        Frame();
    }
    OrvikAdManager::isSubscribedOwned = [] { return false; };
}

TEST_F(AdManagerTest, AFailedInterstitialLoadIsTriedAgainSixSecondsLater) {
    ads->FailInterstitialLoad("no fill");
    Frame();
    // The SDK's text is joined to the message without a space, hence failedno.
    EXPECT_TRUE(Logged("IronSource loadInterstitial failedno fill"));
    // The two runs lie on either side of the six seconds: no new load after 5.8, one after 6.2.
    // The count starts at 1 from the load made at the start.
    RunFor(5.8);
    EXPECT_EQ(ads->CountOf("LoadInterstitial"), 1);
    RunFor(0.4);
    EXPECT_EQ(ads->CountOf("LoadInterstitial"), 2);
    // A closed interstitial loads the next at once.
    ads->SetInterstitialReady(true);
    manager->ShowInterstitialAd(false);
    ads->CloseInterstitial();
    Frame();
    EXPECT_EQ(ads->CountOf("LoadInterstitial"), 3);
}

// ---- banners ----

TEST_F(AdManagerTest, TheBannerFollowsTheScenes) {
    EXPECT_TRUE(manager->isIronSourceBannerReady);
    EXPECT_EQ(ads->CountOf("HideBanner"), 0);
    // Loaded outside the lobby: hidden 0.1 s later.
    scenes->CurrentSceneType = SceneType::Game;
    // Loading straight on the fake stands for the SDK refreshing its banner by itself. The hide
    // comes after a delay, so it is absent after one frame and present 0.2 s later.
    ads->LoadBanner();
    Frame();
    EXPECT_EQ(ads->CountOf("HideBanner"), 0);
    RunFor(0.2);
    EXPECT_EQ(ads->CountOf("HideBanner"), 1);

    scenes->CurrentSceneType = SceneType::Lobby;
    OrvikAdManager::ShowBannerAd();
    EXPECT_TRUE(ads->BannerShown());
    EXPECT_EQ(manager->curBanner, "IronSource");
    // Hidden in the lobby without the flag: the source stays set, so showing again does nothing.
    OrvikAdManager::HideBannerAd(false);
    EXPECT_FALSE(ads->BannerShown());
    EXPECT_EQ(manager->curBanner, "IronSource");
    OrvikAdManager::ShowBannerAd();
    EXPECT_FALSE(ads->BannerShown());
    // The game scene hides it for good; the lobby shows it again.
    scenes->CurrentSceneType = SceneType::Game;
    OrvikAdManager::HideBannerAd(true);
    // Clearing the source is what sets this hide apart. With curBanner empty the next ShowBannerAd
    // chooses a source again, where after the lobby hide above it did nothing.
    EXPECT_EQ(manager->curBanner, "");
    EXPECT_FALSE(manager->isAllowBanner);
    scenes->CurrentSceneType = SceneType::Lobby;
    OrvikAdManager::ShowBannerAd();
    EXPECT_TRUE(ads->BannerShown());
}

TEST_F(AdManagerTest, TheSecondNetworksBannerComesOnlyWhileBannersAreWanted) {
    RedPacketData::GetBannerShowSort() = {"Mintergral", "IronSource"};
    // Created directly because AddSecondNetwork would let 2.5 s pass, and this test counts its six
    // seconds from here.
    MintegralAdManager* net = engine::GameObject::Create("MintegralAdManager")->AddComponent<MintegralAdManager>();
    OrvikAdManager::ShowBannerAd();  // before 6 s the second network may not load banners
    EXPECT_EQ(manager->curBanner, "IronSource");
    OrvikAdManager::HideBannerAd(true);
    OrvikAdManager::ShowBannerAd();
    RunFor(6.1);
    // Still asked for: the second network's enabling shows nothing new while a banner is up.
    EXPECT_TRUE(net->isBannereEnabledLoad);
    // The flag clears the current source, so the next show walks the list from its top. The second
    // network may load by now and comes first.
    OrvikAdManager::HideBannerAd(true);
    OrvikAdManager::ShowBannerAd();
    EXPECT_EQ(manager->curBanner, "Mintergral");
    EXPECT_TRUE(second->BannerUp());
    // Left the lobby: destroyed with the hide.
    scenes->CurrentSceneType = SceneType::Game;
    // Even without the flag this clears the source, unlike the hide of an IronSource banner in the
    // lobby: the banner is destroyed, so there is nothing left to show again.
    OrvikAdManager::HideBannerAd(false);
    EXPECT_FALSE(second->BannerUp());
    EXPECT_EQ(manager->curBanner, "");
    // A banner that loads while none is wanted is destroyed 1 s later.
    net->LoadBanner();
    Frame();
    EXPECT_TRUE(second->BannerUp());
    RunFor(1.1);
    EXPECT_FALSE(second->BannerUp());
    EXPECT_FALSE(net->isBannerCreate);
}

// ---- second network ----

TEST_F(AdManagerTest, TheSecondNetworkReloadsAtItsTimes) {
    MintegralAdManager* net = engine::GameObject::Create("MintegralAdManager")->AddComponent<MintegralAdManager>();
    // The first video is asked for at 1 s and the first interstitial at 2 s. The checks fall at
    // 0.9, 1.1 and 2.1 s to catch each on both sides of its time.
    RunFor(0.9);
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 0);
    RunFor(0.2);
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 1);
    EXPECT_EQ(second->CountOf("RequestInterstitial"), 0);
    RunFor(1.0);
    EXPECT_EQ(second->CountOf("RequestInterstitial"), 1);
    EXPECT_TRUE(net->CheckRewardVideoReady());
    EXPECT_TRUE(net->CheckInterstitialReady());

    // A failed load: not ready at once, asked again 5 s later.
    second->failLoads = true;
    net->ShowRewardVideo();
    second->FinishRewarded(false);  // closed unpaid: reload after 1 s, which fails
    Frame();
    EXPECT_FALSE(net->CheckRewardVideoReady());
    EXPECT_EQ(second->CountOf("CleanVideoCache " + net->rewardID), 1);
    RunFor(1.1);
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 2);
    // Loads work again from here, but the failed one is not repeated early. It failed about 1 s
    // after the close, so the checks at 5.9 and 6.3 s lie around the retry at 6 s.
    second->failLoads = false;
    RunFor(4.8);
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 2);
    RunFor(0.4);
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 3);
    EXPECT_TRUE(net->CheckRewardVideoReady());
    // Showing while not ready does nothing.
    net->isRewardVideoReady = false;
    net->ShowRewardVideo();
    // Still the one show from earlier. The manager's own flag decides, although the fake has a
    // video loaded.
    EXPECT_EQ(second->CountOf("ShowRewardVideo " + net->rewardID + " rewardid userId"), 1);
}

TEST_F(AdManagerTest, AConvertedSecondNetworkVideoPaysBeforeItsCloseRestoresTheMusic) {
    AddSecondNetwork();
    RedPacketData::GetAdsShowSort() = {"Mintergral"};
    // A value no volume can have, so a callback that never ran would fail the check below.
    float volumeAtPayment = -1;
    OrvikAdManager::adsFinishListerner = [&] { volumeAtPayment = engine::SoundManager::MusicVolume(); };
    OrvikAdManager::ShowRewardedAd("LevelRed", false);
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    second->FinishRewarded(true);
    Frame();
    EXPECT_FLOAT_EQ(volumeAtPayment, 1.0f);  // ReopenBGM comes first in the completion
    RunFor(1.1);
    // The first request is the load at the start, the second the reload 1 s after the video
    // closed.
    EXPECT_EQ(second->CountOf("RequestRewardVideo"), 2);
}

TEST_F(AdManagerTest, TheSecondEntryOfTheRedPacketScreensIsPaidThroughTheManager) {
    ads->SetRewardedAvailable(true);
    int wheel = 0;
    // Here the callback is an argument and not put in the slot by the caller, yet the payment
    // passes through the same manager and raises the same daily count.
    AdDelegateBase::ShowRewardedAd([&] { ++wheel; }, "GAME_WHEEL");
    EXPECT_TRUE(Sent("GAME_WHEEL"));
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(wheel, 1);
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 1);
}

TEST_F(AdManagerTest, ASplashRequestGoesOnAtOnceForNoSplashAdExists) {
    int closed = 0;
    manager->splashClose.Add([&closed] { ++closed; });
    manager->ShowSplashAd();
    EXPECT_EQ(closed, 1);
    // The listener stays registered after it has been called, so a second close reaches it again.
    manager->OnSplashClose();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo") + ads->CountOf("ShowInterstitial"), 0);
}

// Closing the coin shop (either form) passes through the interstitial gate; a subscriber is
// spared as everywhere else.
TEST_F(AdManagerTest, ClosingTheCoinShopAsksTheInterstitialGate) {
    struct Case {
        PopupType shop;
        bool subscriber;
        int shown;
    } cases[] = {{PopupType::PopupShopCoin, false, 1}, {PopupType::PopupCoinDoubleShop, false, 1},
                 {PopupType::PopupShopCoin, true, 0}};
    // Rate 1 and a score above 400000 leave nothing to chance, so the subscriber flag alone
    // decides between the cases.
    data->interstitialAdRate = 1;
    data->score = 500000;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shop));
        OrvikAdManager::isSubscribedOwned = [s = c.subscriber] { return s; };
        ads->SetInterstitialReady(true);
        auto* shop = dynamic_cast<PopupShopCoin*>(popups->Open(c.shop));
        ASSERT_NE(shop, nullptr) << Errors();
        Frame();
        // Counted after the shop is open, so the difference belongs to its closing.
        const int before = ads->CountOf("ShowInterstitial");
        shop->OnEventClose();
        Frame();
        EXPECT_EQ(ads->CountOf("ShowInterstitial") - before, c.shown);
        if (c.shown) ads->CloseInterstitial();
        Frames(2);
    }
    OrvikAdManager::isSubscribedOwned = [] { return false; };
}

// The reward button on the coin bar's canvas: its label, and a press that asks for a video with
// the empty placement key and the player event.
TEST_F(AdManagerTest, TheRewardButtonShowsItsCountAndAsksForAVideoWhenPressed) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Ads/RewardButton"),
                                                 ui->canvasCoin->transform());
    ASSERT_NE(go, nullptr) << Errors();
    Frame();
    // The label is found by position, as the second child, so reordering the prefab's children
    // breaks this test.
    auto* label = go->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+5");
    ads->SetRewardedAvailable(true);
    Click(go);
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 1);
    ASSERT_FALSE(attribution->Events().empty());
    // A request sends its placement key as the first event, so the button's empty key appears as
    // an event with an empty name.
    EXPECT_EQ(attribution->Events().front().name, "");
    EXPECT_TRUE(manager->HasPendingRequest());
    ads->FinishRewarded(true);
    Frame();
    EXPECT_FALSE(manager->HasPendingRequest());
    EXPECT_EQ(manager->adPlaceName, "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("watchAdsTimes"), 1);
}
