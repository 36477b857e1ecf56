/*
 * Builds the game's analytics events and hands them to the current sink. A builder gathers its own
 * values in an EventArgs and calls Emit with its function name; Emit looks up the definition under
 * that name, fills the listed keys in order and passes the result to SendAppEvent. Renaming a
 * builder therefore means renaming its table entry too. Builders share the temp box, which carries
 * counters, previous results and funnel stamps between calls, so game code must fill it before the
 * event that reads it, and some builders update it themselves.
 */
#include "monetization/AppEventManager.h"

#include <cmath>
#include <set>

#include "board/GameMain.h"
#include "core/Format.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventTable.h"
#include "monetization/ServicePopups.h"
#include "monetization/XQ_main.h"

using engine::DateTime;
using CP = AppEventCommonParameters;

// The box is built on the first call and lives until the program ends. Callers get a reference to
// the one instance, so a change made by one builder is seen by the next.
AppEventTempBox& AppEventManager::m_TempBox() {
    static AppEventTempBox box;
    return box;
}

// Notes the login moment in whole Unix seconds and loads the stored flags into the temp box. Run
// it before code that consults those flags, since the first-time builders below only write them.
void AppEventManager::Start() {
    startTimeAfterLogin = static_cast<int>(DateTime::UnixSeconds());
    m_TempBox().LoadPersistentFlags();
}

// ---- texts ------------------------------------------------------------------------------

std::string AppEventManager::GetLogTypeString(const std::string& enumString) {
    // Only the whole text NULL becomes N/A. The enumeration spells that member NULL_, and NthName
    // has already dropped the underscore by the time the name arrives here.
    if (enumString == "NULL") return "N/A";
    std::string s = enumString;
    // Underscores must become blanks first, because the patterns below look for a letter between
    // two blanks.
    for (char& c : s)
        if (c == '_') c = ' ';
    // The search resumes behind the inserted text, so a replacement is never scanned again and the
    // loop ends even if the new text contained the old one.
    auto replaceAll = [&s](const std::string& from, const std::string& to) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    };
    // A lone x, y or z between blanks stands for a sign that a member name cannot hold.
    // Timed_Replenish__x__While_Gone first becomes "Timed Replenish  x  While Gone"; one blank on
    // each side goes with the x, which leaves "Timed Replenish : While Gone".
    replaceAll(" x ", ":");
    replaceAll(" y ", "-");
    replaceAll(" z ", "+");
    return s;
}

// The one member that ends in an underscore gets a number added, and that underscore has become
// the blank before it. With CurrentLevelNo at 21 the text is "Auto Popup : Cleared Level 20", the
// level before the current one.
std::string AppEventManager::Text(FacebookLoginFromWhere value) {
    std::string s = GetLogTypeString(MemberName(value));
    if (value == FacebookLoginFromWhere::Auto_Popup__x__Cleared_Level_)
        s += std::to_string(PlayerDataManager::Instance()->CurrentLevelNo - 1);
    return s;
}

// Returns the raw name, underscores included; Text turns it into the readable form. The name is
// found by position, so the list must keep the numeric order of ItemEarnedBy: a name inserted in
// the middle shifts the ones behind it. A value past the end gives an empty string.
std::string AppEventManager::ItemEarnedByMemberName(ItemEarnedBy value) {
    static constexpr const char* names =
        "Initial_Coin_for_New_Player, Timed_Replenish__x__While_Gone, Timed_Replenish__x__While_Playing, "
        "Free_Replenish__x__First_Time_No_More_Lives, Free_Lives_for_New_Player, Free_Replenish, "
        "Initial_Water_for_New_Player, Initial_Items_When_Unlocked, Initial_Star_Candy_for_New_Player, "
        "Level_Clear_Reward, Viral_Alien, Daily_Bonus_Level_Reward, Purchased_with_Real_Money, Purchased_with_Coins, "
        "Bonus_Level_Reward, Daily_Bonus, Daily_Bonus_Double_Watch_AD, Event_Reward, CS_Reward, Fanpange_Reward, "
        "Welcome_Back_Bonus, Become_a_Hero_Reward, Facebook_Login_Reward, Daily_Spin_Bonus, AD_Watching_Reward, "
        "Package_Product, Fast_Level_Achievement_Reward, Friends_Help, Hard_Level_Reward, "
        "Metagame__x__Tree_Reward, Rating_Reward, OneCoin, Step_Spin_Bonus, Reward_Life_Message, Guest_Bonus, "
        "Random_Box, League, Second_Level_Clear_Reward, Quest_Reward, Quest_All_Clear_Reward, Step_Spin_Tutorial, "
        "Other_Reward, Redpacket_Sign, Tapjoy, TapResearch, Vip, GuaGuaKa, FlyResBox, MonthSign";
    return std::string(appevent_detail::NthName(names, static_cast<int>(value)));
}

std::string AppEventManager::Text(ItemEarnedBy value) { return GetLogTypeString(ItemEarnedByMemberName(value)); }

// Maps a local notification index to its push id. The ranges leave gaps, such as 5, 9 to 103 and
// 129 to 199, and an index in a gap gives an empty string.
std::string AppEventManager::GetLocalNotiPushID(int index) {
    // Days 0 to 3 sit at indexes 1 to 4, while later days sit at 100 plus the day. Index 1 is thus
    // day 0, index 4 is day 3 and index 104 carries on with day 4, up to day 28 at index 128.
    if (index >= 1 && index <= 4) return Format("RETENTION_D{0:D2}", index - 1);
    if (index == 6) return "LIFE_RESTORED_1";
    if (index == 7) return "LIFE_LEFT_INBOX";
    if (index == 8) return "LIFE_RESTORED_FULL";
    if (index >= 104 && index <= 128) return Format("RETENTION_D{0:D2}", index - 100);
    if (index >= 200 && index <= 299) return "ENGAGEMENT_LUNCH_TIME";
    if (index >= 300 && index <= 399) return "ENGAGEMENT_DINNER_TIME";
    if (index >= 400 && index <= 499) return "ENGAGEMENT_BED_TIME";
    return "";
}

// Seconds since dateTimeGameStart, rounded to the nearest whole second: 89.5 gives 90. If the
// clock was set back during the level the difference is negative, and 0 is reported instead.
int AppEventManager::PlayTimeInSeconds() {
    const double s = (DateTime::Now() - m_TempBox().dateTimeGameStart).TotalSeconds();
    const long long whole = std::llround(s);
    return whole < 0 ? 0 : static_cast<int>(whole);
}

// Takes days since install and ads watched, and folds two ratios into one signed number. More ads
// than days gives ads per day as a positive value: 10 days and 35 ads give 3. Otherwise it is days
// per ad, negated: 10 days and 3 ads give -3, and equal counts give -1. Both divisions drop the
// fraction.
int AppEventManager::AdsLoyalty(int d, int a) {
    // Both zero checks must precede the divisions, since either argument can be the divisor. The
    // day check comes first, so the install day reads 0 even when no ad was watched; -1000 marks a
    // player with days but no ads.
    if (d == 0) return 0;
    if (a == 0) return -1000;
    if (a > d) return a / d;
    return -(d / a);
}

// ---- the sender and the table-driven assembly -------------------------------------------

void AppEventManager::SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum,
                                   const AppEventParams* parameters) {
    // A null parameters pointer is recorded in hasParameters, so the sink can tell an event
    // without parameters from one whose parameter set happens to be empty.
    AppEvent event;
    event.name = appEventName;
    event.valueToSum = valueToSum;
    event.hasParameters = parameters != nullptr;
    if (parameters) event.parameters = *parameters;
    AppEventSink::Current().Send(event);
}

namespace {

// What one builder supplies: its event keys, the common keys it overrides, the optional
// keys it asks for and the level the level-bound keys read.
struct EventArgs {
    // The default of -1 is for events not tied to a level. It is handed on unchanged if the
    // definition lists a level-bound key that the builder did not set.
    explicit EventArgs(int level = -1) : gid(level) {}
    // Stores a value under an event key and returns the object for chaining. A key missing from
    // the event's definition is dropped by Emit without a message, so a new key needs a table
    // entry as well.
    EventArgs& Set(const std::string& key, AppEventValue value) {
        values.Set(key, std::move(value));
        return *this;
    }
    // Asks for an optional common key without giving a value; Emit then reads the value itself. It
    // makes a difference only for keys the definition marks with a question mark.
    EventArgs& Enable(const std::string& key) {
        enabled.insert(key);
        return *this;
    }
    int gid;
    AppEventParams values;
    std::set<std::string> enabled;
};

// Turns a builder's arguments into an event by walking the definition's keys. For each plain key
// the builder's own value comes first, then the common parameter of that name, then the
// level-bound one. An unknown builder name is logged and nothing is sent.
void Emit(std::string_view builder, const EventArgs& a, std::optional<float> value = std::nullopt) {
    const AppEventDefinition* def = AppEventTable::Find(builder);
    if (!def) {
        engine::Log::Error("AppEventManager: no event definition for " + std::string(builder));
        return;
    }
    // Without parameters the builder's values are ignored altogether. Here as at the end, the
    // number to sum goes out only if the definition has hasValue set, so a builder may pass one
    // regardless.
    if (!def->hasParameters) {
        AppEventManager::SendAppEvent(def->name, def->hasValue ? value : std::nullopt, nullptr);
        return;
    }
    AppEventParams params;
    for (const std::string& entry : def->keys) {
        // A leading question mark makes a key optional and is cut off before the lookup. At least
        // one character must follow it, because back() below needs a non-empty key.
        const bool optional = entry[0] == '?';
        const std::string key = optional ? entry.substr(1) : entry;
        // A trailing star copies the builder's values whose key starts with the text before it. An
        // entry PUSH_JSON_PARAM_* would take the keys SendAppEventPushRemoteNoti makes from its
        // dictionary. No match adds nothing and logs nothing.
        if (key.back() == '*') {
            const std::string prefix = key.substr(0, key.size() - 1);
            for (const auto& [k, v] : a.values.entries())
                if (k.rfind(prefix, 0) == 0) params.Set(k, v);
            continue;
        }
        // The builder's value must be tried before the common one. That lets a caller report the
        // coin balance from before a purchase, although the player's coins may have changed by the
        // time the event is built.
        if (const AppEventValue* v = a.values.Find(key)) {
            params.Set(key, *v);
            continue;
        }
        // An optional key with no value from the builder is left out unless Enable named it. This
        // check has to come before the common lookup, which would otherwise fill the key in.
        if (optional && !a.enabled.count(key)) continue;
        // The two enumerations are searched in turn, and only the second kind needs the level. A
        // required key found in neither is logged and left out, but the event is still sent with
        // its other keys.
        if (auto p = AppEventCommonParam::FindParam(key))
            CP::SetParam(params, *p);
        else if (auto g = AppEventCommonParam::FindParamIncGID(key))
            CP::SetParamIncGID(params, *g, a.gid);
        else if (!optional)
            engine::Log::Error("AppEventManager: " + std::string(builder) + " gave no value for " + key);
    }
    AppEventManager::SendAppEvent(def->name, def->hasValue ? value : std::nullopt, &params);
}

// Adds up the remaining count of each level target into one figure; an empty list gives 0.
int Sum(const std::vector<int>& counts) {
    int s = 0;
    for (int c : counts) s += c;
    return s;
}

int CurrentCoins() { return PlayerDataManager::Instance()->Coin(); }

std::string BoosterName(BoosterType t) { return CP::GetBoosterName(t); }

// Takes a position counted from 0 in the order the boosters were used, and gives NONE past the end
// of the list.
std::string UsedBoosterName(size_t n) {
    const auto& list = AppEventManager::m_TempBox().listUsedBoosterOrder;
    return n < list.size() ? BoosterName(list[n]) : "NONE";
}

// Here 0 means not applicable, 1 yes and other values no. YesNoNa below reads 0 as no and other
// values as not applicable, so the two must not be swapped.
std::string AreaTutorial() {
    const int v = AppEventManager::m_TempBox().didAreaTutorialPlay;
    return v == 0 ? "N/A" : v == 1 ? "YES" : "NO";
}

// Reports the full number of boosters used but names only the first five. With seven used, the
// count is 7 and the last two go unnamed; with two used, ITEM_TYPE_USED_3 to ITEM_TYPE_USED_5 read
// NONE.
void SetUsedBoosters(EventArgs& a) {
    const auto& box = AppEventManager::m_TempBox();
    a.Set("NUMBER_OF_ITEMS_USED", static_cast<int>(box.listUsedBoosterOrder.size()));
    for (size_t n = 0; n < 5; ++n) a.Set("ITEM_TYPE_USED_" + std::to_string(n + 1), UsedBoosterName(n));
}

std::string YesNo(bool v) { return CP::GetYesOrNo(v); }

// For three-state flags: 0 is NO, 1 is YES, and any other value, such as the -1 some callers use,
// is N/A.
std::string YesNoNa(int v) { return v == 0 ? "NO" : v == 1 ? "YES" : "N/A"; }

// "AD_REWARD_TYPE", "AD_REWARD_TYPE_SPECIFIC" and, for three kinds, "SHOWN_TO_WHOM".
void SetAdReward(EventArgs& a, AdRewardType type, int count) {
    // These defaults stay for a kind without a case below. Package is one, so it is sent as Etc
    // with an empty specific text.
    std::string kind = "Etc", specific;
    const std::string n = std::to_string(count);
    switch (type) {
        // The count appears only in the texts for lives, keys and coins: Life with a count of 2
        // gives "Life +2". The other cases use fixed wording and ignore the count, so a changed
        // reward amount there needs a changed text.
        case AdRewardType::Life:
        case AdRewardType::MessageLife: kind = "Life", specific = "Life +" + n; break;
        case AdRewardType::BonusLevelKey: kind = "BounsKey", specific = "BounsKey +" + n; break;
        case AdRewardType::Coin: kind = "Coin", specific = "Coin +" + n; break;
        case AdRewardType::ViralTime: kind = "Time", specific = "Time -10:00 "; break;
        case AdRewardType::OneCoin: kind = specific = "OneCoinRetry"; break;
        case AdRewardType::Help: kind = specific = "None"; break;
        case AdRewardType::Star: kind = "Star, Cookie", specific = "Star +1, Cookie +10"; break;
        case AdRewardType::SpecificTime: kind = "Time", specific = "Time +5:00:00"; break;
        default: break;
    }
    a.Set("AD_REWARD_TYPE", kind).Set("AD_REWARD_TYPE_SPECIFIC", specific);
    // For the remaining kinds SHOWN_TO_WHOM is not set, so a definition that uses this key for
    // them should mark it optional; Emit logs a required key it cannot fill.
    if (type == AdRewardType::Package || type == AdRewardType::OneCoin || type == AdRewardType::Help)
        a.Set("SHOWN_TO_WHOM", std::string("ETC"));
    // The flag is only read here, and a player without a stored flag reads NO. Whether an event
    // counts the ad just watched depends on whether the flag was written before the call.
    a.Set("DID_PLAYER_EVER_WATCH_AD", YesNo(engine::EncryptedPrefs::GetBool("DID_PLAYER_EVER_WATCH_AD", false)));
}

}  // namespace

// ---- level play -------------------------------------------------------------------------

void AppEventManager::SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount,
                                             int prevStar, int prevHighScore) {
    EventArgs a(gid);
    // The earlier results come from the caller rather than the temp box, while the coin balance is
    // read at the moment of the call.
    a.Set("PREVIOUSLY_PLAYED_COUNT", prevPlayCount)
        .Set("PREVIOUSLY_CLEARED_COUNT", prevClearCount)
        .Set("PREVIOUSLY_FAIL_COUNT", prevFailCount)
        .Set("PREVIOUS_RECORD_NUMBER_OF_STARS", prevStar)
        .Set("PREVIOUS_RECORD_HIGH_SCORE", prevHighScore)
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", CurrentCoins());
    Emit(__func__, a);
}

void AppEventManager::SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount) {
    // The previous counts and stars come from the temp box, so they must be put there before the
    // new result replaces them in the player's record. The star count is also the number to sum.
    const auto& box = m_TempBox();
    EventArgs a(gid);
    a.Set("GAME_RESULT_NUMBER_OF_STARS", getStarCount)
        .Set("GAME_RESULT_SCORE", getScore)
        .Set("NUMBER_OF_MOVES_LEFT", remainMoveCount)
        .Set("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount)
        .Set("PREVIOUSLY_FAIL_COUNT", box.prevGameFailCount)
        .Set("PREVIOUS_RECORD_NUMBER_OF_STARS", box.prevGameStar)
        .Set("PLAYTIME_IN_SECONDS", PlayTimeInSeconds());
    SetUsedBoosters(a);
    a.Set("AREA_TUTORIAL", AreaTutorial());
    Emit(__func__, a, static_cast<float>(getStarCount));
}

void AppEventManager::SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount) {
    const auto& box = m_TempBox();
    EventArgs a(gid);
    // A best score of 0 counts as no earlier record and gives N/A for IS_HIGH_SCORE. Otherwise the
    // new score has to be strictly higher: against a best of 5000, a score of 5000 gives NO and
    // 5001 gives YES. Unlike the clear event above, this one sums the score.
    a.Set("GAME_RESULT_NUMBER_OF_STARS", getStarCount)
        .Set("GAME_RESULT_SCORE", getScore)
        .Set("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount)
        .Set("PREVIOUSLY_FAIL_COUNT", box.prevGameFailCount)
        .Set("PREVIOUS_RECORD_NUMBER_OF_STARS", box.prevGameStar)
        .Set("IS_HIGH_SCORE", box.prevGameBestScore == 0 ? std::string("N/A") : YesNo(box.prevGameBestScore < getScore))
        .Set("NUMBER_OF_MOVES_LEFT", remainMoveCount);
    SetUsedBoosters(a);
    Emit(__func__, a, static_cast<float>(getScore));
}

void AppEventManager::SendAppEventLevelFail(int gid, int /*getStarCount*/, int getScore, int remainMoveCount,
                                            const std::vector<int>& countOfEachTargetRemainCount) {
    const auto& box = m_TempBox();
    const int left = Sum(countOfEachTargetRemainCount);
    EventArgs a(gid);
    // For didPlayerQuit, -1 is a plain quit, 0 means the level was played to its end, and any
    // other value is a quit in order to retry.
    a.Set("LEVEL_OBJECTIVE_LEFT", left)
        .Set("NUMBER_OF_ITEMS_USED", static_cast<int>(box.listUsedBoosterOrder.size()))
        .Set("GAME_RESULT_SCORE", getScore)
        .Set("PLAYTIME_IN_SECONDS", PlayTimeInSeconds())
        .Set("NUMBER_OF_MOVES_LEFT", remainMoveCount)
        .Set("DID_PLAYER_QUIT", std::string(box.didPlayerQuit == -1  ? "YES"
                                            : box.didPlayerQuit == 0 ? "NO"
                                                                     : "YES-retry"))
        .Set("AREA_TUTORIAL", AreaTutorial());
    // The value is the share of the objective that was reached: 20 to collect with 5 left gives
    // 0.75. A level with nothing to collect would divide by zero, so it sends 100 instead, a
    // marker outside the usual range of 0 to 1.
    const float value = box.totalCollectCount >= 1
                            ? 1.0f - static_cast<float>(left) / static_cast<float>(box.totalCollectCount)
                            : 100.0f;
    Emit(__func__, a, value);
}

void AppEventManager::SendAppEventPopupLevelCleared() {
    const auto& box = m_TempBox();
    // While no closing action has been recorded there is nothing to report, and the event is
    // skipped.
    if (box.stageClearedPopupClosedAction == StageClearPopupClosedAction::None) return;
    std::string action;
    switch (box.stageClearedPopupClosedAction) {
        case StageClearPopupClosedAction::Next: action = "Next"; break;
        case StageClearPopupClosedAction::Invite: action = "Invite"; break;
        case StageClearPopupClosedAction::Close: action = "X"; break;
        default: break;
    }
    EventArgs a;
    a.Set("PLAYER_ACTION", action).Set("PREVIOUSLY_PLAYED_COUNT", box.prevGamePlayCount);
    Emit(__func__, a, 0.0f);
}

void AppEventManager::SendAppEventLevelResetWithoutUsingMove(int gid) {
    EventArgs a(gid);
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", CurrentCoins());
    Emit(__func__, a);
}

void AppEventManager::SendAppEventCreateSpecialBlock(int gid, bool isClearStage) {
    EventArgs a(gid);
    a.Set("DID_CLEAR", YesNo(isClearStage))
        .Set("NUMBER_OF_ITEMS_USED", static_cast<int>(m_TempBox().listUsedBoosterOrder.size()));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount) {
    EventArgs a(gid);
    a.Set("HOW_MANY_TIMES", shuffleCount)
        .Set("DID_CLEAR", YesNo(isClearStage))
        .Set("NUMBER_OF_ITEMS_USED", static_cast<int>(m_TempBox().listUsedBoosterOrder.size()));
    Emit(__func__, a, static_cast<float>(shuffleCount));
}

void AppEventManager::SendAppEventMISCUnMatchedMove(GameFailResultReason resultReason, int gid) {
    const auto& box = m_TempBox();
    // A level without a single unmatched move sends no event, so the events cannot be used to
    // count levels played.
    if (box.GameUnMatchedMoveBlockCount == 0) return;
    EventArgs a(gid);
    // Only the quit button and a clear have their own wording; every other result reason counts as
    // Failed.
    a.Set("HOW_MANY_TIMES", box.GameUnMatchedMoveBlockCount)
        .Set("FINISHED_LEVEL_AS", std::string(resultReason == GameFailResultReason::UserManualQuitButton ? "Dropped"
                                              : resultReason == GameFailResultReason::Clear           ? "Cleared"
                                                                                                      : "Failed"))
        .Set("USED_HOW_MANY_MOVES", box.UsedMoveCount);
    Emit(__func__, a, static_cast<float>(box.GameUnMatchedMoveBlockCount));
}

void AppEventManager::SendAppEventFirstTimeLevelFailed(int gid) {
    // Sets the flag both in the stored preferences and in the temp box, so it holds for this run
    // and the next. The flag is not tested here: the caller must check it first, or the event goes
    // out again on each call.
    engine::PlayerPrefs::SetInt(AppEventTempBox::FirstLevelFailKey, 1);
    m_TempBox().IsFirstLevelFail = true;
    Emit(__func__, EventArgs(gid), static_cast<float>(gid));
}

void AppEventManager::SendAppEventTimeSpent(SceneType sceneTypeWhere, int gid) {
    auto& box = m_TempBox();
    const DateTime now = DateTime::Now();
    // The time since the last call, or since whoever last set dateTimeSpendStart, cut to whole
    // seconds.
    const int span = static_cast<int>((now - box.dateTimeSpendStart).TotalSeconds());
    // The clock restarts before the range check, so a rejected span is not carried into the next
    // one. After a gap of 720 seconds nothing is sent, and the next span counts from now.
    box.dateTimeSpendStart = now;
    // Spans of ten minutes or more are dropped, as are negative ones from a clock set back: 599 is
    // sent, 600 is not.
    if (span < 0 || span > 599) return;
    PlayerDataManager* player = PlayerDataManager::Instance();
    EventArgs a(gid);
    a.Set("TIME_SPENT_IN_SECOND", span)
        .Set("WHERE", CP::GetWhereSceneType(sceneTypeWhere))
        .Set("IS_SOUND_ON", YesNo(player->IsOnSoundBGM || player->IsOnSoundEffect));
    Emit(__func__, a, static_cast<float>(span));
}

void AppEventManager::SendAppEventLevelRatingAnswer(int gid, bool isGood, int getStar) {
    EventArgs a(gid);
    a.Set("HOW_MANY_STARS", getStar).Set("WHAT_BUTTON_CLICKED", std::string(isGood ? "GOOD" : "BAD"));
    // With 1 for good and 0 for bad, the average of the value is the share of good answers. The
    // conversion events further down use the same scheme.
    Emit(__func__, a, isGood ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventLevelRatingConversionRate(int gid, bool isRespond, int getStar) {
    EventArgs a(gid);
    a.Set("DID_PLAYER_RESPOND", YesNo(isRespond)).Set("HOW_MANY_STARS", getStar);
    Emit(__func__, a, isRespond ? 1.0f : 0.0f);
}

// ---- coins, items and moves ---------------------------------------------------------------

void AppEventManager::SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter,
                                             ItemEarnedBy earnedBy) {
    EventArgs a(gid);
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
        .Set("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
        .Set("HOW_MANY_COINS", getCoin)
        .Set("EARNED_BY", Text(earnedBy));
    Emit(__func__, a, static_cast<float>(getCoin));
}

void AppEventManager::SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter,
                                               CoinCategory byWhere, const std::string& specific_type, int iid) {
    // Raised before the event is assembled, so a running total read during Emit already includes
    // this spending.
    m_TempBox().TotalSpentCoin += usedCoin;
    EventArgs a(gid);
    // The balances are the caller's, taken on either side of the payment. SPECIFIC_TYPE joins the
    // text and the item id: "Hammer" with id 7 reads "Hammer (7)".
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
        .Set("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
        .Set("CATEGORY", CP::GetCoinCategroyString(byWhere))
        .Set("SPECIFIC_TYPE", Format("{0} ({1})", specific_type, iid))
        .Set("HOW_MANY_COINS", usedCoin);
    Emit(__func__, a, static_cast<float>(usedCoin));
}

void AppEventManager::SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, BoosterType itemType,
                                                 int givenMoveCount, int remainMoveCount,
                                                 const std::vector<int>& countOfEachTargetRemainCount) {
    auto& box = m_TempBox();
    box.TotalSpendInGameItemsCount += 1;
    EventArgs a(gid);
    // The count of items already used and the item used right before describe the state ahead of
    // this use, so they must be read before the updates below. The first item of a level reports 0
    // already used, provided the counter was reset when the level began.
    a.Set("ITEM_TYPE", BoosterName(itemType))
        .Set("ITEM_PRICE_IN_COIN", price)
        .Set("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem)
        .Set("NUMBER_OF_ITEMS_ALREADY_USED", box.NumOfItemsAlreadyUsedInLevel)
        .Set("ITEM_TYPE_USED_RIGHT_BEFORE", CP::GetBoosterMemberName(box.itemTypeUsedRightBefore))
        .Set("LEVEL_OBJECTIVE_LEFT", Sum(countOfEachTargetRemainCount))
        .Set("NUMBER_OF_MOVES_GIVEN", givenMoveCount)
        .Set("NUMBER_OF_MOVES_LEFT", remainMoveCount);
    // Counts this use for the next event; the argument set above keeps the old number.
    box.NumOfItemsAlreadyUsedInLevel += 1;
    Emit(__func__, a, static_cast<float>(price));
    // Becomes the item used right before in the next event. Moved above the argument list, it
    // would make each item name itself as its predecessor.
    box.itemTypeUsedRightBefore = itemType;
}

void AppEventManager::SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, BoosterType itemType,
                                                     int givenMoveCount, int remainMoveCount,
                                                     const std::vector<int>& countOfEachTargetRemainCount) {
    // A free use leaves the counters in the temp box alone. It does not raise the number of items
    // already used, nor does it become the item used right before in the next paid event.
    EventArgs a(gid);
    a.Set("ITEM_TYPE", BoosterName(itemType))
        .Set("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem)
        .Set("LEVEL_OBJECTIVE_LEFT", Sum(countOfEachTargetRemainCount))
        .Set("NUMBER_OF_MOVES_GIVEN", givenMoveCount)
        .Set("NUMBER_OF_MOVES_LEFT", remainMoveCount);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventInGameItemEarned(BoosterType itemType, ItemEarnedBy earnedBy,
                                                   int numOfEarnedItem, int /*price*/, int prevNumOfItem) {
    EventArgs a;
    a.Set("ITEM_TYPE", BoosterName(itemType))
        .Set("HOW_MANY_ITEMS", numOfEarnedItem)
        .Set("EARNED_BY", Text(earnedBy))
        .Set("NUMBER_OF_THIS_ITEM_IN_STOCK", prevNumOfItem);
    Emit(__func__, a, static_cast<float>(numOfEarnedItem));
}

void AppEventManager::SendAppEventMovePackPurchased(BoosterType type, int gid, int movePackPriceCoin,
                                                    int continueCount, int userCoinBefore, int userCoinAfter,
                                                    const std::vector<int>& countOfEachTargetRemainCount) {
    const auto& box = m_TempBox();
    // Counts the boosters used so far without the move packs themselves: a list of Move5, another
    // booster and Move1 gives 1.
    int spent = 0;
    for (BoosterType t : box.listUsedBoosterOrder)
        if (t != BoosterType::Move5 && t != BoosterType::Move1) ++spent;
    // The hook may be unset, so it is tested before the call; without it the popup counts as not
    // shown.
    const bool gameOverPopup = servicePopupHooks.isGameOverShown && servicePopupHooks.isGameOverShown();
    EventArgs a(gid);
    // Any type other than Move1 is worded as a pack of five. A purchase outside the game over
    // screen is always "Ingame Icon" in THROUGH_WHERE, whatever the hook says, while the popup
    // type depends on the hook alone. continueCount holds the earlier purchases, so the first one
    // reports 1.
    a.Set("SPECIFIC_TYPE", std::string(type == BoosterType::Move1 ? "1 Moves for " : "5 Moves for ") +
                               std::to_string(movePackPriceCoin) + " Coins")
        .Set("PRICE_IN_COINS", movePackPriceCoin)
        .Set("PURCHASE_COUNT_INCLUDING_THIS", continueCount + 1)
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
        .Set("PLAYER_COIN_BALANCE_AFTER_EVENT", userCoinAfter)
        .Set("LEVEL_OBJECTIVE_LEFT", Sum(countOfEachTargetRemainCount))
        .Set("COUNT_ALREADY_SPENT_INGAME_ITEM", spent)
        .Set("THROUGH_WHERE", std::string(!box.isPurchaseInGameOver ? "Ingame Icon"
                                          : gameOverPopup           ? "Game Over Screen - Only 1 left"
                                                                    : "Game Over Screen - Normal"))
        .Set("MOVE_PACK_PURCHASED_POPUP_TYPE", std::string(gameOverPopup ? "Just One" : "More than one"));
    Emit(__func__, a, static_cast<float>(movePackPriceCoin));
}

void AppEventManager::SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore,
                                                        FreeMovePackPurchasedBy purchasedBy) {
    EventArgs a(gid);
    a.Set("NUMBER_OF_MOVES_GIVEN", moveCount)
        .Set("PURCHASED_BY", Text(purchasedBy))
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex) {
    static const char* const names[] = {"+3 MOVE", "2*2 block +2", "3*3 block +2"};
    EventArgs a(gid);
    // The index runs from 0 to 2. Outside that range the key is still set, to an empty text, so
    // Emit does not report it as missing.
    a.Set("BOOSTER_TYPE",
          std::string(boosterTypeIndex >= 0 && boosterTypeIndex <= 2 ? names[boosterTypeIndex] : ""));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType) {
    EventArgs a(gid);
    a.Set("BOOSTER_TYPE", boosterType);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPreBoosterBuyAndStock() { Emit(__func__, EventArgs(), 1.0f); }

void AppEventManager::SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, ServerItemIndex iid,
                                                          int /*rewardValue*/) {
    // Must run before lastRecvDailyBonusDateTime is moved to the new bonus, or the gap would
    // always be close to zero.
    const double hours = (DateTime::Now() - PlayerDataManager::Instance()->lastRecvDailyBonusDateTime).TotalHours();
    EventArgs a;
    // The parameter holds full days and the value to sum keeps the fraction: after 36 hours they
    // are 1 and 1.5.
    a.Set("DAYS_SINCE_LAST_BONUS_COLLECTED", static_cast<int>(hours / 24.0))
        .Set("REWARD_INDEX", spinIndex)
        .Set("REWARD_TYPE", CP::GetServerItemRewardType(iid, true))
        .Set("ACCESSED_BY", std::string(isAutoPopup ? "Automatic Popup" : "Icon in Lobby"))
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", CurrentCoins());
    Emit(__func__, a, static_cast<float>(hours / 24.0));
}

// ---- purchases and the purchase funnel ------------------------------------------------------

namespace {
// Common ground of the three purchase events. The product type comes from the temp box, so
// coinProductType has to be set for this purchase before any of them is sent.
EventArgs PurchaseArgs(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar) {
    EventArgs a(gid);
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
        .Set("HOW_MANY_COINS", getCoin)
        .Set("PRICE_IN_DOLLAR", priceDollar)
        .Set("POSITION_IN_THE_LIST", listIndexByPosition)
        .Set("PRODUCT_TYPE", AppEventManager::Text(AppEventManager::m_TempBox().coinProductType));
    return a;
}

// Common ground of the button, cancel and confirm steps. The coin balance is an argument because
// the confirm step takes it from its caller while the other two read it live.
EventArgs FunnelArgs(AppEventManager::PurchaseTypeOfPopup popupType, int coins, int listIndexByPosition,
                     float priceDollar, int seconds) {
    EventArgs a;
    a.Set("TYPE_OF_POPUP", AppEventManager::Text(popupType))
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", coins)
        .Set("POSITION_IN_THE_LIST", listIndexByPosition)
        .Set("PRICE_IN_DOLLAR", priceDollar)
        .Set("TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC", seconds);
    return a;
}
}  // namespace

void AppEventManager::SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                float priceDollar) {
    EventArgs a = PurchaseArgs(gid, userCoinBefore, getCoin, listIndexByPosition, priceDollar);
    // PayCount must not yet include this purchase, or the first one would be reported as a repeat.
    // The same holds for SendAppEventPurchased, which differs by summing dollars instead of coins.
    a.Set("IS_FIRST_TIME_PURCHASE", YesNo(PlayerDataManager::Instance()->PayCount == 0));
    Emit(__func__, a, static_cast<float>(getCoin));
}

void AppEventManager::SendAppEventPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                            float priceDollar) {
    EventArgs a = PurchaseArgs(gid, userCoinBefore, getCoin, listIndexByPosition, priceDollar);
    a.Set("IS_FIRST_TIME_PURCHASE", YesNo(PlayerDataManager::Instance()->PayCount == 0));
    Emit(__func__, a, priceDollar);
}

void AppEventManager::SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                    float priceDollar, int iid) {
    EventArgs a = PurchaseArgs(gid, userCoinBefore, getCoin, listIndexByPosition, priceDollar);
    a.Set("PRODUCT_ID_INTERNAL", std::to_string(iid));
    // The value to sum is the number of days from install to the first purchase, or -1 while the
    // install date is unset.
    Emit(__func__, a, static_cast<float>(CP::GetDurationAfterAccountCreated()));
}

void AppEventManager::SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType) {
    // Despite its name this holds a point in time, not a duration. Each funnel step restarts it,
    // so code that measures a step from this stamp must do so before calling the next builder.
    m_TempBox().PurchaseFunnelStepElapsedTime = DateTime::Now();
    EventArgs a;
    a.Set("TYPE_OF_POPUP", Text(popupType)).Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", CurrentCoins());
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                              float priceDollar, int popupOpenDurationTimeSec) {
    // The elapsed seconds sent below are the caller's figure and are not worked out from the stamp
    // replaced here.
    m_TempBox().PurchaseFunnelStepElapsedTime = DateTime::Now();
    Emit(__func__, FunnelArgs(popupType, CurrentCoins(), listIndexByPosition, priceDollar, popupOpenDurationTimeSec));
}

void AppEventManager::SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                         float priceDollar, int popupOpenDurationTimeSec) {
    m_TempBox().PurchaseFunnelStepElapsedTime = DateTime::Now();
    Emit(__func__, FunnelArgs(popupType, CurrentCoins(), listIndexByPosition, priceDollar, popupOpenDurationTimeSec));
}

void AppEventManager::SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore,
                                                          int listIndexByPosition, float priceDollar,
                                                          int popupOpenDurationTimeSec) {
    m_TempBox().PurchaseFunnelStepElapsedTime = DateTime::Now();
    // Uses the balance handed in by the caller, since the coins may already have been credited
    // when the purchase is confirmed.
    Emit(__func__, FunnelArgs(popupType, userCoinBefore, listIndexByPosition, priceDollar, popupOpenDurationTimeSec));
}

void AppEventManager::SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType, PurchaseReachedStep step,
                                                               int userCoinBefore, int listIndexByPosition,
                                                               float priceDollar, int popupOpenDurationTimeSec) {
    EventArgs a;
    // Steps are numbered from 0 in the enumeration and from 1 in the text, so step 0 is sent with
    // the prefix "1. ". Only Purchased counts as a conversion.
    a.Set("PURCHASE_STEP_REACHED", Format("{0}. {1}", static_cast<int>(step) + 1, Text(step)))
        .Set("TYPE_OF_POPUP", Text(popupType))
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore)
        .Set("POSITION_IN_THE_LIST", listIndexByPosition)
        .Set("PRICE_IN_DOLLAR", priceDollar)
        .Set("TIME_ELAPSED_SINCE_POPUP_OPENED", popupOpenDurationTimeSec);
    Emit(__func__, a, step == PurchaseReachedStep::Purchased ? 1.0f : 0.0f);
}

// ---- rewarded and interstitial ads --------------------------------------------------------

void AppEventManager::SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec,
                                                   int /*beforeLife*/, int beforeCoin, AdRewardType adRewardType,
                                                   int rewardCount, AdAccessedBy adAccessedBy) {
    EventArgs a;
    SetAdReward(a, adRewardType, rewardCount);
    // Unlike the purchase funnel, the step number goes into the text as it is, without adding 1.
    // The lives passed in are not reported.
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", beforeCoin)
        .Set("TIME_ELAPSED_SINCE_POPUP_OPENED", popupOpenDurationTimeSec)
        .Set("ACCESSED_BY", Text(adAccessedBy))
        .Set("AD_COMPLETED_STEP_REACHED", Format("{0}. {1}", static_cast<int>(step), Text(step)));
    Emit(__func__, a, step == AdCompletedStepReached::Completed ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventAdCompleted(int /*beforeLife*/, int beforeCoin, AdRewardType adRewardType,
                                              int rewardCount, AdAccessedBy adAccessedBy) {
    EventArgs a;
    SetAdReward(a, adRewardType, rewardCount);
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", beforeCoin).Set("ACCESSED_BY", Text(adAccessedBy));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy) {
    EventArgs a;
    a.Set("ACCESSED_BY", Text(adAccessedBy));
    Emit(__func__, a);
}

// ---- sessions, notifications, quitting, cross-promotion ------------------------------------

void AppEventManager::SendAppEventDailyPlayerStatus() {
    // The one trace the boot leaves of a new day (the event itself goes to the sink).
    engine::Log::Info("AppEventManager: daily player status");
    // Read once, so the parameter and the value to sum agree.
    const int coins = CurrentCoins();
    EventArgs a;
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", coins);
    Emit(__func__, a, static_cast<float>(coins));
}

void AppEventManager::SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs) {
    // The ad counter is a hook and counts as 0 when unset. AdsLoyalty then gives -1000, or 0 on
    // the install day.
    const int ads = watchedAdCount ? watchedAdCount() : 0;
    EventArgs a;
    // Besides real hours, durationHour can carry the negative markers that SendLaunchSessionStart
    // chooses for launches without a usable last session.
    a.Set("IS_PUSH_ALLOWED", std::string("N/A"))
        .Set("PLAYER_HOURS_SINCE_LAST_SESSION_END", durationHour)
        .Set("SESSION_STARTED_AS", Text(sessionStartedAs))
        .Set("PLAYER_TOTAL_ADS_COUNT", ads)
        .Set("ADS_LOYALTY", AdsLoyalty(CP::GetDurationAfterAccountCreated(), ads));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPlayerADSource() { Emit(__func__, EventArgs()); }

void AppEventManager::SendLaunchSessionStart() {
    // Decides at launch whether a new session has begun and how long the player was away. The
    // stored session end is preferred and the stored start is the fallback. The limit comes from
    // the server table, or is 10 minutes while no table is loaded.
    const ServerDataTable* tables = ServerDataTable::instance.Get();
    const int sessionMinutes = tables ? tables->SessionTimeMinute : 10;
    const DateTime now = DateTime::Now();
    // A stored time that does not read counts as none rather than as now.
    auto stored = [](const std::string& text) { return text.empty() ? std::nullopt : DateTime::Parse(text); };
    // A short absence continues the old session and sends no start event. With a limit of 10, an
    // absence of 7 minutes sends nothing and one of 95 minutes reports 1 hour, since both
    // divisions drop the remainder.
    auto sinceIfLongEnough = [&](const DateTime& from) {
        const int minutes = static_cast<int>((now - from).TotalMinutes());
        if (minutes >= sessionMinutes) SendAppEventPlayerSessionStart(minutes / 60, SessionStartedAs::Relaunched);
    };
    if (PlayerDataManager::Instance()->IsFirstAppInstall) {
        // The marker -1 stands for the first launch after install, where no earlier session can
        // exist.
        SendAppEventPlayerSessionStart(-1, SessionStartedAs::First_Launch);
    } else if (auto end = stored(PlayerDataManager::GetSessionEndDateTimeString())) {
        // A session end in the future means the clock was moved, and is marked -101. Minutes are
        // cut toward zero, so an end less than a minute ahead counts as 0 and takes the normal
        // path.
        if (static_cast<int>((now - *end).TotalMinutes()) < 0)
            SendAppEventPlayerSessionStart(-101, SessionStartedAs::Relaunched);
        else
            sinceIfLongEnough(*end);
    } else if (auto start = stored(PlayerDataManager::GetSessionStartDateTimeString())) {
        // Reached only if no readable end time is stored. The absence is then measured from the
        // start of the last session, so it includes the time played.
        sinceIfLongEnough(*start);
    } else {
        // The marker -100 says that neither time could be read although this is not the first
        // launch.
        SendAppEventPlayerSessionStart(-100, SessionStartedAs::Relaunched);
    }
    // Sent on every launch, including those that only continue the previous session.
    SendAppEventPlayerADSource();
}

void AppEventManager::SendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title,
                                                 const std::string& message,
                                                 const std::map<std::string, std::string>& dict) {
    // How the push reached the player is taken from the temp box, so remotePushAs must be set
    // before this call.
    const SessionStartedAs as = m_TempBox().remotePushAs;
    EventArgs a;
    a.Set("PUSH_ID", pushId.empty() ? std::string("N/A") : pushId).Set("PUSH_TITLE", title).Set("PUSH_MESSAGE", message);
    // Each entry of the push data becomes a key of its own: "campaign" is sent as
    // PUSH_JSON_PARAM_CAMPAIGN. Two entries that differ only in case end up under the same key.
    for (const auto& [k, v] : dict) {
        std::string upper = k;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for text beyond ASCII.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        a.Set("PUSH_JSON_PARAM_" + upper, v);
    }
    a.Set("SESSION_STARTED_AS", Text(as));
    // Only a push that resumes the running game asks for these player facts. Where the definition
    // marks them optional, they are left out for the other ways of starting.
    if (as == SessionStartedAs::Resumed)
        for (const char* k : {"PLAYER_LEVEL_HIGHEST_PLAYABLE", "DID_PLAYER_EVER_PAY", "PLAYER_TOTAL_SPENT_IN_DOLLAR",
                              "PLAYER_TOTAL_PURCHASE_COUNT", "PLAYER_DAYS_SINCE_LAST_PURCHASE"})
            a.Enable(k);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventPushNoti(int index, const std::string& message) {
    EventArgs a;
    // An index outside the known ranges sends an empty PUSH_ID, whereas a remote push without an
    // id sends N/A.
    a.Set("PUSH_ID", GetLocalNotiPushID(index)).Set("PUSH_MESSAGE", message);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventMISCTryToQuitByBackButton() { Emit(__func__, EventArgs()); }

void AppEventManager::SendAppEventMISCPlayerRespondToQuitPopup(const std::string& respond) {
    EventArgs a;
    a.Set("PLAYER_RESPONSE", respond);
    // Both ways of leaving count as 1, and any other answer as 0.
    Emit(__func__, a, respond == "Quit" || respond == "Back Button" ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventVantrelCrossPromotionConversionRate(bool isClose, const std::string& accessBy) {
    EventArgs a;
    // A true isClose reports the first step, the opened popup, with value 0; false reports the
    // click on the download button with value 1.
    a.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", CurrentCoins())
        .Set("GAME_NAME", XQ_main::TargetProjectCode)
        .Set("ACCESSED_BY", accessBy)
        .Set("CROSSPROMOTION_STEP_REACHED", std::string(isClose ? "1. Popup Opened" : "2.Clicked Download Button"));
    Emit(__func__, a, isClose ? 0.0f : 1.0f);
}

// ---- lives, social network and others ---------------------------------------------------------

void AppEventManager::SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy) {
    EventArgs a;
    a.Set("EARNED_BY", Text(earnedBy)).Set("HOW_MANY_LIVES", getLife);
    Emit(__func__, a, static_cast<float>(getLife));
}

void AppEventManager::SendAppEventLifeConsumed(PlayerAction playerAction, int gid) {
    EventArgs a(gid);
    a.Set("PLAYER_ACTION", Text(playerAction));
    // Each call stands for one life spent, sent as a negative number, while earned lives are sent
    // as a positive one.
    Emit(__func__, a, -1.0f);
}

void AppEventManager::SendAppEventLifePurchased(int getLife, int userCoinBefore, int price, int lastPlayedLevel) {
    // The level-bound keys describe the level played last, as lives are bought outside a running
    // level.
    EventArgs a(lastPlayedLevel);
    a.Set("HOW_MANY_LIVES", getLife)
        .Set("PRICE_IN_COIN", price)
        .Set("DID_CLEAR_LAST_PLAYED_LEVEL", YesNoNa(m_TempBox().didClearLastPlayedLevel))
        .Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", userCoinBefore);
    Emit(__func__, a, static_cast<float>(getLife));
}

void AppEventManager::SendAppEventLifeNoMoreLives(int lastPlayedLevel) {
    EventArgs a(lastPlayedLevel);
    a.Set("COUNT_FAIL_STREAK", m_TempBox().countFailStreak);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventFirstTimeNoMoreLives(int gid) {
    // As with the first failed level, the flag is stored and mirrored but not tested, so sending
    // this once is up to the caller.
    engine::PlayerPrefs::SetInt(AppEventTempBox::FirstLifeZeroKey, 1);
    m_TempBox().IsFirstLifeZero = true;
    EventArgs a(gid);
    a.Set("COUNT_FAIL_STREAK", m_TempBox().countFailStreak);
    // The value to sum is the player's current level number, which can differ from the level
    // passed in for the level-bound keys.
    Emit(__func__, a, static_cast<float>(PlayerDataManager::Instance()->CurrentLevelNo));
}

void AppEventManager::SendAppEventLifeRequestToFriends(int requestCount, int requestAvailableCount, int isAll,
                                                       bool isManualSelect) {
    EventArgs a;
    // An isAll of -1 means the choice did not apply, and makes both this option and the manual
    // selection N/A. Otherwise the manual flag is reported as the caller gave it.
    a.Set("ACCESSED_BY", Text(m_TempBox().askLifeAccessedBy))
        .Set("IS_ALL_OPTION_SELECTED", YesNoNa(isAll))
        .Set("DID_SELECTED_FRIENDS_MANUALY", isAll == -1 ? std::string("N/A") : YesNo(isManualSelect))
        .Set("NUMBER_OF_FRIENDS_TO_SEND", requestCount)
        .Set("NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND", requestAvailableCount);
    Emit(__func__, a, static_cast<float>(requestCount));
}

void AppEventManager::SendAppEventLifeSendSent(int sentCount, int sentAvailableCount, int isCheckAll) {
    EventArgs a;
    // There is no separate manual flag here, so it is derived as the opposite of the all option: 0
    // gives manual YES, 1 gives NO and anything else N/A.
    a.Set("ACCESSED_BY", Text(m_TempBox().sendLifeAccessedBy))
        .Set("IS_ALL_OPTION_SELECTED", YesNoNa(isCheckAll))
        .Set("DID_SELECTED_FRIENDS_MANUALY",
             std::string(isCheckAll == 0 ? "YES" : isCheckAll == 1 ? "NO" : "N/A"))
        .Set("NUMBER_OF_FRIENDS_TO_SEND", sentCount)
        .Set("NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND", sentAvailableCount);
    Emit(__func__, a, static_cast<float>(sentCount));
}

void AppEventManager::SendAppEventLoginWithFacebook() {
    static const char* const types[] = {"Played as Guest", "Never Played Before", "Synced with Other FB ID",
                                        "Existing Account"};
    const auto& box = m_TempBox();
    EventArgs a;
    // A login type outside 0 to 3 is sent as N/A. For the two account flags only 1 means that the
    // account existed; any other value, including one nobody has set, reports a new account.
    a.Set("LOGGED_IN_TYPE", std::string(box.loggedInType >= 0 && box.loggedInType <= 3 ? types[box.loggedInType]
                                                                                         : "N/A"))
        .Set("IS_FACEBOOK_ACCOUNT_NEW", std::string(box.isExistFacebookAcount == 1 ? "NO" : "YES"))
        .Set("IS_PLAYER_ACCOUNT_NEW", std::string(box.isExistPlayerAccount == 1 ? "NO" : "YES"))
        .Set("FROM_WHERE", Text(box.fbLoginWhere));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventGetPermissionFriendList(GetPermissionActionType actionType) {
    EventArgs a;
    // MemberName is used directly, so these texts keep their underscores, unlike those that go
    // through Text.
    a.Set("ACTION_TYPE", MemberName(actionType)).Set("ACCESSED_BY", MemberName(m_TempBox().permissionAccessedBy));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventGetPermissionPublish(GetPermissionActionType actionType) {
    EventArgs a;
    a.Set("ACTION_TYPE", MemberName(actionType));
    // An impression adds 1 and every other action subtracts 1, so the sum shows how many
    // impressions are left without a counted action.
    Emit(__func__, a, actionType == GetPermissionActionType::Impression ? 1.0f : -1.0f);
}

void AppEventManager::SendAppEventMISCWorldMapObjectClicked(int episodeNo, const std::string& clickedObjectName) {
    EventArgs a;
    a.Set("EPISODE_NUMBER", episodeNo).Set("OBJECT_NUMBER", clickedObjectName);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventMISCUseIOSShortcutItemMenu(int shortCutIndex) {
    static const char* const names[] = {"Play Now", "Message Center", "Star Ranking"};
    // Menu positions are counted from 1, hence the subtraction below. Another index sends nothing.
    if (shortCutIndex < 1 || shortCutIndex > 3) return;
    EventArgs a;
    a.Set("SHORT_CUT_MENU_NAME", std::string(names[shortCutIndex - 1]));
    Emit(__func__, a);
}

void AppEventManager::SendAppEventMISCExceptionRuvorusTreeTutorial() { Emit(__func__, EventArgs()); }

void AppEventManager::SendAppEventMISCUpdatePopup(bool DidPushUpdateButton) {
    auto& box = m_TempBox();
    // The popup is marked closed here, so this builder has to be called however the player leaves
    // it.
    box.isOpenedUpdatePopup = false;
    EventArgs a;
    a.Set("IS_FORCED_UPDATE", YesNo(box.forceUpdate)).Set("DID_PUSH_UPDATE_BUTTON", YesNo(DidPushUpdateButton));
    Emit(__func__, a, DidPushUpdateButton ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventMISCUnexpectedRewardItem(int rewardItemIndex, ItemEarnedBy earnedBy) {
    EventArgs a;
    // The feature is sent under its raw member name, not the readable text the reward events use
    // for EARNED_BY.
    a.Set("WHAT_FEATURE", ItemEarnedByMemberName(earnedBy))
        .Set("INDEX", std::to_string(rewardItemIndex))
        .Set("SPECIFIC_APP_VERSION", GlobalSetting::ConfigData.AppVersion);
    Emit(__func__, a);
}

void AppEventManager::SendAppEventMISCOfflinePlayOccured(int playOfflineCount) {
    EventArgs a;
    a.Set("HOW_MANY_PLAYS_OFFINE", playOfflineCount);
    Emit(__func__, a, static_cast<float>(playOfflineCount));
}

void AppEventManager::SendAppEventMISCUpdateSlideConversionRate(bool DidUpdate, const std::string& storeVersion) {
    EventArgs a;
    // One call reports one step: the slide being shown with value 0, or the update button being
    // pushed with value 1.
    a.Set("UPDATED_COMPLETED_STEP_REACHED", std::string(DidUpdate ? "2. Push Update Button" : "1. Update Slide Shown"))
        .Set("VERSION_MOBILE_LATEST", storeVersion);
    Emit(__func__, a, DidUpdate ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventRandomBoxResult(int howManyBoxesOpened) {
    EventArgs a;
    a.Set("HOW_MANY_BOXES_OPENED", howManyBoxesOpened);
    // Only exactly two opened boxes count as 1; one box, or three, gives 0.
    Emit(__func__, a, howManyBoxesOpened == 2 ? 1.0f : 0.0f);
}

void AppEventManager::SendAppEventRandomBoxClosedByX() { Emit(__func__, EventArgs()); }
