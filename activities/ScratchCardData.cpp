/*
 * Turns the reward server's scratch-card replies into class-wide state and derives the rule view's
 * rows, the countdown and the ranking rows from it. AnalysisData swaps in new sections, rebuilds
 * the rows and then raises ScratchRefresh. A scratch reply takes that path first, after which its
 * prize is written to the device and may open the play view. Cash that arrives with a prize or a
 * claim goes through UpdateScore, which uses the message number to ignore overtaken replies.
 * Clear, run by the engine's reset, empties the memory state but not the device's keys.
 */
#include "activities/ScratchCardData.h"

#include <charconv>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// The hour is padded to two digits: 9 gives "09:00:00".
std::string ScratchHourText(int beginHour) { return Format("{0:D2}:00:00", beginHour); }

// A run starts with an empty store.
void ScratchResetOnce() {
    // The static is initialised on the first call only, so the hook is added once however many
    // replies come in.
    static const int hook = engine::Engine::AddResetHook([] { ScratchCardData::Clear(); });
    (void)hook;
}

}  // namespace

int ScratchSection::GetSendNum() const {
    int n = 0;
    for (const ScratchCard& c : cardCountList) n += c.count;
    return n;
}

// Adds up leftCount, so the result is the number of cards still left in the section.
int ScratchSection::GetLoseNum() const {
    int n = 0;
    for (const ScratchCard& c : cardCountList) n += c.leftCount;
    return n;
}

void ScratchCardData::AnalysisData(const ReplyMap& resultDict, bool isReward) {
    ScratchResetOnce();
    // Read into locals first: a reply that lacks a required key changes nothing.
    bool enabled = scratchEnabled;
    float amount = moneyAmount;
    // A scratch reply is not read for these two keys; the current values are written back
    // unchanged.
    if (!isReward) {
        enabled = resultDict.Bool("scratchEnabled");
        amount = resultDict.Float("amount");
    }
    (void)resultDict.Int("scratchCount");
    (void)resultDict.Int("dailyScratchCount");
    std::vector<ScratchSection> sections;
    for (const engine::Json& entry : resultDict.List("scratchList")) {
        ReplyMap s(entry);
        ScratchSection section;
        section.scratchId = s.Int("scratchId");
        section.beginHour = s.Int("beginHour");
        section.timeStr = ScratchHourText(section.beginHour);
        section.intervalHour = s.Int("intervalHour");
        section.status = static_cast<ScratchStatus>(s.Int("status"));
        for (const engine::Json& cardEntry : s.List("cardCountList")) {
            ReplyMap c(cardEntry);
            section.cardCountList.push_back({c.Int("type"), c.Int("count"), c.Int("leftCount")});
        }
        sections.push_back(std::move(section));
    }
    scratchEnabled = enabled;
    moneyAmount = amount;
    scratchSectionList = std::move(sections);
    // The rows are built from scratchSectionList, so this has to follow the swap, and the event
    // comes last so that its listeners find the new rows.
    SetScratchItem();
    ScratchRefresh.Invoke();
}

// Marks the running, next and waiting rows. With four sections of which the second is pending, row
// 2 runs, row 3 is next, and rows 3 and 4 wait. If the fourth is pending instead, the next one
// wraps round to row 1, and only row 1 waits.
void ScratchCardData::SetScratchItem() {
    itemList.clear();
    for (const ScratchSection& s : scratchSectionList)
        itemList.push_back({ScratchHourText(s.beginHour), s.GetSendNum(), s.GetLoseNum(),
                            s.status == ScratchStatus::PENDING, false, false});
    // With an empty list neither loop runs, so the modulo never sees n = 0. A single running
    // section becomes its own next one.
    const size_t n = itemList.size();
    for (size_t i = 0; i < n; ++i)
        if (itemList[i].isRun) itemList[(i + 1) % n].isNext = true;
    // Waiting starts at the first row marked next; when nothing is pending no row is marked, and
    // none waits.
    for (size_t i = 0; i < n; ++i) {
        if (!itemList[i].isNext) continue;
        // After the day's last running section only tomorrow's first one waits.
        const bool lastRuns = itemList[n - 1].isRun;
        for (size_t j = i; j < n; ++j) {
            itemList[j].isWait = true;
            if (lastRuns) break;
        }
        break;
    }
}

// The sections are applied before the prize is looked for, so a reply without one still refreshes
// the store and then returns false.
bool ScratchCardData::ShowScratchViewReward(const ReplyMap& resultDict, int scratchId, int type, bool current) {
    AnalysisData(resultDict, true);
    if (!resultDict.Has("cate") || !resultDict.Has("count")) return false;
    const ScratchPrize prize{scratchId, type, resultDict.Int("cate"), resultDict.Int("count")};
    // A cash prize is paid with the card; its reply brings the new cash.
    if (resultDict.Has("amount") && resultDict.Has("msgId"))
        UpdateScore(resultDict.Float("amount"), resultDict.Int("msgId"),
                    resultDict.Has("changeAmountList") ? resultDict.List("changeAmountList") : engine::Json::array(),
                    false);
    // The server offers this prize again until it is claimed: a claim kept from before was
    // either paid already or will be made again for it.
    engine::PlayerPrefs::DeleteKey(KeptClaimKey);
    // This also saves the store, which covers the key deleted just above. The prize is kept before
    // the view opens, so it is on the device whether or not the view is shown.
    KeepPendingPrize(prize);
    if (current && hooks.openScratchView) hooks.openScratchView(prize);
    return true;
}

// A reply without "score" leaves balance and cash alone, yet the ranking is still requested. One
// with "score" is expected to bring "msgId" and "amount" too, as both are read without a Has
// check.
void ScratchCardData::AnalysisClaim(RedPacketData& client, const ReplyMap& reply) {
    if (reply.Has("score")) {
        const engine::Json none = engine::Json::array();
        client.UpdateScore(reply.Int("score"), reply.Int("msgId"),
                           reply.Has("changeScoreList") ? reply.List("changeScoreList") : none, true);
        UpdateScore(reply.Float("amount"), reply.Int("msgId"),
                    reply.Has("changeAmountList") ? reply.List("changeAmountList") : none, true);
    }
    if (hooks.sendTodayRanking) hooks.sendTodayRanking(client);
}

// Rows are gathered in a local list and stored at the end. An empty "recordList" therefore leaves
// an empty list, which differs from the null that means no reply yet. A missing field keeps the
// default of RecordItem.
void ScratchCardData::AnalysisRecord(const ReplyMap& reply) {
    std::vector<RecordItem> list;
    for (const engine::Json& entry : reply.List("recordList")) {
        ReplyMap r(entry);
        RecordItem item;
        if (r.Has("payTime")) item.time = r.Text("payTime");
        if (r.Has("amount")) item.amount = static_cast<float>(r.Int("amount"));
        if (r.Has("resultCode")) item.resultCode = r.Text("resultCode");
        list.push_back(std::move(item));
    }
    scratchRecordList = std::move(list);
}

// Gives the first pending section in list order, or -1 when none is pending.
int ScratchCardData::GetCurScratchID() {
    for (const ScratchSection& s : scratchSectionList)
        if (s.status == ScratchStatus::PENDING) return s.scratchId;
    return -1;
}

// Cards left over in locked or timed-out sections don't count.
bool ScratchCardData::CheckRemainTimes(int type) {
    for (const ScratchSection& s : scratchSectionList) {
        if (s.status != ScratchStatus::PENDING) continue;
        for (const ScratchCard& c : s.cardCountList)
            if (c.mType == type && c.leftCount > 0) return true;
    }
    return false;
}

// Reads up to three parts split at colons: "01:02:03" gives 3600 + 120 + 3 = 3723. A part that is
// missing or doesn't start with a number stays 0, so "08:30" gives 30600 and an empty text 0.
int ScratchCardData::GetTotalSeconds(const std::string& timeStr) {
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= timeStr.size(); ++i) {
        size_t colon = timeStr.find(':', start);
        const std::string_view piece(timeStr.data() + start,
                                     (colon == std::string::npos ? timeStr.size() : colon) - start);
        std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// A start that has already passed today counts for tomorrow. At "22:00:00" (79200), sections at 8
// and 20 o'clock give 28800 - 79200 + 86400 = 36000 and 79200, so the result is 36000. A section
// that starts exactly now gives 0, because only an earlier start is moved by a day.
int ScratchCardData::NextRoundSecondsAt(const std::string& nowTime) {
    const int n = GetTotalSeconds(nowTime);
    int best = 172800;
    for (const ScratchSection& s : scratchSectionList) {
        const int start = GetTotalSeconds(s.timeStr);
        int d = start - n;
        if (start < n) d += 86400;
        if (d < best) best = d;
    }
    return best;
}

int ScratchCardData::GetNextRoundTime() {
    const std::string now = DataManager::GetServerTime().ToString("yyyy-MM-dd HH:mm:ss");
    // Keeps the clock part after the space, the form NextRoundSecondsAt expects.
    const std::string time = now.substr(now.find(' ') + 1);
    engine::Log::Error("nowTime:" + time);
    return NextRoundSecondsAt(time);
}

// Setting the cash and finding the gain are independent: after message 7, a reply numbered 5
// leaves the cash alone but its gain is still returned and may be shown. A list reading -2, 0,
// 3.5, 4 yields 3.5.
float ScratchCardData::UpdateScore(float newAp, int index, const engine::Json& list, bool isflag) {
    ScratchResetOnce();
    // Replies can overtake each other: only a newer "msgId" sets the cash.
    if (index > cashSessionIndex_) {
        moneyAmount = newAp;
        cashSessionIndex_ = index;
    }
    float gained = -1;
    if (list.is_array())
        for (const engine::Json& entry : list) {
            std::optional<std::string> text = ReplyMap::TextForm(entry);
            if (!text) continue;
            char* end = nullptr;
            const float v = std::strtof(text->c_str(), &end);
            // When strtof reads no number, end stays at the start of the text and the entry is
            // skipped.
            if (end != text->c_str() && v > 0) {
                gained = v;
                break;
            }
        }
    if (gained < 0) return -1;
    RedPacketData* client = RedPacketData::Instance.Get();
    // The tip needs the flag, a living client, its open entry and an installed hook; the return
    // value is the same without them.
    if (isflag && client && client->GetRedPacketEntry() && hooks.showAddAmount) hooks.showAddAmount(gained);
    return gained;
}

// hourseList is emptied before the input is checked, so a value that is no array leaves it empty
// as well. A matching notice without a text "content" still adds an empty string.
engine::Json ScratchCardData::FilterStratch(const engine::Json& list) {
    hourseList.clear();
    engine::Json others = engine::Json::array();
    if (!list.is_array()) return others;
    for (const engine::Json& notice : list) {
        auto title = notice.is_object() ? notice.find("title") : notice.end();
        if (notice.is_object() && title != notice.end() && title->is_string() &&
            title->get<std::string>() == MATCH_HORSE) {
            auto content = notice.find("content");
            hourseList.push_back(content != notice.end() && content->is_string() ? content->get<std::string>() : "");
        } else {
            others.push_back(notice);
        }
    }
    return others;
}

// The map and its reset hook come into being on the first call.
std::map<int, std::vector<ScratchCardData::ScratchRankItem>>& ScratchCardData::RankRows() {
    static std::map<int, std::vector<ScratchRankItem>> rows;
    // A new run starts without rows.
    static const int hook = engine::Engine::AddResetHook([] { rows.clear(); });
    (void)hook;
    return rows;
}

// Replaces the rows of this kind only. The reward text follows each row's own ranking, not its
// position in the list.
void ScratchCardData::SetScratchRankItem(int type, const std::vector<RankItem>& rows) {
    std::vector<ScratchRankItem> made;
    made.reserve(rows.size());
    for (const RankItem& row : rows)
        made.push_back({row.ranking, row.nickname, row.headImgUrl, GetRewardString(row.ranking), row.score});
    RankRows()[type] = std::move(made);
}

// The pointer leads into the stored map: rebuilding the kind changes the rows behind it, and Clear
// makes it invalid.
const std::vector<ScratchCardData::ScratchRankItem>* ScratchCardData::GetScratchRankData(int type) {
    auto& rows = RankRows();
    auto it = rows.find(type);
    return it == rows.end() ? nullptr : &it->second;
}

std::string ScratchCardData::GetRewardString(int rankIndex) {
    if (rankIndex == 1) return "￥100";
    if (rankIndex > 10) return LocalizeUtil::GetText("rankNoReward");
    return "￥10";
}

// ---- the device's kept prize and claim ----

std::optional<ScratchPrize> ScratchCardData::GetPendingPrize() {
    const std::string text = engine::PlayerPrefs::GetString(PendingPrizeKey, "");
    if (text.empty()) return std::nullopt;
    std::optional<engine::Json> json = engine::ParseJson(text, PendingPrizeKey);
    if (!json || !json->is_object()) return std::nullopt;
    ScratchPrize prize;
    // These are the keys KeepPendingPrize writes. One that is missing or not an integer rejects
    // the whole prize, so no caller gets a half-filled one.
    for (auto [key, field] : {std::pair{"scratchId", &prize.scratchId}, std::pair{"type", &prize.type},
                              std::pair{"cate", &prize.cate}, std::pair{"count", &prize.count}}) {
        auto it = json->find(key);
        if (it == json->end() || !it->is_number_integer()) {
            engine::Log::Error(std::string("ScratchCardData: the kept prize has no ") + key);
            return std::nullopt;
        }
        *field = it->get<int>();
    }
    return prize;
}

// There is one key for all prizes, so a newer prize overwrites the one kept before.
void ScratchCardData::KeepPendingPrize(const ScratchPrize& prize) {
    engine::Json json = engine::Json::object();
    json["scratchId"] = prize.scratchId;
    json["type"] = prize.type;
    json["cate"] = prize.cate;
    json["count"] = prize.count;
    engine::PlayerPrefs::SetString(PendingPrizeKey, engine::WriteJson(json));
    engine::PlayerPrefs::Save();
}

void ScratchCardData::DropPendingPrize() {
    engine::PlayerPrefs::DeleteKey(PendingPrizeKey);
    engine::PlayerPrefs::Save();
}

// Showing the prize doesn't remove it; DropPendingPrize does that. The result is true for a kept
// prize even when no view hook is installed.
bool ScratchCardData::ShowPendingPrize() {
    std::optional<ScratchPrize> prize = GetPendingPrize();
    if (!prize) return false;
    if (hooks.openScratchView) hooks.openScratchView(*prize);
    return true;
}

bool ScratchCardData::HasKeptClaim() { return !engine::PlayerPrefs::GetString(KeptClaimKey, "").empty(); }

void ScratchCardData::SendKeptClaim(RedPacketData& client) {
    const std::string text = engine::PlayerPrefs::GetString(KeptClaimKey, "");
    if (text.empty()) return;
    std::optional<engine::Json> json = engine::ParseJson(text, KeptClaimKey);
    // Both values are checked for presence and type before they are read for the request. Sending
    // leaves the key in place here; only an unreadable claim is deleted.
    const bool readable = json && json->is_object() && json->contains("scratchId") &&
                          (*json)["scratchId"].is_number_integer() && json->contains("isDouble") &&
                          (*json)["isDouble"].is_boolean();
    if (!readable) {
        engine::Log::Error("ScratchCardData: the kept claim cannot be read; dropped");
        engine::PlayerPrefs::DeleteKey(KeptClaimKey);
        return;
    }
    client.SendClaimScratchRewardRequest((*json)["scratchId"].get<int>(), (*json)["isDouble"].get<bool>());
}

void ScratchCardData::Clear() {
    scratchEnabled = false;
    moneyAmount = 0;
    scratchSectionList.clear();
    itemList.clear();
    // Reset rather than emptied, which brings back the state before the first record reply.
    scratchRecordList.reset();
    hourseList.clear();
    TIME_KEY.reset();
    RankRows().clear();
    // Goes back to 0 together with the cash; otherwise a new run's replies with lower message
    // numbers could not set it.
    cashSessionIndex_ = 0;
    claimPending_ = false;
    cardPending_ = false;
}
