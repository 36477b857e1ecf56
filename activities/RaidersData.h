#pragma once
// The number lottery's store: the current period, the settled previous period and the two
// record lists, as the reward server last said (the server assigns every number, draws and
// pays; the winning number's derivation is only shown here). State is class-wide and lives
// for the whole run; replies overwrite what they carry.
//
// A period holds runs of catch numbers: a run (first, count) is the numbers first, first+1,
// ..., first+count. The views above hang on the hooks (the game installs them).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Json.h"

class ReplyMap;

// First number -> count of further numbers, in the reply's order.
using RaidersRuns = std::vector<std::pair<int, int>>;

struct RaidersDataModule {
    int activityId = 0;
    std::string firstCatchTime;
    int activityStatus = 0;
    int catchNumberLimit = 0;
    int prize = 0;
    int countLimit = 0;
    RaidersRuns numberList;
    int allPlayersCatchCount = 0;
    std::string displayActivityId;
};

struct RaidersSettlepreModule {
    int activityId = 0;
    std::string displayActivityId;
    std::string beginTime;
    std::string endTime;
    std::string firstCatchTime;
    int catchNumber = 0;
    int prize = 0;
    int playerId = 0;
    int catchCount = 0;
    std::string nickname;
    std::string headImgUrl;
    RaidersRuns preNumberList;
};

struct RaidersDataHooks {
    // RaidersViewaManager.UpdateView, while the lottery panel exists.
    std::function<void()> updateView;
    // The lottery panel exists and is shown (RaidersViewaManager.GetTlepreState).
    std::function<bool()> isTlepre;
    // RaidersViewaManager.ExchangeNumber: the run an exchange granted.
    std::function<void(int begin, int count)> exchangeNumber;
    // RaidersViewaManager.OpenRaidersLotteryView: the settlement's result panel.
    std::function<void()> openLotteryView;
    // RaidersHistoryManager.UpdateMyList, while the records panel exists.
    std::function<void()> updateMyList;
    // The small tip window with the server's text of a refused exchange.
    std::function<void(const std::string& retMsg)> showRefusal;
};

class RaidersData {
public:
    enum CatchActivityStatus : int { INITIALSTATUS = 0, INPROGRESS = 1, OPENINGAWARD = 2 };

    static inline RaidersDataHooks hooks;

    static inline RaidersDataModule _RaidersDataModule;
    static inline RaidersSettlepreModule _RaidersSettlepreModule;
    static inline std::vector<RaidersSettlepreModule> _AllPlayerHistoryList;
    static inline std::vector<RaidersSettlepreModule> _MyHistoryList;

    // The points centre's view of the period (its lottery entry): kept equal to the period
    // record by every period reply.
    static inline int activityStatus = 0;
    static inline int allPlayersCatchCount = 0;
    static inline int catchNumberLimit = 0;

    // While the red-packet entry is open. A period request is not sent while another is on
    // its way, so a countdown that ends early never asks every second.
    static void SendGetTreasureDataRequest();
    // False when nothing was sent (entry closed, gates, or an exchange still on its way).
    static bool SendExchangerChatchNumRequest(int count);
    static void SendGetCatchWinRecordRequest(bool isSelf);
    static void SendGetPreCatchRequest();

    // The readers of the replies (a "success" reply): a key is read only when present, a
    // list refilled only when carried.
    static void UpdateRaidersData(const ReplyMap& reply);
    static void UpdateSetlepreData(const ReplyMap& reply);
    static void UpdateAllPlayerHistory(const engine::Json& list);
    static void UpdateMyHistory(const ReplyMap& reply);

    static const RaidersDataModule& GetRaidersData() { return _RaidersDataModule; }
    static const RaidersSettlepreModule& GetSettlepreData() { return _RaidersSettlepreModule; }
    static const std::vector<RaidersSettlepreModule>& GetAllPlayerHistoryData() { return _AllPlayerHistoryList; }
    static const std::vector<RaidersSettlepreModule>& GetMyHistoryData() { return _MyHistoryList; }

    // How many numbers the runs hold: the sum of (count + 1).
    static int GetTotalCount(const RaidersRuns& runs);
    // The numbers of the runs, "{0:000}" each, one blank between them.
    static std::string GetRunListText(const RaidersRuns& runs);
    // "HH:mm:ss" (any ':'-separated clock) as HHmmss: the last part counts 1, the one before
    // 100, the one before that 10000; an unreadable part counts 0.
    static long ChangeRaidersTimeToInteger(const std::string& time);
    // The clock part of a date-time text: from character 11 on ("" when shorter).
    static std::string ClockPart(const std::string& dateTime);
    // The winning number of two clock texts: the 4th to 6th digits from the right of a x b.
    static int GetRaidersWinningNumber(const std::string& beign, const std::string& end);
    // "a x b = p" with the winning digits in white.
    static std::string GetRaidersResultDetail(const std::string& beign, const std::string& end);
    // The period is in its draw: all numbers taken (a period with no limit yet counts too).
    static bool IsOpening() { return _RaidersDataModule.allPlayersCatchCount >= _RaidersDataModule.catchNumberLimit; }

    // A period request or an exchange is on its way (their buttons and polls wait for it).
    static bool PeriodRequestInFlight() { return periodInFlight_; }
    static bool ExchangePending() { return exchangePending_; }
    static bool SettlementPending() { return settlePending_; }

    // Everything back to the start of a run.
    static void Clear();

private:
    friend class RedPacketData;
    static inline bool periodInFlight_ = false;
    static inline bool exchangePending_ = false;
    static inline bool settlePending_ = false;
    // A settlement whose reply was lost: asked again from the next period reply while the
    // lottery panel is shown (the server answers a repeat with the same result, paying nothing).
    static inline bool settleOwed_ = false;
    static void ReadRuns(const engine::Json& list, RaidersRuns& out);
    static RaidersSettlepreModule ReadRecord(const ReplyMap& map, bool withRuns);
};
