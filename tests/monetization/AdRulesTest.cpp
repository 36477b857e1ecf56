/*
 * Feeds ad-rule replies to RedPacketData and checks where the values land, how the daily count of
 * watched videos restarts, and how a watched video is reported and answered. The tests start from
 * one complete JSON reply, change parts of it, and Apply turns it back into text for
 * OnLimitedCondReply, so the handler's own parsing is exercised too. The fixture sets the static
 * RedPacketData::Instance and installs a fake attribution SDK that records events, and takes both
 * away again afterwards. The parameterised suites derive from the same fixture, so their rows
 * start from the same defaults and server time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/FunctionLimitData.h"
#include "sdk/AttributionSdk.h"
#include "tests/core/StoreFixture.h"
#include "ui/PopupManager.h"

namespace {

using Strings = std::vector<std::string>;

// A rules reply with every field, in the server's order.
engine::Json FullReply() {
    // The lists mix good entries with duplicates and incomplete ones, so a single reply also
    // covers the rules for single entries. Changing an entry or its position changes the numbers
    // expected in the full-reply test.
    return engine::Json::parse(R"({
        "result": "success",
        "dispelTriggerRateList": [{"score": 0, "rate": 0.5}, {"score": 300, "rate": 0.2}, {"score": 300, "rate": 0.4},
                                  {"score": 800}],
        "advInterstitialRate": 0.25,
        "redRainInterval": 12,
        "accidentalTouchRate1": 0.6,
        "bannerReplaceNative": true,
        "watchBan": false,
        "watchCountLimit": 40,
        "watchIntervalLimit": 15,
        "adpWatchCountLimit": [{"adpId": "IronSource"}, {"adpId": "IronSource", "count": 5}, {"adpId": ""},
                               {"count": 3}, {"adpId": "Mintergral", "count": 9}],
        "oneYuanScoreLimit": 70000,
        "splash": 1,
        "adpList": ["Mintergral", "IronSource"],
        "adpList2": ["Mintergral"],
        "adpList3": ["Facebook", "Admob"],
        "adpList4": ["IronSource", "Mintergral"],
        "advTriggerRate": 0.5,
        "adpClickLimit": 3,
        "adpCode": [{"adpId": "IronSource", "appkey": "1a2b3c4d", "id3": ""}, {"adpId": "Admob", "id3": "native-7"},
                    {"appkey": "orphan"}],
        "systemLimit": [{"watchInterval": 60}, {"watchInterval": 30, "cumulTime": 300},
                        {"watchInterval": 20, "cumulTime": 200}, {"watchInterval": 10}, {"watchInterval": 1}]
    })");
}

class AdRulesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Inactive: the client's wake-up would go online.
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        // This has to come before AddComponent: a component added to an active object could
        // already have woken by the time the object is switched off.
        host->SetActive(false);
        data = host->AddComponent<RedPacketData>();
        // Assigned by hand because the host stays inactive. TearDown resets it, so the next test
        // does not start with a pointer to this component.
        RedPacketData::Instance = data;
        // The source lists are read through static getters, so lists applied by one test would
        // otherwise become the starting lists of the next.
        RedPacketData::SetDefaultAdsList();
        // A reply that gets as far as the daily budget stores this text as the budget date, which
        // is why the full-reply test expects exactly this value.
        data->serverTime = "2024-03-07 10:00:00";
        fake = std::make_shared<sdk::FakeAttributionSdk>();
        sdk::AttributionSdk::Install(fake);
    }
    void TearDown() override {
        sdk::AttributionSdk::Install(nullptr);
        RedPacketData::Instance = nullptr;
        StoreTest::TearDown();
    }
    // Goes through text rather than handing over the parsed object, so the handler sees what it
    // would get from a server.
    void Apply(const engine::Json& reply) { data->OnLimitedCondReply(engine::WriteJson(reply)); }
    Strings EventNames() const {
        Strings out;
        for (const auto& e : fake->Events()) out.push_back(e.name);
        return out;
    }

    RedPacketData* data = nullptr;
    std::shared_ptr<sdk::FakeAttributionSdk> fake;
};

}  // namespace

// Pins the values in force without a reply, so that the other tests can tell an applied field from
// a default: interstitialAdRate is 0.4 here and 0.5 after a full reply.
TEST_F(AdRulesTest, DefaultsHoldUntilAReplyArrives) {
    EXPECT_EQ(RedPacketData::GetAdsShowSort(), Strings{"IronSource"});
    EXPECT_EQ(RedPacketData::GetBannerShowSort(), Strings{"IronSource"});
    EXPECT_EQ(RedPacketData::GetNativeShowSort(), Strings{"Admob"});
    EXPECT_EQ(RedPacketData::GetInterstitialShowSort(), Strings{"IronSource"});
    EXPECT_FLOAT_EQ(data->advInterstitialRate, 0.3f);
    EXPECT_FLOAT_EQ(data->interstitialAdRate, 0.4f);
    EXPECT_EQ(data->AdsTotalTimesEveryDay, 50);
    EXPECT_TRUE(data->IsCanWatchAds());
    EXPECT_FALSE(data->IsLimitCond);
}

TEST_F(AdRulesTest, AFullReplyIsAppliedFieldByField) {
    Apply(FullReply());
    EXPECT_TRUE(data->IsLimitCond);
    // Score 0 is dropped, the later entry for 300 wins (0.2 gives way to 0.4), and 800 comes
    // without a rate and is stored as 0.
    EXPECT_EQ(data->scoreProbability, (std::map<int, float>{{300, 0.4f}, {800, 0.0f}}));
    EXPECT_FLOAT_EQ(data->advInterstitialRate, 0.25f);
    EXPECT_EQ(FunctionLimitData::autoRainScoreRate, 12);
    EXPECT_FLOAT_EQ(FunctionLimitData::normalCloseRate, 0.6f);
    EXPECT_TRUE(data->bannerReplaceNative);
    EXPECT_FALSE(data->isBanWatchAds);
    EXPECT_EQ(data->AdsTotalTimesEveryDay, 40);
    EXPECT_EQ(data->AdsTimeInterval, 15);
    // The first IronSource entry has no count and is kept as -1; the later one with count 5 does
    // not replace it. Duplicates here keep the first entry, while in the rate list above the last
    // one wins.
    EXPECT_EQ(FunctionLimitData::GetPerAdWatchTimes("IronSource"), -1);
    EXPECT_EQ(FunctionLimitData::GetPerAdWatchTimes("Mintergral"), 9);
    // A source without an entry gets 100000 as its limit.
    EXPECT_EQ(FunctionLimitData::GetPerAdWatchTimes("Admob"), 100000);
    // Five entries leave two keys: the entry with an empty adpId and the one without an adpId add
    // nothing, and IronSource appears twice.
    EXPECT_EQ(FunctionLimitData::adpWatchCountLimitDic->size(), 2u);
    EXPECT_EQ(data->scoreLimit, 70000);
    // The reply carries splash as a number, while the preference holds it as text.
    EXPECT_EQ(engine::PlayerPrefs::GetString("SplashAd"), "1");
    EXPECT_EQ(RedPacketData::GetAdsShowSort(), (Strings{"Mintergral", "IronSource"}));
    EXPECT_EQ(RedPacketData::GetBannerShowSort(), Strings{"Mintergral"});
    EXPECT_EQ(RedPacketData::GetNativeShowSort(), (Strings{"Facebook", "Admob"}));
    EXPECT_TRUE(RedPacketData::IsCheckNativePlace("Facebook"));
    EXPECT_EQ(RedPacketData::GetInterstitialShowSort(), (Strings{"IronSource", "Mintergral"}));
    // Comes from advTriggerRate, not from advInterstitialRate, which has its own field checked
    // above.
    EXPECT_FLOAT_EQ(data->interstitialAdRate, 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("IronSourceAppkey"), "1a2b3c4d");
    // An empty id3 is skipped instead of being stored as a blank, just as the missing appkey of
    // Admob leaves no key below.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IronSourceNativeID"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("AdmobNativeID"), "native-7");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AdmobAppkey"));
    // The systemLimit entries are told apart by position alone: the first gives 60 here, the
    // second 30 and 300, the third 20 and 200, the fourth 10. Reordering the list would move the
    // numbers to other features.
    EXPECT_EQ(FunctionLimitData::RedpackSignCooling, 60);
    EXPECT_EQ(FunctionLimitData::AutoSynthesisCooling, 30);
    EXPECT_EQ(FunctionLimitData::AutoSynthesisMax, 300);
    EXPECT_EQ(FunctionLimitData::SpeedUpCooling, 20);
    EXPECT_EQ(FunctionLimitData::SpeedUpMaxTime, 200);
    EXPECT_EQ(FunctionLimitData::IllustrationCooling, 10);
    EXPECT_EQ(engine::PlayerPrefs::GetString(RedPacketData::AdBudgetDateKey), "2024-03-07 10:00:00");
}

// A reply with one field broken stops there: what comes before stays, the rest is not applied.
struct BrokenField {
    const char* name;
    const char* field;
    const char* value;  // JSON; null removes the field
    // Read from left to right, the flags follow the order in which the handler applies the fields,
    // so a row is a run of true values followed by false ones. The budget day is checked after the
    // count and interval limits and before the limits per source.
    bool watchBanApplied;
    bool budgetDayChecked;
    bool rewardedListApplied;
    bool interstitialListApplied;
};

class AdRulesBrokenFieldTest : public AdRulesTest, public ::testing::WithParamInterface<BrokenField> {};

TEST_P(AdRulesBrokenFieldTest, StopsAtTheFirstBrokenRequiredField) {
    const BrokenField& c = GetParam();
    engine::Json reply = FullReply();
    // FullReply has false here, which looks the same as a ban that was not applied. Set before the
    // row's own change, so that the two watchBan rows still override it.
    reply["watchBan"] = true;
    // The conversion to std::string makes this compare characters; == on two const char pointers
    // would compare addresses.
    if (std::string(c.value) == "null")
        reply.erase(c.field);
    else
        reply[c.field] = engine::Json::parse(c.value);
    Apply(reply);
    EXPECT_FALSE(data->IsLimitCond);
    EXPECT_FLOAT_EQ(data->advInterstitialRate, 0.25f);  // before every required field
    EXPECT_EQ(data->isBanWatchAds, c.watchBanApplied);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(RedPacketData::AdBudgetDateKey), c.budgetDayChecked);
    // The default list starts with IronSource and the one in the reply with Mintergral, so the
    // first entry shows which is in force. Below, the size does the same, with one default
    // interstitial source against two.
    EXPECT_EQ(RedPacketData::GetAdsShowSort().front(), c.rewardedListApplied ? "Mintergral" : "IronSource");
    EXPECT_EQ(RedPacketData::GetInterstitialShowSort().size(), c.interstitialListApplied ? 2u : 1u);
    // The trigger rate comes after the lists, so it keeps its default in each row, including the
    // last, where the rate itself is missing. The -1 below shows that systemLimit was not reached.
    EXPECT_FLOAT_EQ(data->interstitialAdRate, 0.4f);
    EXPECT_EQ(FunctionLimitData::RedpackSignCooling, -1);
}

// The third text is JSON, so a quoted word arrives as a string where a number is required, and 0
// as a number where a boolean is required; neither is converted. The name becomes part of the test
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdRulesBrokenFieldTest,
    ::testing::Values(BrokenField{"WatchBanMissing", "watchBan", "null", false, false, false, false},
                      BrokenField{"WatchBanAsNumber", "watchBan", "0", false, false, false, false},
                      BrokenField{"CountLimitNotANumber", "watchCountLimit", "\"many\"", true, false, false, false},
                      BrokenField{"IntervalMissing", "watchIntervalLimit", "null", true, false, false, false},
                      BrokenField{"PerSourceLimitsMissing", "adpWatchCountLimit", "null", true, true, false, false},
                      BrokenField{"PerSourceCountNotANumber", "adpWatchCountLimit",
                                  R"([{"adpId": "IronSource", "count": "x"}])", true, true, false, false},
                      BrokenField{"NativeListMissing", "adpList3", "null", true, true, true, false},
                      BrokenField{"InterstitialListNotAList", "adpList4", "\"IronSource\"", true, true, true, false},
                      BrokenField{"TriggerRateMissing", "advTriggerRate", "null", true, true, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// IsLimitCond turns true after the whole reply was read. Without cumulTime in the second
// systemLimit entry, the rates and the first entry (60) are in place, but AutoSynthesisMax stays 0
// and the flag stays false.
TEST_F(AdRulesTest, BrokenOptionalPartsAfterTheRatesKeepIsLimitCondFalse) {
    engine::Json reply = FullReply();
    reply["systemLimit"][1].erase("cumulTime");
    Apply(reply);
    EXPECT_FALSE(data->IsLimitCond);
    EXPECT_FLOAT_EQ(data->interstitialAdRate, 0.5f);
    EXPECT_EQ(FunctionLimitData::RedpackSignCooling, 60);
    EXPECT_EQ(FunctionLimitData::AutoSynthesisMax, 0);
}

TEST_F(AdRulesTest, ListsAreReplacedWholeOnlyByNonEmptyListsAndRatesMerge) {
    Apply(FullReply());
    engine::Json second = FullReply();
    // An empty list does not replace anything, so the rewarded order of the first reply is
    // expected to stay.
    second["adpList"] = engine::Json::array();
    second["adpList2"] = engine::Json::parse(R"(["Mintergral", "IronSource"])");
    second["dispelTriggerRateList"] = engine::Json::parse(R"([{"score": 300, "rate": 0.9}, {"score": 500, "rate": 0.1}])");
    second["adpWatchCountLimit"] = engine::Json::parse(R"([{"adpId": "Admob", "count": 2}])");
    second["redRainInterval"] = 99;
    Apply(second);
    EXPECT_EQ(RedPacketData::GetAdsShowSort(), (Strings{"Mintergral", "IronSource"}));
    EXPECT_EQ(RedPacketData::GetBannerShowSort(), (Strings{"Mintergral", "IronSource"}));
    // Rates merge by score: 300 goes from 0.4 to 0.9, 500 is new, and 800 survives from the first
    // reply although the second does not mention it.
    EXPECT_EQ(data->scoreProbability, (std::map<int, float>{{300, 0.9f}, {500, 0.1f}, {800, 0.0f}}));
    // The per-source map is replaced whole.
    EXPECT_EQ(FunctionLimitData::GetPerAdWatchTimes("Mintergral"), 100000);
    EXPECT_EQ(FunctionLimitData::GetPerAdWatchTimes("Admob"), 2);
    // The rain rate is taken once.
    EXPECT_EQ(FunctionLimitData::autoRainScoreRate, 12);
}

TEST_F(AdRulesTest, TheFirstRainIntervalArmsTheTimedRainOnce) {
    // Fetched before the first reply, so the manager exists when the interval of 12 arrives.
    PopupManager* popups = PopupManager::Instance();
    Apply(FullReply());
    EXPECT_EQ(popups->autoRainInterval, 12);
    engine::Json second = FullReply();
    second["redRainInterval"] = 99;
    Apply(second);
    EXPECT_EQ(popups->autoRainInterval, 12) << "later replies leave the rain as it was armed";
}

// Covers text that is not JSON, a reply without a result and a result other than success. The last
// two carry a ban, which would show if the fields were read before the result is checked.
TEST_F(AdRulesTest, UnreadableAndErrorRepliesChangeNothing) {
    data->OnLimitedCondReply("not json");
    data->OnLimitedCondReply(R"({"watchBan": true})");
    data->OnLimitedCondReply(R"({"result": "later", "watchBan": true})");
    EXPECT_FALSE(data->isBanWatchAds);
    EXPECT_FALSE(data->IsLimitCond);
    EXPECT_TRUE(Logged("Http Request None"));
}

// ---- daily budget ----

struct BudgetDay {
    const char* name;
    const char* storedDate;  // "" for none
    int storedCount;
    const char* server;
    int expectedCount;
    // Differs from expectedCount when no readable date is stored: the count in memory starts at 0,
    // while the stored 7 is left as it is.
    int expectedStored;
};

class AdBudgetDayTest : public AdRulesTest, public ::testing::WithParamInterface<BudgetDay> {};

TEST_P(AdBudgetDayTest, TheCountRestartsOnlyOnAnotherDay) {
    const BudgetDay& c = GetParam();
    // An empty text in the row leaves the key unset, so the case is a missing date and not a blank
    // one.
    if (*c.storedDate) engine::PlayerPrefs::SetString(RedPacketData::AdBudgetDateKey, c.storedDate);
    engine::PlayerPrefs::SetInt(RedPacketData::AdsLeftTimesKey, c.storedCount);
    engine::PlayerPrefs::SetString("LastLoginTime", "1709805600");
    data->InitAdsTimes(c.server);
    EXPECT_EQ(data->AdsLeftTimesEveryDay, c.expectedCount);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RedPacketData::AdsLeftTimesKey), c.expectedStored);
    EXPECT_EQ(engine::PlayerPrefs::GetString(RedPacketData::AdBudgetDateKey), c.server);
    // The start-up's own key is left alone.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastLoginTime"), "1709805600");
}

// The full date decides, not the distance or the direction: two seconds across midnight restart
// the count, and so does a server date in an earlier month, even though its day number 20 is
// higher than the stored 15.
INSTANTIATE_TEST_SUITE_P(
    Days, AdBudgetDayTest,
    ::testing::Values(BudgetDay{"SameDay", "2024-03-07 08:00:00", 12, "2024-03-07 10:00:00", 12, 12},
                      BudgetDay{"NextDay", "2024-03-06 23:59:59", 12, "2024-03-07 00:00:01", 0, 0},
                      BudgetDay{"MonthWrap", "2024-01-31 10:00:00", 7, "2024-02-01 10:00:00", 0, 0},
                      BudgetDay{"ServerBehind", "2024-03-15 10:00:00", 7, "2024-02-20 10:00:00", 0, 0},
                      BudgetDay{"NoDateYet", "", 7, "2024-03-07 10:00:00", 0, 7},
                      BudgetDay{"UnreadableDate", "1709805600", 7, "2024-03-07 10:00:00", 0, 7}),
    [](const auto& p) { return std::string(p.param.name); });

// Despite its name, AdsLeftTimesEveryDay counts upwards: it holds the videos watched, and watching
// stops when it reaches the limit of 50.
TEST_F(AdRulesTest, TheBudgetHoldsAt49AndStopsAt50) {
    // The first call stores the date, so the second one below finds the same day and loads 49
    // instead of starting again at 0.
    data->InitAdsTimes("2024-03-07 10:00:00");
    engine::PlayerPrefs::SetInt(RedPacketData::AdsLeftTimesKey, 49);
    data->InitAdsTimes("2024-03-07 10:00:05");
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 49);
    EXPECT_TRUE(data->IsCanWatchAds());
    data->UpdateAdsTimes("IronSource");
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 50);
    EXPECT_FALSE(data->IsCanWatchAds());
    // A further video at the limit is not counted, so the stored number stays 50.
    data->UpdateAdsTimes("IronSource");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RedPacketData::AdsLeftTimesKey), 50);
    // A ban closes it below the budget too.
    data->AdsLeftTimesEveryDay = 0;
    data->isBanWatchAds = true;
    EXPECT_FALSE(data->IsCanWatchAds());
}

TEST_F(AdRulesTest, ANewServerDayInsideOneRunRestartsTheCount) {
    data->InitAdsTimes("2024-03-07 23:58:00");  // the local clock says 10:00
    engine::PlayerPrefs::SetInt(RedPacketData::AdsLeftTimesKey, 50);
    data->AdsLeftTimesEveryDay = 50;
    EXPECT_FALSE(data->IsCanWatchAds());
    // The time that passes on the local clock is added to the server time: 23:58 plus one minute
    // is 23:59, still the same day, so the count stays full.
    engine::DateTime::SetClock(kStartMs + 60 * 1000);
    EXPECT_FALSE(data->IsCanWatchAds());
    engine::DateTime::SetClock(kStartMs + 3 * 60 * 1000);
    // Two minutes later the server time is 00:01 on 8 March. The question itself restarts the
    // count and stores the new date, without another InitAdsTimes call.
    EXPECT_TRUE(data->IsCanWatchAds());
    EXPECT_EQ(data->AdsLeftTimesEveryDay, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RedPacketData::AdsLeftTimesKey), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(RedPacketData::AdBudgetDateKey), "2024-03-08 00:01:00");
}

// ---- watch-video report ----

TEST_F(AdRulesTest, TheWatchVideoBodyKeepsItsKeysInOrderWithTheirTypes) {
    // Compares the whole text, so the key order counts: isClick is written before adpId, although
    // the arguments come the other way round, and it is a bare boolean. An empty videoSrc is still
    // written, as the second case shows.
    EXPECT_EQ(RedPacketData::BuildWatchVideoJson("app", "dev", "s1", "AddFiveStep", "Mintergral", true),
              R"({"appId":"app","deviceId":"dev","sid":"s1","videoSrc":"AddFiveStep","isClick":true,"adpId":"Mintergral"})");
    EXPECT_EQ(RedPacketData::BuildWatchVideoJson("app", "dev", "s1", "", "IronSource", false),
              R"({"appId":"app","deviceId":"dev","sid":"s1","videoSrc":"","isClick":false,"adpId":"IronSource"})");
}

// One click followed by two reports leaves a single click event and a cleared isAdsClick, while
// watchAdsTimes counts both reports.
TEST_F(AdRulesTest, AReportSendsTheClickOnceAndCountsTheVideo) {
    data->AdsRewardedClick();
    data->SendWatchVideoRequest("rewardDouble", "IronSource");
    data->SendWatchVideoRequest("rewardDouble", "IronSource");
    EXPECT_EQ(EventNames(), Strings{"AdsRewardedClick"});
    EXPECT_FALSE(data->isAdsClick);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("watchAdsTimes"), 2);
}

struct WatchReply {
    const char* name;
    const char* text;
    // The ticket expected afterwards. The test starts with 1, so 1 means that the ticket in the
    // reply, if there was one, was not taken.
    int ticket;
    bool offersBuff;
};

class WatchReplyTest : public AdRulesTest, public ::testing::WithParamInterface<WatchReply> {};

TEST_P(WatchReplyTest, EachActionDoesItsOwnThing) {
    const WatchReply& c = GetParam();
    data->_intPlayerTicket = 1;
    std::vector<std::string> info;
    // The offer is recognised by a phrase in the log. The listener holds a reference to info, so
    // it has to be removed before the vector goes out of scope.
    int id = engine::Log::AddListener([&](engine::LogLevel, const std::string& line) { info.push_back(line); });
    data->OnWatchVideoReply(c.text);
    engine::Log::RemoveListener(id);
    EXPECT_EQ(data->_intPlayerTicket, c.ticket);
    bool buff = false;
    for (const auto& line : info) buff |= line.find("offers the video buff") != std::string::npos;
    EXPECT_EQ(buff, c.offersBuff);
}

// The ticket is taken with actions 1 and 0, but not with 3, without an action or without success.
// Of these rows, only action 1 with success offers the buff.
INSTANTIATE_TEST_SUITE_P(
    Actions, WatchReplyTest,
    ::testing::Values(WatchReply{"BuffAndTicket", R"({"result":"success","action":1,"ticket":7})", 7, true},
                      WatchReply{"Message", R"({"result":"success","action":2,"tip":"Come back tomorrow"})", 1, false},
                      WatchReply{"MessageWithoutTip", R"({"result":"success","action":3,"ticket":9})", 1, false},
                      WatchReply{"Nothing", R"({"result":"success","action":0,"ticket":4})", 4, false},
                      WatchReply{"NoAction", R"({"result":"success","ticket":7})", 1, false},
                      WatchReply{"NotSuccess", R"({"result":"fail","action":1,"ticket":7})", 1, false}),
    [](const auto& p) { return std::string(p.param.name); });
