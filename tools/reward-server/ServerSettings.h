#pragma once
// What the reward server reads from the settings file.
//
// Keys are dotted paths into nested objects ("reward.encryptPassword" is
// {"reward": {"encryptPassword": ...}}); a flat key written with the dots is accepted too.
//   reward.encryptPassword      request password, shared with the game (required, not empty)
//   rewardServer.adminToken     token of the loopback test endpoints; empty or absent = off
//   rewardServer.initScore      balance of a new player (points, default 0)
//   rewardServer.latestVersion  newest app version; older clients are offered the update
//   rewardServer.downloadUrl    where the update offer points to
//   rewardServer.updateContent  text of the update offer
//   rewardServer.noticeList     marquee notices: list of {"title": text, "content": text}
//   rewardServer.redpacketList  the withdrawal options: list of {"type", "amount", "score",
//                               "count", "adcount"}; default the three cash-out amounts
//   rewardServer.rebornScore    the amount a balance rebirth reports (points, default 0)
//   rewardServer.levelPrize     the level prizes' amounts by type: {"0": [least, most], "1":
//                               [...], "2": [...]} in points; a type left out keeps its default
//   rewardServer.minAppearInterval, rewardServer.maxAppearInterval
//                               the level-up packet's interval sent with the level prizes (60, 60)
//   rewardServer.prizeCenter    the prize centre's activity, pools, prize types and wheel
//                               (PrizeCenterSettings.h)
//   rewardServer.signSlots      the timed sign-in slots of every day: list of {"signId",
//                               "beginHour" (0 to 23), "intervalHour" (1 to 24), "prize",
//                               "repPrize"} (whole numbers, ids above 0 and unique); default
//                               DefaultSignSlots()
//   rewardServer.tasks          the task table every device starts each day with: list of
//                               {"id", "preTaskId", "prize", "taskCount", "status", "des",
//                               "target": {"targetType", "targetId", "targetExtra", "targetCount"}}
//                               (whole numbers but the text "des"; "preTaskId", "status", "des",
//                               "targetType" (100), "targetExtra" (0) and "targetCount" (the
//                               task count) may be left out); default DefaultTasks()
//   rewardServer.profit         the dividend mine of a new device: {"progress" (0 to 1),
//                               "pieces" {"1": count, ... "5": count}, "amount" (money
//                               units), "gainsPerPoint", "platformGains",
//                               "totalPlatformGains", "ranking": list of {"playerId",
//                               "nickname", "headImgUrl", "score"}}; every key may be left out
//   reward.wheelSecKey          the key of the points wheel's spin check (shared with the game);
//                               empty or absent: every spin is refused
//   rewardServer.wheelPrizes    the points wheel's six prizes in wheel order: list of {"prizeId",
//                               "descr", "prize" (points), "weight" (the draw's share, above 0)};
//                               default DefaultWheelPrizes()
//   rewardServer.wheelDailyLimit  spins a device may take a day (default 20)
//   rewardServer.wheelSeed      mixed into the prize draw (default 0), so tests choose the draws
//   rewardServer.challenges     the people challenge, one per tab: list of {"activityId" (1 to
//                               999, id % 100 the tab 1 to 3, one per tab), "signUpCount" and
//                               "checkInCount" (videos, 1 or more), "targetCount" (the goal, 1 or
//                               more), "prizeRatio" (pool per sign-up in hundredths, 0 or more),
//                               "targetId" (the goal's player event, default 2002)}; default
//                               DefaultChallenges(); an empty list closes the challenge
//   rewardServer.scratchSections  the scratch cards' sections of every day: list of {"scratchId"
//                               (above 0, unique), "beginHour" (0 to 23), "intervalHour" (1 to 24),
//                               "cardCountList": list of {"type" (1 to 3), "count" (0 or more)}};
//                               default DefaultScratchSections()
//   rewardServer.scratchPrizes  what a card can hold: list of {"cate", "count" (above 0), "weight"
//                               (above 0)}; default DefaultScratchPrizes() (ScratchEndpoints.cpp)
//   rewardServer.scratchSeed    mixed into the card draw (default 0)
//   rewardServer.phonePrizes    the phone dial's eight prizes (PhoneSettings.h)
//   rewardServer.lottery        the number lottery's periods: {"catchNumberLimit" (numbers of a
//                               period, 1 to 1000), "countLimit" (numbers a device may hold,
//                               at least 1), "prize" (the pool in points), "drawSeconds" (the
//                               draw's length once every number is taken)}; every key may be
//                               left out (LotterySettings)
//   rewardServer.quiz           the number quiz (QuizEndpoints.cpp): {"periodMinutes" (1 to
//                               1440, default 60), "countLimit" (guesses a device may submit
//                               a period, default 10), "prize" (the period's prize pool in
//                               points, default 50000), "seed" (mixed into the draws), "players":
//                               the other players seeded into every period, list of {"playerId",
//                               "nickname", "headImgUrl"}}; every key may be left out
// The achievement prize ids come from table/achievement.csv beside the settings file.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/reward-server/PhoneSettings.h"
#include "tools/reward-server/PrizeCenterSettings.h"

namespace rewardserver {

struct Notice {
    std::string title;
    std::string content;
};

// One withdrawal option; `count` is how often a device may take it.
struct RedpacketOption {
    int type = 0;
    double amount = 0;
    int64_t score = 0;
    int count = 0;
    int adcount = 0;
};

// The three cash-out amounts the game ships (1, 2, 3: 100, 200, 300 for 1, 2, 3 million
// points), each once per device.
std::vector<RedpacketOption> DefaultRedpacketOptions();

// The points of a level prize of one type lie in [least, most].
struct PrizeRange {
    int64_t least = 0;
    int64_t most = 0;
};

// The level-up packet (0), the level-ball packets (1) and the achievement prizes (2).
std::map<int, PrizeRange> DefaultLevelPrizeRanges();

// One row of the task table. A task with a pre task waits hidden (status 2) until that one is
// finished; status 2 in the table is a hidden task that only configures a feature.
struct TaskConfig {
    int id = 0;
    int preTaskId = 0;
    int64_t prize = 0;
    int taskCount = 0;
    int status = 0;
    std::string des;
    int targetType = 100;
    int targetId = 0;
    int targetExtra = 0;
    int targetCount = 0;
};

// The tasks the game's features read: login, shares and the invite, levels, boosters, gems,
// the watch-video chain of 10, 20 and 30, the wheel, and the fixed configuration tasks
// (52003 surprise pack, 52004 score video, 52005 voucher, 52007 money page, 52008 seven-day
// red packet, 52009 rain, 52011 timed rain and bubbles, 52012 flying box).
std::vector<TaskConfig> DefaultTasks();

// One slot of the timed sign-in: open from beginHour (local hour of the server's day) for
// intervalHour hours; prize for a sign in time, repPrize for a late one.
struct SignSlotConfig {
    int signId = 0;
    int beginHour = 0;
    int intervalHour = 0;
    int64_t prize = 0;
    int64_t repPrize = 0;
};

// Morning, noon, evening and night slots of two hours.
std::vector<SignSlotConfig> DefaultSignSlots();

// One seeded row of the points ranking.
struct ProfitRankRow {
    int64_t playerId = 0;
    std::string nickname;
    std::string headImgUrl;
    int64_t score = 0;
};

struct ProfitSettings {
    double progress = 0;
    std::map<int, int> pieces;
    double amount = 0;
    double gainsPerPoint = 0.35;
    double platformGains = 1280.5;
    double totalPlatformGains = 36500;
    std::vector<ProfitRankRow> ranking;
};
// One prize of the points wheel; the draw takes it with weight / total weight.
struct PointsWheelPrize {
    int prizeId = 0;
    std::string descr;
    int64_t prize = 0;
    int weight = 1;
};

// Six prizes from 100 points to the top prize 70000 (5 in money).
std::vector<PointsWheelPrize> DefaultWheelPrizes();

// The number lottery: a period closes once all its numbers are taken, is drawn drawSeconds
// later and the next one opens.
struct LotterySettings {
    int catchNumberLimit = 1000;
    int countLimit = 10;
    int64_t prize = 50000;
    int drawSeconds = 60;
};

// One section of the scratch cards' day and the cards of each kind it hands out.
struct ScratchSectionConfig {
    int scratchId = 0;
    int beginHour = 0;
    int intervalHour = 1;
    std::vector<std::pair<int, int>> cards;  // (type, count)
};
// One prize a scratch card can hold: its category ("cate") and amount, drawn by weight.
struct ScratchPrizeConfig {
    int cate = 0;
    int64_t count = 0;
    int weight = 1;
};
struct ScratchSettings {
    std::vector<ScratchSectionConfig> sections;
    std::vector<ScratchPrizeConfig> prizes;
    int64_t seed = 0;
};
// Six sections of four hours from midnight; three, two and one card of the kinds 1, 2, 3.
std::vector<ScratchSectionConfig> DefaultScratchSections();
std::vector<ScratchPrizeConfig> DefaultScratchPrizes();
// A player the quiz seeds into every period, with a few guesses drawn per period.
struct QuizSeedPlayer {
    int64_t playerId = 0;
    std::string nickname;
    std::string headImgUrl;
};

struct QuizSettings {
    int periodMinutes = 60;
    int countLimit = 10;
    int64_t prize = 50000;
    int64_t seed = 0;
    std::vector<QuizSeedPlayer> players = DefaultQuizPlayers();
    static std::vector<QuizSeedPlayer> DefaultQuizPlayers();
};

// One people challenge; each server day has a round of it (ChallengeEndpoints.cpp).
struct ChallengeConfig {
    int activityId = 0;
    int signUpCount = 1;
    int checkInCount = 1;
    int targetCount = 1;
    int prizeRatio = 0;
    int targetId = 2002;
};

// Clear 30, 50 and 100 gems (tabs 1, 2, 3).
std::vector<ChallengeConfig> DefaultChallenges();

struct ServerSettings {
    std::string encryptPassword;
    std::string adminToken;
    int64_t initScore = 0;
    int64_t rebornScore = 0;
    std::string latestVersion;
    std::string downloadUrl;
    std::string updateContent;
    std::vector<Notice> notices;
    // The marquee's speed factor of its run time and its pause in seconds between two runs.
    double marqueeSpeed = 1;
    int marqueeInterval = 180;
    std::vector<RedpacketOption> redpacketOptions = DefaultRedpacketOptions();
    std::map<int, PrizeRange> levelPrizeRanges = DefaultLevelPrizeRanges();
    int minAppearInterval = 60;
    int maxAppearInterval = 60;
    std::vector<TaskConfig> tasks = DefaultTasks();
    std::vector<SignSlotConfig> signSlots = DefaultSignSlots();
    ProfitSettings profit;
    // The "prizeId" column of table/achievement, in its order.
    std::vector<int> achievementPrizeIds;
    // The invite page shared to WeChat (https) and the prize for entering an inviter's code.
    std::string inviteShareLink;
    int64_t bindInvitePrize = 0;
    // "rewardServer.prizeCenter" (PrizeCenterSettings.h).
    PrizeCenterSettings prizeCenter = DefaultPrizeCenterSettings();
    std::string wheelSecKey;
    std::vector<PointsWheelPrize> wheelPrizes = DefaultWheelPrizes();
    int wheelDailyLimit = 20;
    int64_t wheelSeed = 0;
    std::vector<ChallengeConfig> challenges = DefaultChallenges();
    ScratchSettings scratch{DefaultScratchSections(), DefaultScratchPrizes(), 0};
    // "rewardServer.phonePrizes" (PhoneSettings.h).
    std::vector<PhonePrizeConfig> phonePrizes = DefaultPhonePrizes();
    QuizSettings quiz;
    LotterySettings lottery;
};

// The value at a dotted settings path ("rewardServer.quiz"), written flat as one key or nested
// object by object; null when any step is missing.
const nlohmann::json* LookupSetting(const nlohmann::json& root, const std::string& path);

// Reads the keys above from a parsed settings object. A missing password or a key of the
// wrong type gives nullopt and a one-line reason in `error`.
std::optional<ServerSettings> ParseServerSettings(const nlohmann::json& settings, std::string& error);
// "rewardServer.profit" when present (ProfitEndpoints.cpp); false and a reason when it is
// not of the shape above.
bool ReadProfitSettings(const nlohmann::json& settings, ProfitSettings& out, std::string& error);
// "rewardServer.lottery" when present (LotteryEndpoints.cpp); false and a reason when it is
// not of the shape above.
bool ReadLotterySettings(const nlohmann::json& settings, LotterySettings& out, std::string& error);
// The scratch cards' keys when present (ScratchEndpoints.cpp); false and a reason when one is
// not of the shape above.
bool ReadScratchSettings(const nlohmann::json& settings, ScratchSettings& out, std::string& error);
// "rewardServer.quiz" when present (QuizEndpoints.cpp); false and a reason when it is not of
// the shape above.
bool ReadQuizSettings(const nlohmann::json& settings, QuizSettings& out, std::string& error);
// "rewardServer.challenges" when present (ChallengeEndpoints.cpp); false and a reason when
// it is not of the shape above.
bool ReadChallengeSettings(const nlohmann::json& settings, std::vector<ChallengeConfig>& out, std::string& error);
// The "prizeId" column of an achievement table (CSV with a header line); nullopt and a reason
// when the file cannot be read or has no such column.
std::optional<std::vector<int>> ReadAchievementPrizeIds(const std::string& path, std::string& error);
// Same, from a settings file; the achievement prize ids from table/achievement.csv in the
// file's folder (a missing table leaves them empty, with one log line).
std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string& error);

}  // namespace rewardserver
