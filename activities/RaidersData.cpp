/*
 * Keeps the lottery's state current and turns it into the texts and numbers a view shows. Requests
 * pass through the RedPacketData instance and stop here while its entry is closed. Reply readers
 * write into the class-wide records: the period record is patched key by key, while the settled
 * record and both histories are replaced whole. The run and clock helpers at the end are pure
 * functions of their arguments, so they need no reply to have arrived.
 */
#include "activities/RaidersData.h"

#include <cstdlib>

#include "core/Format.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"

namespace {

// The constant exists for its initializer, which registers Clear as a reset hook during static
// initialization, before any method here is called.
const int kRaidersDataResetHook = engine::Engine::AddResetHook([] { RaidersData::Clear(); });

// Writes data even when it answers false, and it may then be null, so callers use the pointer only
// after true.
bool RaidersEntryOpen(RedPacketData*& data) {
    data = RedPacketData::Instance.Get();
    return data && data->GetRedPacketEntry();
}

}  // namespace

// Resets records, mirrors and request flags together, so no pending flag from the old run can
// block the new one. The installed hooks stay.
void RaidersData::Clear() {
    _RaidersDataModule = {};
    _RaidersSettlepreModule = {};
    _AllPlayerHistoryList.clear();
    _MyHistoryList.clear();
    activityStatus = 0;
    allPlayersCatchCount = 0;
    catchNumberLimit = 0;
    periodInFlight_ = false;
    exchangePending_ = false;
    settlePending_ = false;
    settleOwed_ = false;
}

void RaidersData::SendGetTreasureDataRequest() {
    RedPacketData* data = nullptr;
    if (RaidersEntryOpen(data)) data->SendGetTreasureDataRequest();
}

bool RaidersData::SendExchangerChatchNumRequest(int count) {
    RedPacketData* data = nullptr;
    // A closed entry short-circuits to false, which the caller sees just like a send that
    // RedPacketData declined.
    return RaidersEntryOpen(data) && data->SendExchangerChatchNumRequest(count);
}

void RaidersData::SendGetCatchWinRecordRequest(bool isSelf) {
    RedPacketData* data = nullptr;
    if (RaidersEntryOpen(data)) data->SendGetCatchWinRecordRequest(isSelf);
}

void RaidersData::SendGetPreCatchRequest() {
    RedPacketData* data = nullptr;
    if (RaidersEntryOpen(data)) data->SendGetPreCatchRequest(false);
}

void RaidersData::ReadRuns(const engine::Json& list, RaidersRuns& out) {
    // Cleared before the type check, so a value that is not an array leaves an empty list, not the
    // old runs.
    out.clear();
    if (!list.is_array()) return;
    for (const engine::Json& item : list) {
        const ReplyMap run(item);
        const int number = run.Int("number");
        const int count = run.Int("count");
        // A first number sent twice keeps its first place and takes the later count.
        bool merged = false;
        // Bound by reference so the new count lands in out itself. Runs (5,2), (9,0), (5,4) end as
        // (5,4), (9,0).
        for (auto& [first, more] : out)
            if (first == number) {
                more = count;
                merged = true;
            }
        if (!merged) out.emplace_back(number, count);
    }
}

void RaidersData::UpdateRaidersData(const ReplyMap& r) {
    RaidersDataModule& m = _RaidersDataModule;
    if (r.Has("activityId")) m.activityId = r.Int("activityId");
    if (r.Has("firstCatchTime")) m.firstCatchTime = r.Text("firstCatchTime");
    if (r.Has("activityStatus")) m.activityStatus = r.Int("activityStatus");
    if (r.Has("catchNumberLimit")) m.catchNumberLimit = r.Int("catchNumberLimit");
    if (r.Has("prize")) m.prize = r.Int("prize");
    if (r.Has("countLimit")) m.countLimit = r.Int("countLimit");
    if (r.Has("allPlayersCatchCount")) m.allPlayersCatchCount = r.Int("allPlayersCatchCount");
    if (r.Has("displayActivityId")) m.displayActivityId = r.Text("displayActivityId");
    if (r.Has("numberList")) ReadRuns(r.List("numberList"), m.numberList);
    // Copied outside the key tests, so the mirrors match the record even after a reply that
    // carried none of these keys.
    activityStatus = m.activityStatus;
    allPlayersCatchCount = m.allPlayersCatchCount;
    catchNumberLimit = m.catchNumberLimit;
}

// Starts from a default record, so an absent key gives 0 or empty text and never a value of an
// earlier reply. Without withRuns the run list stays empty even if the reply has one.
RaidersSettlepreModule RaidersData::ReadRecord(const ReplyMap& r, bool withRuns) {
    RaidersSettlepreModule m;
    if (r.Has("activityId")) m.activityId = r.Int("activityId");
    if (r.Has("displayActivityId")) m.displayActivityId = r.Text("displayActivityId");
    if (r.Has("beginTime")) m.beginTime = r.Text("beginTime");
    if (r.Has("endTime")) m.endTime = r.Text("endTime");
    if (r.Has("firstCatchTime")) m.firstCatchTime = r.Text("firstCatchTime");
    if (r.Has("catchNumber")) m.catchNumber = r.Int("catchNumber");
    if (r.Has("prize")) m.prize = r.Int("prize");
    if (r.Has("playerId")) m.playerId = r.Int("playerId");
    if (r.Has("catchCount")) m.catchCount = r.Int("catchCount");
    if (r.Has("nickname")) m.nickname = r.Text("nickname");
    if (r.Has("headImgUrl")) m.headImgUrl = r.Text("headImgUrl");
    if (withRuns && r.Has("preNumberList")) ReadRuns(r.List("preNumberList"), m.preNumberList);
    return m;
}

void RaidersData::UpdateSetlepreData(const ReplyMap& r) { _RaidersSettlepreModule = ReadRecord(r, true); }

// The old list goes first, so a non-array empties the history. Elements that are not objects are
// skipped.
void RaidersData::UpdateAllPlayerHistory(const engine::Json& list) {
    _AllPlayerHistoryList.clear();
    if (!list.is_array()) return;
    for (const engine::Json& item : list)
        if (item.is_object()) _AllPlayerHistoryList.push_back(ReadRecord(ReplyMap(item), false));
}

// The reply itself is the one record, so the list holds exactly one entry afterwards, with
// defaults for whatever was not carried.
void RaidersData::UpdateMyHistory(const ReplyMap& r) {
    _MyHistoryList.clear();
    _MyHistoryList.push_back(ReadRecord(r, true));
}

int RaidersData::GetTotalCount(const RaidersRuns& runs) {
    int total = 0;
    // The first number is not part of the count, hence the + 1: runs (5,2) and (9,0) hold 3 + 1 =
    // 4 numbers.
    for (const auto& [first, more] : runs) total += more + 1;
    return total;
}

std::string RaidersData::GetRunListText(const RaidersRuns& runs) {
    std::string text;
    for (const auto& [first, more] : runs)
        for (int n = first; n <= first + more; ++n) {
            // The blank goes before every number but the first, so none trails: (5,2), (9,0) read
            // "005 006 007 009".
            if (!text.empty()) text += ' ';
            text += Format("{0:000}", n);
        }
    return text;
}

long RaidersData::ChangeRaidersTimeToInteger(const std::string& time) {
    std::vector<long> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = time.find(':', start);
        const std::string part = time.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        // strtol leaves end at the start when it finds no digits. The part is still pushed as 0,
        // so the others keep their weights.
        parts.push_back(end && end != part.c_str() ? value : 0);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    long sum = 0, weight = 1;
    // Walks from the last part and stops after weight 10000, so parts before the last three are
    // ignored: "12:34:56" gives 56 + 3400 + 120000 = 123456. The index is tested before it is
    // decremented because size_t cannot go below zero.
    for (size_t i = parts.size(); i-- > 0 && weight <= 10000; weight *= 100) sum += parts[i] * weight;
    return sum;
}

std::string RaidersData::ClockPart(const std::string& dateTime) { return dateTime.size() > 11 ? dateTime.substr(11) : ""; }

int RaidersData::GetRaidersWinningNumber(const std::string& beign, const std::string& end) {
    // Widened before multiplying, since two six-digit clocks can exceed 32 bits. "12:34:56" and
    // "10:00:00" give 123456 x 100000 = 12345600000, whose winning digits are 600.
    const long long p = static_cast<long long>(ChangeRaidersTimeToInteger(beign)) * ChangeRaidersTimeToInteger(end);
    return static_cast<int>((p / 1000) % 1000);
}

std::string RaidersData::GetRaidersResultDetail(const std::string& beign, const std::string& end) {
    const long long a = ChangeRaidersTimeToInteger(beign);
    const long long b = ChangeRaidersTimeToInteger(end);
    const long long p = a * b;
    // Splits the product into head, winning three and last three, here 12345, 600 and 000. The
    // middle expression must stay the same as in GetRaidersWinningNumber, or the text would
    // highlight another number.
    return Format("{0}x{1} = {2}<color=#ffffff>{3:000}</color>{4:000}", a, b, p / 1000000, (p / 1000) % 1000, p % 1000);
}
