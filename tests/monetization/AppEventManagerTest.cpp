/*
 * Checks the events that AppEventManager builds: their names, the optional sum value, the
 * parameter keys in order, and selected values that depend on player data, stored keys or the
 * clock. A capturing sink receives what the builders send; the tests read it back and clear it
 * between cases. The kEvents table calls one builder per row, and one test runs the whole table
 * and compares its coverage with AppEventTable. Much of what the builders report comes from the
 * static temp box, so it is replaced around each test and wherever a case must not inherit counts
 * from the one before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "board/GameMain.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AnalyticsLocalDataManager.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventManager.h"
#include "monetization/AppEventTable.h"
#include "tests/core/StoreFixture.h"

namespace {

using M = AppEventManager;

class AppEventTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        sink = std::make_shared<CapturingAppEventSink>();
        AppEventSink::Install(sink);
        // Emptied before the manager starts, because the start brings stored values such as the
        // fail streak into the box; replacing the box afterwards would lose them again.
        M::m_TempBox() = AppEventTempBox();
        manager = M::Instance();
        Frame();  // the manager starts
    }
    void TearDown() override {
        // Null brings back the default sink, which discards events, so nothing sent after this
        // test can reach the capturing one.
        AppEventSink::Install(nullptr);
        M::m_TempBox() = AppEventTempBox();
        StoreTest::TearDown();
    }

    // For tests that expect exactly one event. A wrong count is reported but does not stop the
    // test, so an empty list falls back to a blank static event instead of calling back() on an
    // empty vector. The reference normally points into sink->events and is no longer valid once
    // that list is cleared.
    const AppEvent& Only() {
        EXPECT_EQ(sink->events.size(), 1u);
        static AppEvent none;
        return sink->events.empty() ? none : sink->events.back();
    }
    static std::string Str(const AppEvent& e, const std::string& key) {
        const AppEventValue* v = e.parameters.Find(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
    }
    // The integer counterpart of Str. -99999 is far from the markers that real parameters use in
    // these tests, such as -1, -100, -101 and -1000, so a missing key cannot pass for one of them.
    static int Int(const AppEvent& e, const std::string& key) {
        const AppEventValue* v = e.parameters.Find(key);
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -99999;
    }

    std::shared_ptr<CapturingAppEventSink> sink;
    M* manager = nullptr;
};

// The ad and quit sets of common keys.
#define AD_SET                                                                                                  \
    " DID_PLAYER_EVER_PAY SESSION_COUNT_PLAY PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY" \
    " PLAYER_LEVEL_HIGHEST_PLAYABLE PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_SESSION_END"       \
    " WHERE PLATFORM"
// The key sets are macros because adjacent string literals are joined at compile time, which would
// not work with constants. Their leading space keeps the first key apart from the last word of the
// text before it; where the set stands alone, Words skips the space.
#define QUIT_SET                                                                                     \
    " PLAYER_DAYS_SINCE_INSTALL PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_LEVEL_HIGHEST_PLAYABLE"   \
    " DID_PLAYER_EVER_PAY PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT"                   \
    " SESSION_TIME_IN_MINUTES SESSION_COUNT_PLAY TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"
// The five slots are part of the keys even when no booster was used, so the two rows for a cleared
// level can use the set with an empty box.
#define ITEMS " ITEM_TYPE_USED_1 ITEM_TYPE_USED_2 ITEM_TYPE_USED_3 ITEM_TYPE_USED_4 ITEM_TYPE_USED_5"

struct EventCase {
    // Must be the name under which AppEventTable lists the builder, since the coverage check looks
    // it up there. It has to agree with the method that the call beside it makes; the test cannot
    // notice a mix-up of the two by itself.
    const char* builder;
    // Takes the manager as an argument because the table is built before a fixture has created
    // one. A lambda may also fill the temp box first, when the builder needs something there to
    // send at all.
    std::function<void(M*)> call;
    // The name expected on the event. It is empty in two rows, for the special block and the
    // friend list permission, where the event is sent without a name.
    const char* name;
    // Says whether a sum value is present, not how large it is. The amount is checked separately
    // for the failed level.
    bool hasValue;
    const char* keys;  // null: no parameter map
};

// Splits at white space and keeps the order. A null text is replaced by an empty one, since a
// string stream cannot be built from a null pointer; the resulting empty list matches the keys of
// an event without a parameter map.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Two amounts still to collect, for the builders that take such a list. The table compares keys,
// so the amounts themselves play no part there.
const std::vector<int> kLeft{1, 2};
using B = BoosterType;

// clang-format off
const EventCase kEvents[] = {
    {"SendAppEventLevelStart", [](M* m) { m->SendAppEventLevelStart(3, 1, 2, 3, 4, 5); }, "LEVEL_STARTED_M", false,
     "PREVIOUSLY_PLAYED_COUNT PREVIOUSLY_CLEARED_COUNT PREVIOUSLY_FAIL_COUNT PREVIOUS_RECORD_NUMBER_OF_STARS PREVIOUS_RECORD_HIGH_SCORE PLAYER_COIN_BALANCE_BEFORE_EVENT LEVEL_NUMBER LEVEL_GAME_MODE LEVEL_PLAY_TYPE PLATFORM PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLevelClear", [](M* m) { m->SendAppEventLevelClear(3, 2, 900, 4); }, "LEVEL_CLEARED_M", true,
     "GAME_RESULT_NUMBER_OF_STARS GAME_RESULT_SCORE NUMBER_OF_MOVES_LEFT PREVIOUSLY_PLAYED_COUNT PREVIOUSLY_FAIL_COUNT PREVIOUS_RECORD_NUMBER_OF_STARS PLAYTIME_IN_SECONDS NUMBER_OF_ITEMS_USED" ITEMS " AREA_TUTORIAL LEVEL_NUMBER LEVEL_GAME_MODE IS_FIRST_CLEAR LEVEL_PLAY_TYPE PLAYER_LIFE_REMAINS TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLevelClearScore", [](M* m) { m->SendAppEventLevelClearScore(3, 2, 900, 4); }, "LEVEL_CLEAR_SCORE_M", true,
     "GAME_RESULT_NUMBER_OF_STARS GAME_RESULT_SCORE PREVIOUSLY_PLAYED_COUNT PREVIOUSLY_FAIL_COUNT PREVIOUS_RECORD_NUMBER_OF_STARS IS_HIGH_SCORE NUMBER_OF_MOVES_LEFT NUMBER_OF_ITEMS_USED" ITEMS " LEVEL_NUMBER LEVEL_PLAY_TYPE LEVEL_GAME_MODE IS_FIRST_CLEAR PLAYER_LIFE_REMAINS TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLevelFail", [](M* m) { m->SendAppEventLevelFail(3, 1, 100, 0, kLeft); }, "LEVEL_FAILED_M", true,
     "LEVEL_NUMBER LEVEL_GAME_MODE LEVEL_PLAY_TYPE LEVEL_OBJECTIVE_LEFT NUMBER_OF_ITEMS_USED GAME_RESULT_SCORE PLAYTIME_IN_SECONDS NUMBER_OF_MOVES_LEFT DID_PLAYER_QUIT AREA_TUTORIAL PLAYER_LIFE_REMAINS TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventPopupLevelCleared", [](M* m) { M::m_TempBox().stageClearedPopupClosedAction = M::StageClearPopupClosedAction::Close; m->SendAppEventPopupLevelCleared(); }, "POPUP_LEVEL_CLEARED", true,
     "PLAYER_ACTION PREVIOUSLY_PLAYED_COUNT"},
    {"SendAppEventLevelResetWithoutUsingMove", [](M* m) { m->SendAppEventLevelResetWithoutUsingMove(3); }, "LEVEL_RESET_WITHOUT_USING_MOVE_M", false,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT PLATFORM PLAYER_LIFE_REMAINS DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_SESSION_END LEVEL_NUMBER LEVEL_GAME_MODE"},
    {"SendAppEventCreateSpecialBlock", [](M* m) { m->SendAppEventCreateSpecialBlock(3, true); }, "", false,
     "DID_CLEAR NUMBER_OF_ITEMS_USED TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY LEVEL_NUMBER LEVEL_PLAY_TYPE LEVEL_GAME_MODE IS_THIS_LEVEL_EVER_CLEARED"},
    {"SendAppEventShuffleOccurred", [](M* m) { m->SendAppEventShuffleOccurred(3, false, 2); }, "MISC_SHUFFLE_OCCURRED_M", true,
     "HOW_MANY_TIMES DID_CLEAR NUMBER_OF_ITEMS_USED TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY LEVEL_NUMBER LEVEL_PLAY_TYPE LEVEL_GAME_MODE IS_THIS_LEVEL_EVER_CLEARED"},
    {"SendAppEventMISCUnMatchedMove", [](M* m) { M::m_TempBox().GameUnMatchedMoveBlockCount = 2; m->SendAppEventMISCUnMatchedMove(GameFailResultReason::Clear, 3); }, "MISC_PERFORM_UNMATCHED_MOVE_M", true,
     "HOW_MANY_TIMES FINISHED_LEVEL_AS USED_HOW_MANY_MOVES LEVEL_NUMBER PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT"},
    {"SendAppEventFirstTimeLevelFailed", [](M* m) { m->SendAppEventFirstTimeLevelFailed(3); }, "FIRST_TIME_LEVEL_FAILED_M", true,
     "PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER DID_PLAYER_EVER_PAY IS_FIRST_SESSION SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY"},
    {"SendAppEventTimeSpent", [](M* m) { m->SendAppEventTimeSpent(SceneType::Lobby, 3); }, "TIME_SPENT_M_2", true,
     "TIME_SPENT_IN_SECOND WHERE IS_SOUND_ON ORIENTATION LEVEL_NUMBER LEVEL_PLAY_TYPE DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_DAYS_SINCE_LAST_LOGIN PLATFORM"},
    {"SendAppEventLevelRatingAnswer", [](M* m) { m->SendAppEventLevelRatingAnswer(3, true, 2); }, "LEVEL_RATING_ANSWER_M", true,
     "HOW_MANY_STARS WHAT_BUTTON_CLICKED DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PREVIOUSLY_FAIL_COUNT LEVEL_NUMBER"},
    {"SendAppEventLevelRatingConversionRate", [](M* m) { m->SendAppEventLevelRatingConversionRate(3, true, 2); }, "LEVEL_RATING_CONVERSION_RATE_M", true,
     "DID_PLAYER_RESPOND HOW_MANY_STARS DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PREVIOUSLY_FAIL_COUNT LEVEL_NUMBER"},
    {"SendAppEventCoinEarned", [](M* m) { m->SendAppEventCoinEarned(3, 10, 5, 15, ItemEarnedBy::Tapjoy); }, "COIN_EARNED_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT PLAYER_COIN_BALANCE_AFTER_EVENT HOW_MANY_COINS EARNED_BY PLAYER_LIFE_REMAINS PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_LOGIN IS_THIS_LEVEL_EVER_CLEARED PLAYER_LEVEL_HIGHEST_PLAYABLE"},
    {"SendAppEventCoinConsumed", [](M* m) { m->SendAppEventCoinConsumed(30, 3, 50, 20, M::CoinCategory::Move, "Move+ Pack : 5 Moves", 6); }, "COIN_CONSUMED_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT PLAYER_COIN_BALANCE_AFTER_EVENT CATEGORY SPECIFIC_TYPE HOW_MANY_COINS LEVEL_PLAY_TYPE TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT LEVEL_NUMBER PLAYER_LIFE_REMAINS IS_THIS_LEVEL_EVER_CLEARED WHERE SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_CLEAR SESSION_COUNT_FAIL"},
    {"SendAppEventInGameItemUsed", [](M* m) { m->SendAppEventInGameItemUsed(3, 40, 2, B::Hammer, 20, 9, kLeft); }, "ITEM_INGAME_USED_M", true,
     "ITEM_TYPE ITEM_PRICE_IN_COIN NUMBER_OF_THIS_ITEM_IN_STOCK NUMBER_OF_ITEMS_ALREADY_USED ITEM_TYPE_USED_RIGHT_BEFORE LEVEL_OBJECTIVE_LEFT NUMBER_OF_MOVES_GIVEN NUMBER_OF_MOVES_LEFT LEVEL_NUMBER DYNAMIC_BALANCING LEVEL_PLAY_TYPE LEVEL_GAME_MODE PLAYER_LIFE_REMAINS TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventFreeInGameItemUsed", [](M* m) { m->SendAppEventFreeInGameItemUsed(3, 2, B::Hammer, 20, 9, kLeft); }, "FREE_INGAME_ITEM_USED_M", false,
     "ITEM_TYPE NUMBER_OF_THIS_ITEM_IN_STOCK LEVEL_OBJECTIVE_LEFT NUMBER_OF_MOVES_GIVEN NUMBER_OF_MOVES_LEFT LEVEL_NUMBER LEVEL_PLAY_TYPE LEVEL_GAME_MODE PLAYER_LIFE_REMAINS"},
    {"SendAppEventInGameItemEarned", [](M* m) { m->SendAppEventInGameItemEarned(B::HBomb, ItemEarnedBy::Vip, 2, 0, 1); }, "INGAME_ITEM_EARNED_M", true,
     "ITEM_TYPE HOW_MANY_ITEMS EARNED_BY NUMBER_OF_THIS_ITEM_IN_STOCK PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventMovePackPurchased", [](M* m) { m->SendAppEventMovePackPurchased(B::Move5, 3, 90, 0, 100, 10, kLeft); }, "MOVE_PACK_PURCHASED_M", true,
     "SPECIFIC_TYPE PRICE_IN_COINS PURCHASE_COUNT_INCLUDING_THIS PLAYER_COIN_BALANCE_BEFORE_EVENT PLAYER_COIN_BALANCE_AFTER_EVENT LEVEL_OBJECTIVE_LEFT COUNT_ALREADY_SPENT_INGAME_ITEM THROUGH_WHERE MOVE_PACK_PURCHASED_POPUP_TYPE TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER LEVEL_GAME_MODE LEVEL_PLAY_TYPE"},
    {"SendAppEventFreeMovePackPurchased", [](M* m) { m->SendAppEventFreeMovePackPurchased(3, 5, 10, M::FreeMovePackPurchasedBy::Free__z_5_Moves_for_First_Time_Failure); }, "FREE_MOVE_PACK_PURCHASED_M", false,
     "NUMBER_OF_MOVES_GIVEN PURCHASED_BY PLAYER_COIN_BALANCE_BEFORE_EVENT TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL DID_PLAYER_EVER_PAY PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER LEVEL_PLAY_TYPE LEVEL_GAME_MODE"},
    {"SendAppEventPreBoosterUsed", [](M* m) { m->SendAppEventPreBoosterUsed(3, 1); }, "PREBOOSTER_USED", false,
     "BOOSTER_TYPE PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL DID_PLAYER_EVER_PAY PLAYER_TOTAL_SPENT_IN_DOLLAR LEVEL_NUMBER"},
    {"SendAppEventPreBoosterPurchased", [](M* m) { m->SendAppEventPreBoosterPurchased(3, "x"); }, "PREBOOSTER_PURCHASED", false,
     "BOOSTER_TYPE PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL DID_PLAYER_EVER_PAY PLAYER_TOTAL_SPENT_IN_DOLLAR LEVEL_NUMBER"},
    {"SendAppEventPreBoosterBuyAndStock", [](M* m) { m->SendAppEventPreBoosterBuyAndStock(); }, "PREBOOSTER_BUY_AND_STOCK", true, nullptr},
    {"SendAppEventDailySpinBonusCollected", [](M* m) { m->SendAppEventDailySpinBonusCollected(true, 2, ServerItemIndex::Coin, 50); }, "DAILY_SPIN_COLLECTED", true,
     "DAYS_SINCE_LAST_BONUS_COLLECTED REWARD_INDEX REWARD_TYPE ACCESSED_BY PLAYER_COIN_BALANCE_BEFORE_EVENT PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY SESSION_TIME_IN_SECONDS"},
    {"SendAppEventCoinPurchased", [](M* m) { m->SendAppEventCoinPurchased(-1, 10, 100, 1, 0.99f); }, "COIN_PURCHASED_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT HOW_MANY_COINS PRICE_IN_DOLLAR POSITION_IN_THE_LIST PRODUCT_TYPE IS_FIRST_TIME_PURCHASE TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LIFE_REMAINS PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER NEEDED_COINS_FOR_WHAT WHERE SESSION_TIME_IN_SECONDS SESSION_COUNT_CLEAR SESSION_COUNT_FAIL"},
    {"SendAppEventPurchased", [](M* m) { m->SendAppEventPurchased(-1, 10, 100, 1, 0.99f); }, "PURCHASES_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT HOW_MANY_COINS PRICE_IN_DOLLAR POSITION_IN_THE_LIST PRODUCT_TYPE IS_FIRST_TIME_PURCHASE PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_DAYS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE NEEDED_COINS_FOR_WHAT WHERE PLATFORM"},
    {"SendAppEventFirstTimePurchase", [](M* m) { m->SendAppEventFirstTimePurchase(-1, 10, 100, 1, 0.99f, 3); }, "FIRST_TIME_PURCHASE_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT HOW_MANY_COINS PRICE_IN_DOLLAR POSITION_IN_THE_LIST PRODUCT_TYPE PRODUCT_ID_INTERNAL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_DATE_OF_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER NEEDED_COINS_FOR_WHAT WHERE SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_CLEAR SESSION_COUNT_FAIL"},
    {"SendAppEventPurchaseFunnelPopupShown", [](M* m) { m->SendAppEventPurchaseFunnelPopupShown(M::PurchaseTypeOfPopup::Vip); }, "PURCHASE_FUNNEL_POPUP_SHOWN_M_1", false,
     "TYPE_OF_POPUP PLAYER_COIN_BALANCE_BEFORE_EVENT WHERE NEEDED_COINS_FOR_WHAT PLATFORM TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE"},
    {"SendAppEventPurchaseFunnelButtonClicked", [](M* m) { m->SendAppEventPurchaseFunnelButtonClicked(M::PurchaseTypeOfPopup::Vip, 1, 0.99f, 4); }, "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", false,
     "TYPE_OF_POPUP PLAYER_COIN_BALANCE_BEFORE_EVENT POSITION_IN_THE_LIST PRICE_IN_DOLLAR TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC WHERE NEEDED_COINS_FOR_WHAT PLATFORM PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE SESSION_TIME_IN_SECONDS"},
    {"SendAppEventPurchaseFunnelCanceled", [](M* m) { m->SendAppEventPurchaseFunnelCanceled(M::PurchaseTypeOfPopup::Vip, 1, 0.99f, 4); }, "PURCHASE_FUNNEL_CANCELED_M_1", false,
     "TYPE_OF_POPUP PLAYER_COIN_BALANCE_BEFORE_EVENT POSITION_IN_THE_LIST PRICE_IN_DOLLAR TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC WHERE NEEDED_COINS_FOR_WHAT PLATFORM PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE SESSION_TIME_IN_SECONDS"},
    {"SendAppEventPurchaseFunnelConfirmed", [](M* m) { m->SendAppEventPurchaseFunnelConfirmed(M::PurchaseTypeOfPopup::Vip, 10, 1, 0.99f, 4); }, "PURCHASE_FUNNEL_CONFIRMED_M_1", false,
     "TYPE_OF_POPUP PLAYER_COIN_BALANCE_BEFORE_EVENT POSITION_IN_THE_LIST PRICE_IN_DOLLAR TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC WHERE NEEDED_COINS_FOR_WHAT PLATFORM PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE SESSION_TIME_IN_SECONDS"},
    {"SendAppEventPurchaseFunnelConversionRate", [](M* m) { m->SendAppEventPurchaseFunnelConversionRate(M::PurchaseTypeOfPopup::Vip, M::PurchaseReachedStep::Purchased, 10, 1, 0.99f, 4); }, "PURCHASE_FUNNEL_CONVERSION_RATE_M_1", true,
     "PURCHASE_STEP_REACHED TYPE_OF_POPUP PLAYER_COIN_BALANCE_BEFORE_EVENT POSITION_IN_THE_LIST PRICE_IN_DOLLAR TIME_ELAPSED_SINCE_POPUP_OPENED PLATFORM PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_LEVEL_HIGHEST_PLAYABLE SESSION_TIME_IN_SECONDS WHERE NEEDED_COINS_FOR_WHAT"},
    {"SendAppEventAdWatchingFunnel", [](M* m) { m->SendAppEventAdWatchingFunnel(M::AdCompletedStepReached::Completed, 3, 0, 10, AdRewardType::Help, 1, M::AdAccessedBy::Coin_Store_Popup); }, "REWARD_AD_CONVERSION_RATE_M_7", true,
     "SHOWN_TO_WHOM PLAYER_COIN_BALANCE_BEFORE_EVENT TIME_ELAPSED_SINCE_POPUP_OPENED DID_PLAYER_EVER_WATCH_AD ACCESSED_BY AD_REWARD_TYPE AD_REWARD_TYPE_SPECIFIC AD_COMPLETED_STEP_REACHED" AD_SET},
    {"SendAppEventAdCompleted", [](M* m) { m->SendAppEventAdCompleted(0, 10, AdRewardType::OneCoin, 1, M::AdAccessedBy::Level_Result_Popup); }, "REWARD_AD_WATCHING_COMPLETED_M_7", false,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT SHOWN_TO_WHOM ACCESSED_BY DID_PLAYER_EVER_WATCH_AD AD_REWARD_TYPE AD_REWARD_TYPE_SPECIFIC" AD_SET},
    {"SendAppEventShowIntetstitialAD", [](M* m) { m->SendAppEventShowIntetstitialAD(M::AdAccessedBy::Level_Clear_Click_Next_Button); }, "INTERSTITIAL_AD_WATCHING_M", false,
     "ACCESSED_BY" AD_SET},
    {"SendAppEventDailyPlayerStatus", [](M* m) { m->SendAppEventDailyPlayerStatus(); }, "DAILY_PLAYER_STATUS_M_2", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT PLATFORM PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_AVERAGE_PRICE_PER_PURCHASE PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE PLAYER_DATE_OF_INSTALL DID_PLAYER_EVER_PAY PLAYER_ITEM_REMAINS_MAGICHAMMER PLAYER_ITEM_REMAINS_CANDYBOMB PLAYER_NUMBER_OF_GAME_FRIENDS PLAYER_DAYS_SINCE_LAST_SESSION_END PLAYER_RESOURCE_REMAINS_WATER PLAYER_RESOURCE_REMAINS_STARCANDY"},
    {"SendAppEventPlayerSessionStart", [](M* m) { m->SendAppEventPlayerSessionStart(5, M::SessionStartedAs::First_Launch); }, "PLAYER_SESSION_START_M", false,
     "IS_PUSH_ALLOWED PLAYER_HOURS_SINCE_LAST_SESSION_END SESSION_STARTED_AS PLAYER_TOTAL_ADS_COUNT ADS_LOYALTY PLATFORM OS_VERSION DEVICE_MODEL SCREEN_RESOLUTION PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_LEVEL_HIGHEST_PLAYABLE IS_FIRST_SESSION DID_PLAYER_EVER_PAY TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventPlayerADSource", [](M* m) { m->SendAppEventPlayerADSource(); }, "SEGMENT_UA_SOURCE_M", false,
     "IS_ORGANIC_PRESUMABLY AD_NETWORK AD_CAMPAIGN_NAME PLATFORM PLAYER_DATE_OF_INSTALL DID_PLAYER_EVER_PAY"},
    {"SendAppEventPushRemoteNoti", [](M* m) { m->SendAppEventPushRemoteNoti("p1", "t", "msg", {{"camp", "x"}}); }, "PUSH_NOTI_GLOBAL_OPENED_M", false,
     "PUSH_ID PUSH_TITLE PUSH_MESSAGE PUSH_JSON_PARAM_CAMP SESSION_STARTED_AS PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLATFORM PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_SESSION_END"},
    {"SendAppEventPushNoti", [](M* m) { m->SendAppEventPushNoti(107, "msg"); }, "PUSH_NOTI_LOCAL_OPENED_M", false,
     "PUSH_ID PUSH_MESSAGE PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLATFORM PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_SESSION_END"},
    {"SendAppEventMISCTryToQuitByBackButton", [](M* m) { m->SendAppEventMISCTryToQuitByBackButton(); }, "MISC_TRY_TO_QUIT_BY_BACK_BUTTON_M", false, QUIT_SET},
    {"SendAppEventMISCPlayerRespondToQuitPopup", [](M* m) { m->SendAppEventMISCPlayerRespondToQuitPopup("Quit"); }, "MISC_PLAYER_RESPOND_TO_QUIT_POPUP_M", true,
     "PLAYER_RESPONSE" QUIT_SET},
    {"SendAppEventVantrelCrossPromotionConversionRate", [](M* m) { m->SendAppEventVantrelCrossPromotionConversionRate(true, "Corsspromotion Icon"); }, "CROSS_PROMOTION_CONVERSION_RATE_M", true,
     "PLAYER_COIN_BALANCE_BEFORE_EVENT GAME_NAME ACCESSED_BY CROSSPROMOTION_STEP_REACHED DID_PLAYER_EVER_PAY SESSION_COUNT_PLAY PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_SESSION_END PLATFORM"},
    {"SendAppEventLifeEarned", [](M* m) { m->SendAppEventLifeEarned(1, ItemEarnedBy::Free_Replenish); }, "LIFE_EARNED_M", true,
     "EARNED_BY HOW_MANY_LIVES PLAYER_DAYS_SINCE_INSTALL SESSION_COUNT_PLAY TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLifeConsumed", [](M* m) { m->SendAppEventLifeConsumed(M::PlayerAction::Game_Over, 3); }, "LIFE_CONSUMED_M", true,
     "PLAYER_ACTION LEVEL_NUMBER TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_TOTAL_PURCHASE_COUNT"},
    {"SendAppEventLifePurchased", [](M* m) { m->SendAppEventLifePurchased(5, 10, 9, 3); }, "LIFE_PURCHASED_M", true,
     "HOW_MANY_LIVES PRICE_IN_COIN DID_CLEAR_LAST_PLAYED_LEVEL PLAYER_COIN_BALANCE_BEFORE_EVENT LEVEL_NUMBER_LAST_PLAYED PLAYER_LIFE_REMAINS PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLifeNoMoreLives", [](M* m) { m->SendAppEventLifeNoMoreLives(3); }, "LIFE_NO_MORE_LIVES_M", false,
     "COUNT_FAIL_STREAK PLAYER_TOTAL_SPENT_IN_DOLLAR PLAYER_TOTAL_PURCHASE_COUNT PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_PURCHASE PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER_LAST_PLAYED SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_CLEAR SESSION_COUNT_FAIL"},
    {"SendAppEventFirstTimeNoMoreLives", [](M* m) { m->SendAppEventFirstTimeNoMoreLives(3); }, "FIRST_TIME_NO_MORE_LIVES_M", true,
     "COUNT_FAIL_STREAK DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL PLAYER_DAYS_SINCE_LAST_LOGIN PLAYER_LEVEL_HIGHEST_PLAYABLE LEVEL_NUMBER_LAST_PLAYED IS_FIRST_SESSION SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_CLEAR SESSION_COUNT_FAIL"},
    {"SendAppEventLifeRequestToFriends", [](M* m) { m->SendAppEventLifeRequestToFriends(2, 5, 0, true); }, "LIFE_REQUEST_SENT_M", true,
     "ACCESSED_BY IS_ALL_OPTION_SELECTED DID_SELECTED_FRIENDS_MANUALY NUMBER_OF_FRIENDS_TO_SEND NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND PLAYER_DAYS_SINCE_INSTALL WHERE SESSION_COUNT_PLAY DID_PLAYER_EVER_PAY TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLifeSendSent", [](M* m) { m->SendAppEventLifeSendSent(2, 5, 1); }, "LIFE_SEND_SENT_M", true,
     "ACCESSED_BY IS_ALL_OPTION_SELECTED DID_SELECTED_FRIENDS_MANUALY NUMBER_OF_FRIENDS_TO_SEND NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND PLAYER_DAYS_SINCE_INSTALL DID_PLAYER_EVER_PAY TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventLoginWithFacebook", [](M* m) { m->SendAppEventLoginWithFacebook(); }, "LOGGED_IN_WITH_FACEBOOK_ACCOUNT_M", false,
     "LOGGED_IN_TYPE IS_FACEBOOK_ACCOUNT_NEW IS_PLAYER_ACCOUNT_NEW FROM_WHERE PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY"},
    {"SendAppEventGetPermissionFriendList", [](M* m) { m->SendAppEventGetPermissionFriendList(M::GetPermissionActionType::Impression); }, "", false,
     "ACTION_TYPE ACCESSED_BY PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY SESSION_TIME_IN_SECONDS"},
    {"SendAppEventGetPermissionPublish", [](M* m) { m->SendAppEventGetPermissionPublish(M::GetPermissionActionType::Response_Later); }, "FB_API_POPUP_POSTING_M", true,
     "ACTION_TYPE PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY SESSION_TIME_IN_SECONDS"},
    {"SendAppEventMISCWorldMapObjectClicked", [](M* m) { m->SendAppEventMISCWorldMapObjectClicked(2, "tree"); }, "MISC_WORLD_MAP_OBJECT_CLICKED_M", false,
     "EPISODE_NUMBER OBJECT_NUMBER SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_FAIL PLAYER_LIFE_REMAINS"},
    {"SendAppEventMISCUseIOSShortcutItemMenu", [](M* m) { m->SendAppEventMISCUseIOSShortcutItemMenu(2); }, "MISC_IOS_SHORTCUT_MENU_START_M", false,
     "SESSION_TIME_IN_SECONDS SESSION_COUNT_PLAY SESSION_COUNT_FAIL PLAYER_LIFE_REMAINS SHORT_CUT_MENU_NAME"},
    {"SendAppEventMISCExceptionRuvorusTreeTutorial", [](M* m) { m->SendAppEventMISCExceptionRuvorusTreeTutorial(); }, "MISC_TREE_TUTORIAL_PROBLEM_M", false,
     "PLAYER_DAYS_SINCE_INSTALL PLAYER_COIN_BALANCE_BEFORE_EVENT PLAYER_LEVEL_HIGHEST_PLAYABLE SESSION_COUNT_PLAY PLAYER_RESOURCE_REMAINS_WATER PLAYER_RESOURCE_REMAINS_STARCANDY"},
    {"SendAppEventMISCUpdatePopup", [](M* m) { m->SendAppEventMISCUpdatePopup(true); }, "MISC_UPDATE_POPUP_M", true,
     "IS_FORCED_UPDATE DID_PUSH_UPDATE_BUTTON TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLATFORM"},
    {"SendAppEventMISCUnexpectedRewardItem", [](M* m) { m->SendAppEventMISCUnexpectedRewardItem(19, ItemEarnedBy::Event_Reward); }, "MISC_UNEXPECTED_REWARD_M", false,
     "WHAT_FEATURE INDEX SPECIFIC_APP_VERSION PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLATFORM"},
    {"SendAppEventMISCOfflinePlayOccured", [](M* m) { m->SendAppEventMISCOfflinePlayOccured(3); }, "MISC_OFFLINE_PLAY_OCCURED_M", true,
     "HOW_MANY_PLAYS_OFFINE PLAYER_LEVEL_HIGHEST_PLAYABLE DID_PLAYER_EVER_PAY PLATFORM"},
    {"SendAppEventMISCUpdateSlideConversionRate", [](M* m) { m->SendAppEventMISCUpdateSlideConversionRate(false, "1.3.0"); }, "MISC_UPDATE_SLIDE_CONVERSION_RATE_M", true,
     "UPDATED_COMPLETED_STEP_REACHED VERSION_MOBILE_LATEST PLAYER_DAYS_SINCE_INSTALL PLAYER_LEVEL_HIGHEST_PLAYABLE PLATFORM DID_PLAYER_EVER_PAY"},
    {"SendAppEventRandomBoxResult", [](M* m) { m->SendAppEventRandomBoxResult(2); }, "RANDOMBOX_CONVERSION_M", true,
     "HOW_MANY_BOXES_OPENED DID_PLAYER_EVER_PAY PLATFORM SESSION_TIME_IN_MINUTES TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"},
    {"SendAppEventRandomBoxClosedByX", [](M* m) { m->SendAppEventRandomBoxClosedByX(); }, "RANDOMBOX_CLOSED_BY_X", false,
     "DID_PLAYER_EVER_PAY PLATFORM SESSION_TIME_IN_MINUTES TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LEVEL_HIGHEST_PLAYABLE"},
};
// clang-format on

}  // namespace

TEST_F(AppEventTest, EveryBuilderSendsItsNameValueAndExactKeys) {
    std::set<std::string> covered;
    for (const EventCase& c : kEvents) {
        // The loop runs the same expectations for each row, so a failure would not show which
        // builder it belongs to without this name.
        SCOPED_TRACE(c.builder);
        sink->events.clear();
        // Has to come before the call, as some rows set up the box inside their lambda. Resetting
        // it later would undo GameUnMatchedMoveBlockCount = 2, for example, and without that count
        // the builder sends nothing.
        M::m_TempBox() = AppEventTempBox();
        c.call(manager);
        // Stops the test on a wrong count, because the next line takes a reference to the last
        // event and an empty list has none.
        ASSERT_EQ(sink->events.size(), 1u);
        const AppEvent& e = sink->events.back();
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.valueToSum.has_value(), c.hasValue);
        EXPECT_EQ(e.hasParameters, c.keys != nullptr);
        // Compared as an ordered list, so a swapped or additional key fails just like a missing
        // one. In the row with null keys both sides are empty, and the check above is what tells a
        // missing map from an empty one.
        EXPECT_EQ(e.parameters.Keys(), Words(c.keys));
        covered.insert(c.builder);
    }
    // Every definition of the table is exercised here.
    for (const auto& d : AppEventTable::All()) {
        // Finds a definition that has no row, such as a newly added builder. To satisfy it, add a
        // row with the same builder name to kEvents.
        EXPECT_TRUE(covered.count(d.builder)) << d.builder;
    }
    // Covers the other direction: a row whose builder name is not in the table makes the set
    // larger than the table. Two rows for one builder count once, because covered is a set.
    EXPECT_EQ(covered.size(), AppEventTable::All().size());
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// Builders do more than send: here one adds 25 coins to the session total and the other stores the
// flag for the first failure. Both must happen even when the events themselves go nowhere.
TEST_F(AppEventTest, TheDefaultSinkDiscardsButSideEffectsStay) {
    AppEventSink::Install(nullptr);
    manager->SendAppEventCoinConsumed(25, 3, 50, 25, M::CoinCategory::Move, "Move+ Pack : 5 Moves", 6);
    manager->SendAppEventFirstTimeLevelFailed(3);
    // The fixture still holds the sink that was just replaced, so its empty list shows that
    // neither event reached it.
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(M::m_TempBox().TotalSpentCoin, 25);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLevelFail"), 1);
}

TEST_F(AppEventTest, EnumerationTextsFollowTheOneRule) {
    // The texts are derived from the enumerator names: __x__ turns into a colon with spaces around
    // it, __y__ into a spaced hyphen, __z_ into a space and a plus sign, and the other underscores
    // into spaces. Free__z_5_Moves thus reads Free +5 Moves. A name without underscores, such as
    // MonthSign, stays as it is, and NULL_ reads N/A. Renaming an enumerator therefore changes
    // what is reported.
    struct Case {
        std::string got, want;
    } cases[] = {
        {M::Text(M::PurchaseTypeOfPopup::Cohort_Sale_Popup__x__2nd_Purchase), "Cohort Sale Popup : 2nd Purchase"},
        {M::Text(M::LevelPlayType::Friend_Help__y__Normal), "Friend Help - Normal"},
        {M::Text(M::FreeMovePackPurchasedBy::Free__z_5_Moves_for_First_Time_Failure),
         "Free +5 Moves for First Time Failure"},
        {M::Text(M::LevelPlayType::NULL_), "N/A"},
        {M::Text(M::SessionStartedAs::First_Launch), "First Launch"},
        {M::Text(ItemEarnedBy::Timed_Replenish__x__While_Gone), "Timed Replenish : While Gone"},
        {M::Text(ItemEarnedBy::MonthSign), "MonthSign"},
        {M::Text(M::AdCompletedStepReached::Clicked_ADWatching_Button), "Clicked ADWatching Button"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The enumerator below ends in an underscore, and its text is completed with the level before
    // the current one: 12 - 1 = 11.
    PlayerDataManager::Instance()->CurrentLevelNo = 12;
    EXPECT_EQ(M::Text(M::FacebookLoginFromWhere::Auto_Popup__x__Cleared_Level_), "Auto Popup : Cleared Level 11");
}

TEST_F(AppEventTest, LocalNotificationPushIds) {
    // The samples sit at the edges of the index ranges. Index 1 gives day 00 and 4 gives day 03,
    // one less than the index, while 107 and 128 give days 07 and 28, the index minus 100. Indexes
    // that belong to no notification, here 5, 129, 150 and 500, give an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, "RETENTION_D00"}, {4, "RETENTION_D03"},          {5, ""},
        {6, "LIFE_RESTORED_1"}, {7, "LIFE_LEFT_INBOX"},      {8, "LIFE_RESTORED_FULL"},
        {107, "RETENTION_D07"}, {128, "RETENTION_D28"},      {129, ""},
        {150, ""},              {250, "ENGAGEMENT_LUNCH_TIME"}, {300, "ENGAGEMENT_DINNER_TIME"},
        {499, "ENGAGEMENT_BED_TIME"}, {500, ""},
    };
    for (const auto& [index, id] : cases) EXPECT_EQ(M::GetLocalNotiPushID(index), id) << index;
}

TEST_F(AppEventTest, LevelFailedValueAndMarkers) {
    struct Case {
        int total;
        std::vector<int> left;
        // Both markers have three states but use the sign differently. For quit, 0 is NO, -1 is
        // YES and 1 is YES-retry; for the tutorial, 0 is N/A, 1 is YES and -1 is NO.
        int quit, tutorial;
        // The share of the objective that was collected: with 12 in total and 1 + 2 left, it is
        // (12 - 3) / 12 = 0.75, and with nothing left it is 1. A total of 0 cannot be divided by
        // and gives 100, whatever is left.
        float value;
        const char *didQuit, *area;
    } cases[] = {
        {0, {3}, 0, 0, 100.0f, "NO", "N/A"},
        {12, {1, 2}, -1, 1, 0.75f, "YES", "YES"},
        {12, {}, 1, -1, 1.0f, "YES-retry", "NO"},
    };
    for (const auto& c : cases) {
        sink->events.clear();
        // Taken by reference, so the writes below reach the static box that the builder reads. A
        // copy would leave the builder with the old values.
        auto& box = M::m_TempBox();
        box.totalCollectCount = c.total;
        box.didPlayerQuit = c.quit;
        box.didAreaTutorialPlay = c.tutorial;
        manager->SendAppEventLevelFail(3, 1, 100, 0, c.left);
        const AppEvent& e = Only();
        EXPECT_FLOAT_EQ(*e.valueToSum, c.value);
        // The list goes out as a single number: {1, 2} is sent as 3, and the empty list as 0.
        EXPECT_EQ(Int(e, "LEVEL_OBJECTIVE_LEFT"), std::accumulate(c.left.begin(), c.left.end(), 0));
        EXPECT_EQ(Str(e, "DID_PLAYER_QUIT"), c.didQuit);
        EXPECT_EQ(Str(e, "AREA_TUTORIAL"), c.area);
    }
}

TEST_F(AppEventTest, ClearedLevelNamesTheFirstFiveBoostersAndHighScoreNeedsABest) {
    auto& box = M::m_TempBox();
    // Seven uses with Hammer twice. The count covers all seven, but there are just five named
    // slots, so the second Hammer and Move5 are counted without being named, and the fifth slot
    // holds VBomb.
    box.listUsedBoosterOrder = {B::Hammer, B::CandyPack, B::Shuffle, B::HBomb, B::VBomb, B::Hammer, B::Move5};
    manager->SendAppEventLevelClear(3, 2, 900, 4);
    const AppEvent& e = Only();
    EXPECT_EQ(Int(e, "NUMBER_OF_ITEMS_USED"), 7);
    EXPECT_EQ(Str(e, "ITEM_TYPE_USED_1"), "Magic Hammer");
    EXPECT_EQ(Str(e, "ITEM_TYPE_USED_5"), "V Bomb");
    // Ends the life of the event that e refers to, so e must not be read from here on; the later
    // checks call Only again.
    sink->events.clear();
    box.listUsedBoosterOrder.clear();
    manager->SendAppEventLevelClearScore(3, 2, 900, 4);
    // A slot without a booster is sent as NONE, and the key stays in the event.
    EXPECT_EQ(Str(Only(), "ITEM_TYPE_USED_3"), "NONE");
    // No best score is known yet, so there is nothing to compare 900 with and the answer is N/A
    // rather than YES. With a best of 800 set below, the same score counts as a high score.
    EXPECT_EQ(Str(Only(), "IS_HIGH_SCORE"), "N/A");
    sink->events.clear();
    box.prevGameBestScore = 800;
    manager->SendAppEventLevelClearScore(3, 2, 900, 4);
    EXPECT_EQ(Str(Only(), "IS_HIGH_SCORE"), "YES");
}

TEST_F(AppEventTest, TimeSpentSpansRestartAtEveryCall) {
    // Spans of 599.9 s, 600 s and a clock set back.
    const std::pair<double, bool> spans[] = {{599.9, true}, {600.0, false}, {-30.0, false}, {12.0, true}};
    // Each row moves the clock on from the previous call, so its seconds are exactly the span that
    // is measured. 599.9 is sent and 600 is not, which puts the limit just below ten minutes; a
    // negative span is dropped as well.
    for (const auto& [seconds, sent] : spans) {
        sink->events.clear();
        engine::DateTime::OffsetClock(seconds);
        manager->SendAppEventTimeSpent(SceneType::Lobby, -1);
        ASSERT_EQ(sink->events.size(), sent ? 1u : 0u) << seconds;
        if (sent) {
            // The fraction is cut off, not rounded: 599.9 is sent as 599.
            EXPECT_EQ(Int(Only(), "TIME_SPENT_IN_SECOND"), static_cast<int>(seconds));
        }
        // The start moves to the present even when nothing was sent. If it stayed put after the
        // span of 600, the next row would measure 600 - 30 = 570 seconds and send an event that
        // does not belong there.
        EXPECT_EQ(M::m_TempBox().dateTimeSpendStart, engine::DateTime::Now());
    }
}

TEST_F(AppEventTest, ItemUsedCountsAndRemembersTheItem) {
    manager->SendAppEventInGameItemUsed(3, 40, 2, B::Hammer, 20, 9, kLeft);
    manager->SendAppEventInGameItemUsed(3, 40, 1, B::VBomb, 20, 8, kLeft);
    ASSERT_EQ(sink->events.size(), 2u);
    // Both values describe the state before the use that is being reported. The first event
    // therefore has no previous item and a count of 0, and the second names the hammer and a count
    // of 1. Updating the box before building the event would shift them by one.
    EXPECT_EQ(Str(sink->events[0], "ITEM_TYPE_USED_RIGHT_BEFORE"), "NONE");
    EXPECT_EQ(Int(sink->events[0], "NUMBER_OF_ITEMS_ALREADY_USED"), 0);
    // This key uses the short text Hammer, while ITEM_TYPE_USED_1 calls the same booster Magic
    // Hammer, so the two keys cannot be matched by text.
    EXPECT_EQ(Str(sink->events[1], "ITEM_TYPE_USED_RIGHT_BEFORE"), "Hammer");
    EXPECT_EQ(Int(sink->events[1], "NUMBER_OF_ITEMS_ALREADY_USED"), 1);
    EXPECT_EQ(M::m_TempBox().TotalSpendInGameItemsCount, 2);
    // The remembered booster is the one from the latest call, ready to be reported as the previous
    // item by the next use.
    EXPECT_EQ(M::m_TempBox().itemTypeUsedRightBefore, B::VBomb);
    // A level start resets the level counters but not the session's.
    M::m_TempBox().InitGamePlay();
    EXPECT_EQ(M::m_TempBox().NumOfItemsAlreadyUsedInLevel, 0);
    EXPECT_EQ(M::m_TempBox().itemTypeUsedRightBefore, B::NONE);
    EXPECT_EQ(M::m_TempBox().TotalSpendInGameItemsCount, 2);
}

TEST_F(AppEventTest, BuildersThatBuildNothingInTheirCases) {
    // The same builders do send an event in kEvents, where the box is filled first or the argument
    // fits, for example shortcut 2 instead of 4. Here they return without one, so callers do not
    // have to check beforehand.
    manager->SendAppEventPopupLevelCleared();                                       // no close action yet
    manager->SendAppEventMISCUnMatchedMove(GameFailResultReason::Other, 3);         // no unmatched move
    manager->SendAppEventMISCUseIOSShortcutItemMenu(4);                              // no such shortcut
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(AppEventTest, FirstFailureFlagsAndTheStreakSurviveARestart) {
    // Sending these two events also sets the flags that mark them as done. The flags are stored,
    // so that a first time stays a first time after the game is started again.
    manager->SendAppEventFirstTimeLevelFailed(3);
    manager->SendAppEventFirstTimeNoMoreLives(3);
    M::m_TempBox().RecordLevelResult(false);
    M::m_TempBox().RecordLevelResult(false);
    // The session count and the streak are both 2 at this point. The streak is the one looked up
    // again after the restart, as it is kept in the preferences.
    EXPECT_EQ(M::m_TempBox().sessionGameFailCount, 2);
    Restart();
    // Replaced as well, so that the values checked below can come from storage alone and not from
    // what this test wrote into the box before.
    M::m_TempBox() = AppEventTempBox();
    M::Instance();
    Frame();
    EXPECT_TRUE(M::m_TempBox().IsFirstLevelFail);
    EXPECT_TRUE(M::m_TempBox().IsFirstLifeZero);
    EXPECT_EQ(M::m_TempBox().countFailStreak, 2);
    // A cleared level ends the streak at once, in the store too. It also sets
    // didClearLastPlayedLevel to 1.
    M::m_TempBox().RecordLevelResult(true);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CountFailStreak", -1), 0);
    EXPECT_EQ(M::m_TempBox().didClearLastPlayedLevel, 1);
}

TEST_F(AppEventTest, RewardedAdTexts) {
    struct Case {
        AdRewardType type;
        int count;
        // The specific text is not simply the kind plus the count. Coin with 9 reads Coin +9, but
        // Star reads Star +1, Cookie +10 although the count is 3, and Package has an empty text.
        // The space at the end of the ViralTime text belongs to the value and counts in the
        // comparison.
        const char *kind, *specific;
        // Whether SHOWN_TO_WHOM is part of the event at all. Among these types it is sent for
        // OneCoin and Package and left out for the others.
        bool shown;
    } cases[] = {
        {AdRewardType::Coin, 9, "Coin", "Coin +9", false},
        {AdRewardType::MessageLife, 2, "Life", "Life +2", false},
        {AdRewardType::ViralTime, 1, "Time", "Time -10:00 ", false},
        {AdRewardType::OneCoin, 1, "OneCoinRetry", "OneCoinRetry", true},
        {AdRewardType::Package, 1, "Etc", "", true},
        {AdRewardType::Star, 3, "Star, Cookie", "Star +1, Cookie +10", false},
    };
    for (const auto& c : cases) {
        sink->events.clear();
        manager->SendAppEventAdCompleted(0, 10, c.type, c.count, M::AdAccessedBy::Coin_Store_Popup);
        const AppEvent& e = Only();
        EXPECT_EQ(Str(e, "AD_REWARD_TYPE"), c.kind);
        EXPECT_EQ(Str(e, "AD_REWARD_TYPE_SPECIFIC"), c.specific);
        EXPECT_EQ(e.parameters.Has("SHOWN_TO_WHOM"), c.shown);
        // Stays NO through the whole loop: sending the completed event does not itself record that
        // the player has watched an ad.
        EXPECT_EQ(Str(e, "DID_PLAYER_EVER_WATCH_AD"), "NO");
    }
}

TEST_F(AppEventTest, AdsLoyalty) {
    // Two inputs and the expected result, in whole numbers. If the second is larger it is divided
    // by the first, 25 / 10 = 2; if it is smaller the division is turned round and negated, 10 / 3
    // giving -3. A first value of 0 gives 0 and a second of 0 gives -1000, so neither is used as a
    // divisor. With -1 and 5 the result is 5 / -1 = -5.
    const int cases[][3] = {{0, 7, 0}, {10, 25, 2}, {10, 3, -3}, {10, 0, -1000}, {-1, 5, -5}};
    for (const auto& c : cases) EXPECT_EQ(M::AdsLoyalty(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// The launch decides its session start from the stored session times (the session minutes
// stay at their default of 10); the ad-source event follows whatever was decided.
TEST_F(AppEventTest, LaunchSessionStartFromTheStoredSessionTimes) {
    struct Case {
        const char* name;
        // A first install sends its session start without regard to the stored times: the first
        // row has a start and an end that are both less than ten minutes old and still expects an
        // event.
        bool firstInstall;
        // Minutes before the present. A negative number is a time in the future, and an empty one
        // means that the key is not stored at all.
        std::optional<double> startMinutesAgo, endMinutesAgo;
        const char* endText;  // stored as it stands when set
        // Besides real hours this can be a marker: -1 for a first install, -100 when no time is
        // stored, and -101 for an end three minutes in the future. An end half a minute ahead is
        // treated as just now and sends no session start.
        std::optional<int> hours;  // none: no session start
        const char* as;
    } cases[] = {
        {"first install", true, 5.0, 3.0, nullptr, -1, "First Launch"},
        {"no stored times", false, std::nullopt, std::nullopt, nullptr, -100, "Relaunched"},
        {"start too recent", false, 9.9, std::nullopt, nullptr, std::nullopt, nullptr},
        {"start at the limit", false, 10.0, std::nullopt, nullptr, 0, "Relaunched"},
        {"start hours ago", false, 185.0, std::nullopt, nullptr, 3, "Relaunched"},
        {"end in the future", false, 500.0, -3.0, nullptr, -101, "Relaunched"},
        {"end a moment ahead", false, 500.0, -0.5, nullptr, std::nullopt, nullptr},
        {"end too recent", false, 500.0, 5.0, nullptr, std::nullopt, nullptr},
        {"end a day ago", false, 5.0, 1500.0, nullptr, 25, "Relaunched"},
        {"unreadable end", false, 125.0, std::nullopt, "yesterday-ish", 2, "Relaunched"},
    };
    // The stored end takes precedence over the start: with a start 5 minutes ago and an end 1500
    // minutes ago, the event goes out with 1500 / 60 = 25 hours. Without a readable end the start
    // is used, 125 minutes giving 2 hours. Exactly 10 minutes are enough, 9.9 are not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the player data is shared by the whole loop and would
        // otherwise keep the value of the first row.
        PlayerDataManager::Instance()->IsFirstAppInstall = c.firstInstall;
        // Writes the time with DateText, the form in which the session times are expected in the
        // store.
        auto text = [](double minutesAgo) {
            return PlayerDataManager::DateText(engine::DateTime::Now().AddSeconds(-minutesAgo * 60));
        };
        // A row stores just the times it has, so the ones left by the row before have to go first,
        // or a missing time would not be missing.
        engine::PlayerPrefs::DeleteKey("SessionStartDateTime");
        engine::PlayerPrefs::DeleteKey("SessionEndDateTime");
        if (c.startMinutesAgo) engine::PlayerPrefs::SetString("SessionStartDateTime", text(*c.startMinutesAgo));
        if (c.endMinutesAgo) engine::PlayerPrefs::SetString("SessionEndDateTime", text(*c.endMinutesAgo));
        // Comes after the computed end time, so this text would win if a row ever had both.
        if (c.endText) engine::PlayerPrefs::SetString("SessionEndDateTime", c.endText);
        sink->events.clear();
        manager->SendLaunchSessionStart();
        std::vector<std::string> names;
        for (const auto& e : sink->events) names.push_back(e.name);
        // Suppressing the session start does not suppress the ad source event, so exactly one name
        // is left. The remaining checks read the session start and are skipped.
        if (!c.hours) {
            EXPECT_EQ(names, (std::vector<std::string>{"SEGMENT_UA_SOURCE_M"}));
            continue;
        }
        // Fixes the order as well as the names. It is an assertion because the lines below take
        // the first event to be the session start.
        ASSERT_EQ(names, (std::vector<std::string>{"PLAYER_SESSION_START_M", "SEGMENT_UA_SOURCE_M"}));
        EXPECT_EQ(Int(sink->events[0], "PLAYER_HOURS_SINCE_LAST_SESSION_END"), *c.hours);
        EXPECT_EQ(Str(sink->events[0], "SESSION_STARTED_AS"), c.as);
    }
}
