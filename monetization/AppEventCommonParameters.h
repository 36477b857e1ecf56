#pragma once
// The common parameters of the analytics events: facts about the player, the device, the
// session and the level, read at the moment an event is built and keyed by the member names
// of the two enumerations below. Also the day counts and the name texts the events use.
#include <optional>
#include <string>
#include <vector>

#include "core/ServerItemIndex.h"
#include "core/model/BoosterType.h"
#include "engine/platform/DateTime.h"
#include "monetization/AppEventSink.h"
#include "monetization/AppEventTypes.h"

enum class SceneType;

struct AppEventCommonParam {
    VEX_APP_EVENT_NESTED_ENUM(ParamType, TIME_STAMP_DAY, TIME_STAMP_TIME_IN_A_DAY, PLATFORM, PLAYER_UID,
                              PLAYER_LOGGED_IN_AS, PLAYER_LIFE_REMAINS, PLAYER_ITEM_REMAINS_MAGICHAMMER,
                              PLAYER_ITEM_REMAINS_CANDYCRANE, PLAYER_ITEM_REMAINS_CANDYBOMB,
                              PLAYER_TOTAL_SPENT_IN_DOLLAR, PLAYER_TOTAL_PURCHASE_COUNT,
                              PLAYER_AVERAGE_PRICE_PER_PURCHASE, PLAYER_DAYS_SINCE_INSTALL,
                              PLAYER_DAYS_SINCE_LAST_PURCHASE, PLAYER_DAYS_SINCE_LAST_LOGIN, PLAYER_DATE_OF_INSTALL,
                              PLAYER_LEVEL_HIGHEST_PLAYABLE, PLAYER_STAGE_HIGHEST_PLAYABLE,
                              PLAYER_NUMBER_OF_GAME_FRIENDS, DID_PLAYER_EVER_PAY, IS_FIRST_SESSION,
                              SESSION_TIME_IN_SECONDS, SESSION_COUNT_PLAY, SESSION_COUNT_CLEAR, SESSION_COUNT_FAIL,
                              SESSION_SPENT_COIN, SESSION_SPENT_INGAME_ITEMS, BUFFS_APPLIED, ORIENTATION,
                              NEEDED_COINS_FOR_WHAT, WHERE, OS_VERSION, DEVICE_MODEL, SCREEN_RESOLUTION,
                              PLAYER_HOURS_SINCE_LAST_SESSION_END, PLAYER_DAYS_SINCE_LAST_SESSION_END,
                              VERSION_MOBILE_CLIENT, AVERAGE_STARS_EARNED, PREVIOUSLY_CLEARED_COUNT,
                              PREVIOUSLY_FAIL_COUNT, IS_ORGANIC_PRESUMABLY, AD_NETWORK, AD_CAMPAIGN_NAME,
                              PLAYER_COIN_BALANCE_BEFORE_EVENT, PLAYER_WATER_REMAINS_BEFORE_EVENT,
                              PLAYER_STARCANDY_REMAINS_BEFORE_EVNET, PLAYER_RESOURCE_REMAINS_WATER,
                              PLAYER_RESOURCE_REMAINS_STARCANDY, DYNAMIC_BALANCING, NUMBER_OF_ITEMS_USED,
                              SESSION_TIME_IN_MINUTES, Max)
    VEX_APP_EVENT_NESTED_ENUM(ParamTypeIncGID, STAGE_NUMBER, LEVEL_NUMBER, STAGE_NUMBER_LAST_PLAYED,
                              LEVEL_NUMBER_LAST_PLAYED, LEVEL_GAME_MODE, LEVEL_PLAY_TYPE, IS_FIRST_CLEAR,
                              IS_THIS_LEVEL_EVER_CLEARED, Max)

    // The member of that name, if any.
    static std::optional<ParamType> FindParam(const std::string& key);
    static std::optional<ParamTypeIncGID> FindParamIncGID(const std::string& key);
};

class AppEventCommonParameters {
public:
    // Attribution of the install; nothing sets them, so the install reads as organic.
    static inline std::string adNetworkName;
    static inline std::string adCampaignName;

    static void SetParam(AppEventParams& dicParam, AppEventCommonParam::ParamType paramType);
    static void SetParamIncGID(AppEventParams& dicParam, AppEventCommonParam::ParamTypeIncGID paramType, int gid);
    static void SetCommonParamList(AppEventParams& dicParam,
                                   const std::vector<AppEventCommonParam::ParamType>* paramList,
                                   const std::vector<AppEventCommonParam::ParamTypeIncGID>* paramGidList, int gid);

    static std::string GetPlatformName();
    // Days since install (encrypted key "WDate"), -1 while unset.
    static int GetDurationAfterAccountCreated();
    static int GetDurationDays(int64_t oldUnixTimeStamp);
    static int GetDurationLocalDays(const engine::DateTime& oldDateTime);
    // False when `old` is not before now; otherwise whether its calendar day differs from
    // today's (the local now).
    static bool IsDifferentDay(const engine::DateTime& old);

    static std::string GetBoosterName(BoosterType boosterType);
    static std::string GetBoosterMemberName(BoosterType boosterType);
    static std::string GetCoinCategroyString(AppEventEnums::CoinCategory byWhere);
    static std::string GetWhereSceneType(SceneType sceneType);
    static std::string GetServerItemRewardType(ServerItemIndex itemIndex, bool forStepSpin);
    static std::string GerServerItemNameForAppEvent(ServerItemIndex itemIndex);
    static std::string GetServerItemRewardTypeSpecific(ServerItemIndex itemIndex, int rewardCount, int buffTime);
    static std::string GetServerItemRewardTypeSpecificV2(ServerItemIndex itemIndex, int rewardCount);
    static std::string GetServerItemIndexName(ServerItemIndex itemIndex);
    static std::string GetYesOrNo(bool value) { return value ? "YES" : "NO"; }
    static int GetCoinValueByServerItemIndex(ServerItemIndex iid);

    // The player's current level, plus 1 at the last level.
    static int HighestPlayableLevel();
    // Whole seconds since the session began, rounded up to tens.
    static int SessionTimeInSeconds();

    static constexpr const char* InstallDateKey = "WDate";
};
