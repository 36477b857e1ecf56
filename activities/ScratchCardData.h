#pragma once
// The scratch-card store: the day's sections with their cards, the rule view's rows, the
// scratch cash, its withdrawal records, the ranking rows per ranking kind and the marquee
// texts cut out of the reward server's notice list. Class-wide state that lives for the
// whole run; every data or scratch reply replaces the sections.
//
// Two things are kept on the device (the key-value store), because they hold money that a
// lost reply, a covered view or a restart must not lose:
// - the prize of the last card scratched (PendingPrizeKey) until the double-reward view has
//   decided its claim, so a card reply that came back stale is shown when the play view
//   opens next (ShowPendingPrize);
// - a claim that was sent and has not had its reply (KeptClaimKey), sent again after the
//   next login; the server pays a prize once and answers a repeated claim with success.
//
// The views above this layer hang on the hooks (the game installs them).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/model/RankItem.h"
#include "core/model/RecordItem.h"

#include "engine/Event.h"
#include "engine/platform/Json.h"

class ReplyMap;
class RedPacketData;

enum class ScratchStatus : int { LOCKED = 0, PENDING = 1, TIMEOUT = 2 };

// One card kind of a section.
struct ScratchCard {
    int mType = 0;
    int count = 0;
    int leftCount = 0;
};

// One section of the day.
struct ScratchSection {
    int scratchId = 0;
    int beginHour = 0;
    int intervalHour = 0;
    std::vector<ScratchCard> cardCountList;
    ScratchStatus status = ScratchStatus::LOCKED;
    // The start as "HH:00:00".
    std::string timeStr;

    int GetSendNum() const;
    int GetLoseNum() const;
    bool IsOnDoing() const { return status == ScratchStatus::PENDING; }
};

// One row of the rule view.
struct ScratchItem {
    std::string timeStr;
    int sendNum = 0;
    int loseNum = 0;
    bool isRun = false;
    bool isNext = false;
    bool isWait = false;
};

// The prize a scratch reply carried, as the play view is opened with it.
struct ScratchPrize {
    int scratchId = 0;
    int type = 0;
    int cate = 0;
    int count = 0;
};

struct ScratchCardDataHooks {
    // ViewContoller.StopLoading.
    std::function<void()> stopLoading;
    // Opens the play view (ScratchCardView) with the prize, unless one is open.
    std::function<void(const ScratchPrize&)> openScratchView;
    // ViewContoller.RefreshView of the main view and of the withdrawal view.
    std::function<void()> refreshMain;
    std::function<void()> refreshWithdrawal;
    // The message view with the title "Text_option_title" and this text key.
    std::function<void(const std::string& textKey)> showMessage;
    // MoneyPopTip.ShowAddAmount with the cash gained.
    std::function<void(float amount)> showAddAmount;
    // The scratch ranking of today, places 0 to 49, highest first (the profit store's request).
    std::function<void(RedPacketData&)> sendTodayRanking;
};

class ScratchCardData {
public:
    static inline ScratchCardDataHooks hooks;

    // The notice title that marks a scratch-card marquee text.
    static constexpr const char* MATCH_HORSE = "获得刮卡";
    // The device's kept prize and kept claim (see above).
    static constexpr const char* PendingPrizeKey = "ScratchPendingPrize";
    static constexpr const char* KeptClaimKey = "ScratchKeptClaim";

    static inline bool scratchEnabled = false;
    // The scratch cash in money units.
    static inline float moneyAmount = 0;
    static inline std::vector<ScratchSection> scratchSectionList;
    static inline std::vector<ScratchItem> itemList;
    // Null until the first record reply.
    static inline std::optional<std::vector<RecordItem>> scratchRecordList;
    static inline std::vector<std::string> hourseList;
    // Raised after every data or scratch reply has been read.
    static inline engine::Event<> ScratchRefresh;
    // The key of the newest card request (the main view sets it before the request and
    // clears it when hidden); null while the main view is hidden.
    static inline std::optional<std::string> TIME_KEY;

    // ---- the requests' replies (RedPacketData's senders call them) ----
    // A data reply (isReward false) or the sections of a scratch reply (true). Applied whole
    // or not at all; raises ScratchRefresh.
    static void AnalysisData(const ReplyMap& resultDict, bool isReward);
    // A scratch reply: the sections, then the prize when it holds "cate" and "count": kept on
    // the device and, when `current` (the request's key is still TIME_KEY), shown in the play
    // view. True when the reply held a prize.
    static bool ShowScratchViewReward(const ReplyMap& resultDict, int scratchId, int type, bool current);
    // A claim reply ("success"): the balance and the cash, then today's ranking.
    static void AnalysisClaim(RedPacketData& client, const ReplyMap& reply);
    // A record reply.
    static void AnalysisRecord(const ReplyMap& reply);

    static void SetScratchItem();
    static int GetCurScratchID();
    static bool CheckRemainTimes(int type);
    static int GetTotalSeconds(const std::string& timeStr);
    // Seconds until the next section starts by the server clock; 172800 without sections.
    static int GetNextRoundTime();
    // The same at the clock time "HH:mm:ss".
    static int NextRoundSecondsAt(const std::string& nowTime);
    // Sets the cash to newAp when index (the reply's "msgId") is newer than the last one
    // that set it; returns the first change above 0 of the list (shown when isflag and the
    // red-packet feature is open), or -1.
    static float UpdateScore(float newAp, int index, const engine::Json& list, bool isflag);

    // Empties hourseList, moves the "content" of every notice titled MATCH_HORSE into it and
    // returns the other notices in their order.
    static engine::Json FilterStratch(const engine::Json& list);

    // One row of a scratch-card ranking.
    struct ScratchRankItem {
        int rankIndex = 0;
        std::string rankName;
        std::string headUrl;
        std::string money;
        int firecracker = 0;
    };
    // Rebuilds the rows of one ranking kind from the profit store's rows of that kind, in the
    // reply's order (the store hands them in: it sits above this layer).
    static void SetScratchRankItem(int type, const std::vector<RankItem>& rows);
    // The rows of that kind, or null when none were built.
    static const std::vector<ScratchRankItem>* GetScratchRankData(int type);
    // "￥100" for the first place, "￥10" up to the tenth, the no-reward text below that.
    static std::string GetRewardString(int rankIndex);

    static const std::vector<ScratchItem>& GetScratchItemList() { return itemList; }
    static bool IsCardEnabled() { return scratchEnabled; }
    static const std::optional<std::vector<RecordItem>>& GetRecordItems() { return scratchRecordList; }
    static void SetRecordList(std::vector<RecordItem> list) { scratchRecordList = std::move(list); }

    // ---- the device's kept prize and claim ----
    static std::optional<ScratchPrize> GetPendingPrize();
    static void KeepPendingPrize(const ScratchPrize& prize);
    // The double-reward view decided the prize's claim (or that none goes).
    static void DropPendingPrize();
    // Opens the play view with the kept prize; false when none is kept.
    static bool ShowPendingPrize();
    // A claim is on its way (the claim buttons are inert until its reply).
    static bool ClaimPending() { return claimPending_; }
    // A card request is on its way (the card buttons are inert until its reply).
    static bool CardPending() { return cardPending_; }
    // The kept claim, sent again after a login (RedPacketDataHooks::afterLogin).
    static void SendKeptClaim(RedPacketData& client);
    static bool HasKeptClaim();

    // Everything back to the start of a run (the device's keys stay).
    static void Clear();

private:
    friend class RedPacketData;
    static std::map<int, std::vector<ScratchRankItem>>& RankRows();
    static inline int cashSessionIndex_ = 0;
    static inline bool claimPending_ = false;
    static inline bool cardPending_ = false;
};
