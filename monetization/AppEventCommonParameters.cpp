/*
 * Turns parameter types into key and value pairs for analytics events. SetCommonParamList walks
 * the requested lists and calls SetParam or SetParamIncGID for each entry; these read the player
 * data, the session counters in the event manager's temp box, the device and the settings at the
 * moment of the call. The key is the enum member's own name, which FindParam and FindParamIncGID
 * map back to a type. The remaining methods compute durations or turn enum values into the event
 * texts.
 */
#include "monetization/AppEventCommonParameters.h"

#include <sys/utsname.h>

#include <cmath>

#include "board/level/LevelCodes.h"
#include "board/level/MapData.h"
#include "core/BuildNumber.h"
#include "core/Format.h"
#include "core/GlobalSetting.h"
#include "core/PacketDataSpec.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/Device.h"
#include "engine/platform/EncryptedPrefs.h"
#include "monetization/AppEventManager.h"

using engine::DateTime;
using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;

std::optional<P> AppEventCommonParam::FindParam(const std::string& key) {
    // The scan relies on the members running without gaps from 0 up to Max; Max itself is never
    // returned, and an unknown name gives nullopt.
    for (int i = 0; i < static_cast<int>(P::Max); ++i)
        if (MemberName(static_cast<P>(i)) == key) return static_cast<P>(i);
    return std::nullopt;
}

std::optional<G> AppEventCommonParam::FindParamIncGID(const std::string& key) {
    for (int i = 0; i < static_cast<int>(G::Max); ++i)
        if (MemberName(static_cast<G>(i)) == key) return static_cast<G>(i);
    return std::nullopt;
}

namespace {

// Indexed directly by DayOfWeek(), so the order must stay Sunday first.
const char* const kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Selector 0 gives the system name and release; any other value gives the machine name.
std::string UnameField(int which) {
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    if (which == 0) return std::string(u.sysname) + " " + u.release;
    return u.machine;
}

// Whole local calendar days from `old` to `now`; 0 unless old lies before now on another day.
int CalendarDays(const DateTime& old, const DateTime& now) {
    if (!(old < now)) return 0;
    // The time of day is dropped first, so Monday 23:50 to Tuesday 00:10 counts as 1 day although
    // only twenty minutes passed. Rounding keeps a small fraction from cutting a day off.
    const int days = static_cast<int>(std::llround((now.Date() - old.Date()).TotalDays()));
    return days < 0 ? 0 : days;
}

std::optional<DateTime> StoredDate(const std::string& text, const char* what) {
    // Empty text means no date was stored; the session-end parameters then send -1.
    if (text.empty()) return std::nullopt;
    return PlayerDataManager::ReadDate(text, what);
}

}  // namespace

int AppEventCommonParameters::HighestPlayableLevel() {
    const int level = PlayerDataManager::Instance()->CurrentLevelNo;
    // On the last level the result is one higher, so that level can count as cleared: if MAX_LEVEL
    // were 500, 500 would give 501 while 499 stays 499.
    return level == ServerDataTable::MAX_LEVEL ? level + 1 : level;
}

int AppEventCommonParameters::SessionTimeInSeconds() {
    const int64_t s = DateTime::UnixSeconds() - AppEventManager::Instance()->startTimeAfterLogin;
    // Rounded up to the next ten seconds: 41 becomes 50, while 40 stays 40.
    return static_cast<int>(std::ceil(static_cast<float>(s) / 10.0f)) * 10;
}

// Adds at most one entry per call. The value's type differs by case, and negative numbers such as
// -1, -100 and -101 mark states that have no real duration.
void AppEventCommonParameters::SetParam(AppEventParams& d, P type) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    AppEventTempBox& box = AppEventManager::m_TempBox();
    const std::string key = AppEventCommonParam::MemberName(type);
    const DateTime now = DateTime::Now();
    switch (type) {
        case P::TIME_STAMP_DAY: d.Set(key, std::string(kDayNames[now.DayOfWeek()])); break;
        case P::TIME_STAMP_TIME_IN_A_DAY:
            // The time is reduced to its half-hour slot: 14:47 gives "14:30" and 9:05 gives
            // "09:00".
            d.Set(key, Format("{0:00}:{1:00}", now.Hour(), now.Minute() < 30 ? 0 : 30));
            break;
        case P::PLATFORM: d.Set(key, GetPlatformName()); break;
        case P::PLAYER_LIFE_REMAINS: d.Set(key, 0); break;
        case P::PLAYER_ITEM_REMAINS_MAGICHAMMER:
            d.Set(key, player->BoosterCount[static_cast<int>(BoosterType::Hammer)]);
            break;
        case P::PLAYER_ITEM_REMAINS_CANDYBOMB:
            d.Set(key, player->BoosterCount[static_cast<int>(BoosterType::CandyPack)]);
            break;
        case P::PLAYER_TOTAL_SPENT_IN_DOLLAR: d.Set(key, player->PayTotalDollar); break;
        case P::PLAYER_TOTAL_PURCHASE_COUNT: d.Set(key, player->PayCount); break;
        case P::PLAYER_AVERAGE_PRICE_PER_PURCHASE:
            // Guards the division for players without a purchase. Otherwise the average is rounded
            // to one decimal: 10 dollars over 3 purchases is 3.333, scaled to 33.33, rounded to 33
            // and sent as 3.3.
            if (player->PayCount <= 0)
                d.Set(key, 0);
            else
                d.Set(key, static_cast<float>(std::round(static_cast<double>(player->PayTotalDollar) /
                                                         player->PayCount * 10.0) /
                                              10.0));
            break;
        case P::PLAYER_DAYS_SINCE_INSTALL: d.Set(key, GetDurationAfterAccountCreated()); break;
        case P::PLAYER_DAYS_SINCE_LAST_PURCHASE:
            // Without a purchase there is no meaningful timestamp to measure from, so -1 is sent.
            d.Set(key, player->PayCount != 0 ? GetDurationDays(player->LastPayUnixTimeStamp) : -1);
            break;
        case P::PLAYER_DAYS_SINCE_LAST_LOGIN:
            // The clock check comes first: a last login later than now gives -101 even on a first
            // install.
            if (now < player->lastLoginDateTime)
                d.Set(key, -101);
            else if (player->IsFirstAppInstall)
                d.Set(key, -1);
            else
                d.Set(key, GetDurationLocalDays(player->lastLoginDateTime));
            break;
        case P::PLAYER_DATE_OF_INSTALL:
            // The date is formatted in UTC, so near midnight it can differ from the player's local
            // date. With no stored value, 0 yields 19700101.
            d.Set(key, DateTime::FromUnixSeconds(engine::EncryptedPrefs::GetInt(InstallDateKey, 0),
                                                 engine::DateTimeKind::Utc)
                           .ToString("yyyyMMdd"));
            break;
        case P::PLAYER_LEVEL_HIGHEST_PLAYABLE: d.Set(key, HighestPlayableLevel()); break;
        case P::PLAYER_NUMBER_OF_GAME_FRIENDS: d.Set(key, 0); break;
        case P::DID_PLAYER_EVER_PAY: d.Set(key, GetYesOrNo(player->PayCount > 0)); break;
        case P::IS_FIRST_SESSION: d.Set(key, GetYesOrNo(player->IsFirstSession)); break;
        case P::SESSION_TIME_IN_SECONDS: d.Set(key, SessionTimeInSeconds()); break;
        case P::SESSION_COUNT_PLAY: d.Set(key, box.sessionGamePlayCount); break;
        case P::SESSION_COUNT_CLEAR: d.Set(key, box.sessionGameClearCount); break;
        case P::SESSION_COUNT_FAIL: d.Set(key, box.sessionGameFailCount); break;
        case P::SESSION_SPENT_COIN: d.Set(key, box.TotalSpentCoin); break;
        case P::SESSION_SPENT_INGAME_ITEMS: d.Set(key, box.TotalSpendInGameItemsCount); break;
        case P::ORIENTATION:
            // A square screen counts as Portrait, because only a strictly greater width gives
            // Landscape.
            d.Set(key, std::string(engine::Device::ScreenHeight() < engine::Device::ScreenWidth() ? "Landscape"
                                                                                                  : "Portrait"));
            break;
        case P::NEEDED_COINS_FOR_WHAT: d.Set(key, GetCoinCategroyString(box.coinCategory)); break;
        case P::WHERE: {
            // Read without making a scene manager where none runs.
            const SceneControlManager* scenes = SceneControlManager::instance.Get();
            d.Set(key, GetWhereSceneType(scenes ? scenes->CurrentSceneType : SceneType::None));
            break;
        }
        case P::OS_VERSION: d.Set(key, UnameField(0)); break;
        case P::DEVICE_MODEL: d.Set(key, UnameField(1)); break;
        case P::SCREEN_RESOLUTION:
            d.Set(key, std::to_string(engine::Device::ScreenWidth()) + "x" +
                           std::to_string(engine::Device::ScreenHeight()));
            break;
        case P::PLAYER_HOURS_SINCE_LAST_SESSION_END: {
            auto end = StoredDate(PlayerDataManager::GetSessionEndDateTimeString(), "session end");
            if (!end) {
                d.Set(key, -1);
                break;
            }
            // The cast cuts toward zero: 2.9 hours gives 2, and an end half an hour in the future
            // gives 0. Only an end at least a whole hour ahead becomes -100.
            const int hours = static_cast<int>((now - *end).TotalHours());
            d.Set(key, hours < 0 ? -100 : hours);
            break;
        }
        case P::PLAYER_DAYS_SINCE_LAST_SESSION_END: {
            auto end = StoredDate(PlayerDataManager::GetSessionEndDateTimeString(), "session end");
            if (!end)
                d.Set(key, -1);
            else if (now < *end)
                d.Set(key, -101);
            else
                d.Set(key, GetDurationLocalDays(*end));
            break;
        }
        case P::VERSION_MOBILE_CLIENT:
            d.Set(key, GlobalSetting::ConfigData.AppVersion + "." + BuildNumber::GetJenkinsBuildVersion());
            break;
        case P::PREVIOUSLY_CLEARED_COUNT: d.Set(key, box.prevGameClearCount); break;
        case P::PREVIOUSLY_FAIL_COUNT: d.Set(key, box.prevGameFailCount); break;
        // Organic is inferred solely from the absence of an ad network name, so it holds until
        // that name is filled in.
        case P::IS_ORGANIC_PRESUMABLY: d.Set(key, GetYesOrNo(adNetworkName.empty())); break;
        case P::AD_NETWORK: d.Set(key, adNetworkName.empty() ? std::string("N/A") : adNetworkName); break;
        case P::AD_CAMPAIGN_NAME: d.Set(key, adCampaignName.empty() ? std::string("N/A") : adCampaignName); break;
        case P::PLAYER_COIN_BALANCE_BEFORE_EVENT: d.Set(key, player->Coin()); break;
        case P::PLAYER_WATER_REMAINS_BEFORE_EVENT:
        case P::PLAYER_STARCANDY_REMAINS_BEFORE_EVNET:
        case P::PLAYER_RESOURCE_REMAINS_WATER:
        case P::PLAYER_RESOURCE_REMAINS_STARCANDY: d.Set(key, 0); break;
        case P::DYNAMIC_BALANCING: d.Set(key, std::string("NORMAL")); break;
        case P::NUMBER_OF_ITEMS_USED: d.Set(key, static_cast<int>(box.listUsedBoosterOrder.size())); break;
        // The seconds are already rounded up to tens before the division: 55 seconds becomes 60
        // and counts as 1 minute, while 50 gives 0.
        case P::SESSION_TIME_IN_MINUTES: d.Set(key, SessionTimeInSeconds() / 60); break;
        default: break;  // the members that add nothing
    }
}

// Covers the parameters that depend on a level; gid is compared with the highest playable level as
// it stands at the call.
void AppEventCommonParameters::SetParamIncGID(AppEventParams& d, G type, int gid) {
    const std::string key = AppEventCommonParam::MemberName(type);
    switch (type) {
        case G::LEVEL_NUMBER:
        case G::LEVEL_NUMBER_LAST_PLAYED: d.Set(key, gid); break;
        case G::LEVEL_GAME_MODE: d.Set(key, std::string(ToString(MapData::GetGoalTarget(gid)))); break;
        case G::LEVEL_PLAY_TYPE: d.Set(key, AppEventManager::GetLevelPlayType(gid)); break;
        // Holds only while the level is still the highest playable one, so the answer changes once
        // the player's current level moves on.
        case G::IS_FIRST_CLEAR: d.Set(key, GetYesOrNo(gid == HighestPlayableLevel())); break;
        case G::IS_THIS_LEVEL_EVER_CLEARED:
            // A gid of -1 stands for no level. Otherwise, with 12 the highest playable, 11 counts
            // as cleared and 12 does not.
            d.Set(key, gid == -1 ? std::string("N/A") : GetYesOrNo(gid < HighestPlayableLevel()));
            break;
        default: break;
    }
}

void AppEventCommonParameters::SetCommonParamList(AppEventParams& d, const std::vector<P>* paramList,
                                                  const std::vector<G>* paramGidList, int gid) {
    // Either list may be null and is then skipped. The level parameters come second, and gid is
    // used for them alone.
    if (paramList)
        for (P p : *paramList) SetParam(d, p);
    if (paramGidList)
        for (G g : *paramGidList) SetParamIncGID(d, g, gid);
}

std::string AppEventCommonParameters::GetPlatformName() {
    // Chosen by the configured store, not by the system the app runs on.
    switch (GlobalSetting::storeMarket) {
        case StoreMarket::GooglePlay: return "Mobile Android";
        case StoreMarket::AppStore: return "Mobile iOS";
        case StoreMarket::AmazonStore: return "Mobile Amazon";
        case StoreMarket::OneStore: return "Mobile OneStore";
        default: return "N/A";
    }
}

int AppEventCommonParameters::GetDurationAfterAccountCreated() {
    const int64_t install = engine::EncryptedPrefs::GetInt(InstallDateKey, 0);
    // No stored install time gives -1, which keeps it apart from 0 for the install day.
    if (install <= 0) return -1;
    const DateTime old = DateTime::FromUnixSeconds(install, engine::DateTimeKind::Local);
    const DateTime now = DateTime::Now();
    if (!(old < now) || old.Date() == now.Date()) return 0;
    // After the install date, elapsed time plus one is cut to whole days: 2 hours across midnight
    // gives 1, and 26 hours gives 2. This differs from CalendarDays, which counts dates.
    const int days = static_cast<int>((now - old).TotalDays() + 1.0);
    return days < 0 ? 0 : days;
}

int AppEventCommonParameters::GetDurationDays(int64_t oldUnixTimeStamp) {
    // Both sides are in UTC, so the day changes at UTC midnight rather than the player's.
    return CalendarDays(DateTime::FromUnixSeconds(oldUnixTimeStamp, engine::DateTimeKind::Utc), DateTime::UtcNow());
}

int AppEventCommonParameters::GetDurationLocalDays(const DateTime& oldDateTime) {
    // Compares against the local clock, so the date passed in must be local as well.
    return CalendarDays(oldDateTime, DateTime::Now());
}

bool AppEventCommonParameters::IsDifferentDay(const DateTime& old) {
    const DateTime now = DateTime::Now();
    // A date equal to or later than now is not treated as a different day, so a clock set back
    // does not report one.
    if (!(old < now)) return false;
    return old.Year() != now.Year() || old.Month() != now.Month() || old.Day() != now.Day();
}

std::string AppEventCommonParameters::GetBoosterName(BoosterType t) {
    switch (t) {
        case BoosterType::Hammer: return "Magic Hammer";
        case BoosterType::CandyPack: return "Candy Bomb";
        case BoosterType::Shuffle: return "Sweet Shuffle";
        case BoosterType::HBomb: return "H Bomb";
        case BoosterType::VBomb: return "V Bomb";
        case BoosterType::Move5: return "Move+5";
        case BoosterType::Move1: return "Move+1";
        default: return "NONE";
    }
}

std::string AppEventCommonParameters::GetBoosterMemberName(BoosterType t) {
    // The order must match the enum's values, including the "Max" entry at index 5 that pushes
    // Move5 to 6. The bound of 9 below is the table's length and has to change with it.
    static const char* const names[] = {"Hammer", "CandyPack", "Shuffle", "HBomb", "VBomb",
                                        "Max",    "Move5",     "Move1",   "NONE"};
    const int i = static_cast<int>(t);
    return i >= 0 && i < 9 ? names[i] : "NONE";
}

std::string AppEventCommonParameters::GetCoinCategroyString(AppEventEnums::CoinCategory byWhere) {
    static const char* const texts[] = {"In-Game Item",    "Life",         "Move+",           "Daily Spin",
                                        "Play Bonus Game", "Event Popup",  "Automatic Popup", "Pre Booster",
                                        "Daily Bonus Level Game"};
    const int i = static_cast<int>(byWhere);
    // The categories start at 1, hence the shift: 1 reads the first text, 9 the last, and 0 or 10
    // gives "N/A".
    return i >= 1 && i <= 9 ? texts[i - 1] : "N/A";
}

std::string AppEventCommonParameters::GetWhereSceneType(SceneType sceneType) {
    if (sceneType == SceneType::Lobby) return "Lobby";
    if (sceneType == SceneType::Game) return "In-game";
    return "Etc";
}

std::string AppEventCommonParameters::GetServerItemIndexName(ServerItemIndex i) {
    switch (i) {
        case ServerItemIndex::None: return "None";
        case ServerItemIndex::Coin: return "Coin";
        case ServerItemIndex::BoosterHammer: return "BoosterHammer";
        case ServerItemIndex::BoosterCandyPack: return "BoosterCandyPack";
        case ServerItemIndex::BoosterShuffle: return "BoosterShuffle";
        case ServerItemIndex::BoosterHBomb: return "BoosterHBomb";
        case ServerItemIndex::BoosterVBomb: return "BoosterVBomb";
        case ServerItemIndex::RedpackScore: return "RedpackScore";
        case ServerItemIndex::Max: return "Max";
    }
    // Reached by a number that has no case above; it is sent as its decimal text instead of being
    // lost.
    return std::to_string(static_cast<int>(i));
}

std::string AppEventCommonParameters::GetServerItemRewardType(ServerItemIndex i, bool forStepSpin) {
    switch (i) {
        // None has two meanings here: a coin spin when the caller reports a step spin, otherwise
        // no item.
        case ServerItemIndex::None: return forStepSpin ? "Feature : Coin Spin" : "None";
        case ServerItemIndex::Coin:
        case ServerItemIndex::BoosterHammer:
        case ServerItemIndex::BoosterCandyPack:
        case ServerItemIndex::BoosterHBomb:
        case ServerItemIndex::BoosterVBomb: return GetServerItemIndexName(i);
        // Shuffle boosters and red-packet scores also end here, although GetServerItemIndexName
        // has names for them.
        default: return "ETC";
    }
}

std::string AppEventCommonParameters::GerServerItemNameForAppEvent(ServerItemIndex i) {
    switch (i) {
        case ServerItemIndex::None: return "Feature : Coin Spin";
        case ServerItemIndex::Coin: return "Coin";
        case ServerItemIndex::BoosterHammer: return "Magic Hammer";
        case ServerItemIndex::BoosterCandyPack: return "Candy Pack";
        default: return "ETC";
    }
}

// The last argument is ignored; the result is that of the V2 form.
std::string AppEventCommonParameters::GetServerItemRewardTypeSpecific(ServerItemIndex i, int rewardCount, int) {
    return GetServerItemRewardTypeSpecificV2(i, rewardCount);
}

std::string AppEventCommonParameters::GetServerItemRewardTypeSpecificV2(ServerItemIndex i, int rewardCount) {
    // Joins the event name and the count: Coin with 50 gives "Coin +50".
    return GerServerItemNameForAppEvent(i) + " +" + std::to_string(rewardCount);
}

// A coin is worth 1, and the two boosters take their normal price from shop rows 7 and 8. Other
// items, or a row missing from the table, give 0.
int AppEventCommonParameters::GetCoinValueByServerItemIndex(ServerItemIndex iid) {
    if (iid == ServerItemIndex::Coin) return 1;
    int item = 0;
    if (iid == ServerItemIndex::BoosterHammer) item = 7;
    if (iid == ServerItemIndex::BoosterCandyPack) item = 8;
    if (item == 0) return 0;
    const auto& shop = ServerDataTable::Instance()->m_dicTableItemShop;
    auto it = shop.find(item);
    return it == shop.end() ? 0 : it->second.normal_price;
}
