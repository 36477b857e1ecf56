/*
 * Reads the quiz replies into class-wide records and passes the quiz requests on to RedPacketData.
 * Each reader fills a local record first and moves it into the store as its last step, so a read
 * that ends early by an exception leaves the stored record as it was. The list helpers below serve
 * these readers, and Clear returns all the records to their defaults.
 */
#include "activities/QuizData.h"

#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"

namespace {
// Initialised for its side effect: the call registers Clear as a reset hook during static
// initialisation, before any quiz code has to run.
const int kQuizDataResetHook = engine::Engine::AddResetHook([] { QuizData::Clear(); });

// A list of integers; each entry an integer or its decimal text, else the reply is short.
std::vector<int> QuizIntList(const ReplyMap& reply, const char* key) {
    std::vector<int> out;
    const engine::Json& list = reply.List(key);
    if (!list.is_array()) return out;
    for (const engine::Json& entry : list) {
        // Wrapping the bare entry under a key lets ReplyMap::Int do the conversion, so list
        // entries follow the same rules as single values.
        ReplyMap holder(engine::Json{{"v", entry}});
        out.push_back(holder.Int("v"));
    }
    return out;
}

// With full false the player fields are not looked up at all and keep 0 and empty text; the
// player's own records do not carry them.
QuizHistoryItemModule QuizRecord(const ReplyMap& entry, bool full) {
    QuizHistoryItemModule m;
    m.activityId = entry.Int("activityId");
    m.guessNumber = entry.Int("guessNumber");
    m.prize = entry.Int("prize");
    if (full) {
        m.playerId = entry.Int("playerId");
        m.nickname = entry.Text("nickname");
        m.headImgUrl = entry.Text("headImgUrl");
    }
    return m;
}

std::vector<QuizHistoryItemModule> QuizRecords(const ReplyMap& reply, bool full) {
    std::vector<QuizHistoryItemModule> out;
    const engine::Json& list = reply.List("recordList");
    if (!list.is_array()) return out;
    for (const engine::Json& entry : list) out.push_back(QuizRecord(ReplyMap(entry), full));
    return out;
}

}  // namespace

// With no RedPacketData instance or a closed entry the request is dropped silently; the null test
// must stay first.
void QuizData::SendGetQuizRequest() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (data && data->GetRedPacketEntry()) data->SendGetQuizRequest();
}

void QuizData::SendGetHistoryRequest(bool isSelf) {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (data && data->GetRedPacketEntry()) data->SendGetQuizHistoryRequest(isSelf);
}

void QuizData::SendSettlepreguessRequest() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (data && data->GetRedPacketEntry()) data->SendSettlepreguessRequest();
}

// The cast keeps the subtraction signed: a limit of 3 with 5 numbers gives -2, not a huge unsigned
// value. Nothing clamps the result at 0.
int QuizData::GetLimitCount() {
    return _QuizModule.countLimit - static_cast<int>(_QuizModule.numberList.size());
}

bool QuizData::UpdateQuizData(const ReplyMap& reply) {
    QuizModule m;
    m.activityId = reply.Int("activityId");
    m.beginTime = reply.Text("beginTime");
    m.endTime = reply.Text("endTime");
    m.activityStatus = reply.Int("activityStatus");
    m.prize = reply.Int("prize");
    m.countLimit = reply.Int("countLimit");
    m.allPlayersGuessCount = reply.Int("allPlayersGuessCount");
    m.cumulAllPlayersRotateCount = reply.Int("cumulAllPlayersRotateCount");
    m.numberDistriCountList = QuizIntList(reply, "numberDistriCountList");
    m.numberList = QuizIntList(reply, "numberList");
    // Assigns into the existing object, so the header's references to its members (activityStatus,
    // limitCount, allPlayerQuizTimes) stay valid and show the new values.
    _QuizModule = std::move(m);
    _bQuizReceived = true;
    return true;
}

bool QuizData::UpdateHistory(const ReplyMap& reply) {
    QuizHistoryModule m;
    m.totalPrize = reply.Int("totalPrize");
    m.totalRecordCount = reply.Int("totalRecordCount");
    m.recordList = QuizRecords(reply, true);
    m.received = true;
    _QuizHistoryModule = std::move(m);
    return true;
}

bool QuizData::UpdateMyHistory(const ReplyMap& reply) {
    // Starts from a copy of the stored record because this reply may leave out either total; an
    // absent one keeps its last value. The record list is replaced each time.
    QuizHistoryModule m = _QuizMyHistoryModule;
    if (reply.Has("totalPrize")) m.totalPrize = reply.Int("totalPrize");
    if (reply.Has("totalRecordCount")) m.totalRecordCount = reply.Int("totalRecordCount");
    m.recordList = QuizRecords(reply, false);
    m.received = true;
    _QuizMyHistoryModule = std::move(m);
    return true;
}

bool QuizData::UpdateSetlepreData(const ReplyMap& reply) {
    QuizSettlepreModule m;
    m.activityId = reply.Int("activityId");
    m.beginTime = reply.Text("beginTime");
    m.endTime = reply.Text("endTime");
    m.guessNumber = reply.Int("guessNumber");
    m.prize = reply.Int("prize");
    m.playerId = reply.Int("playerId");
    m.guessCount = reply.Int("guessCount");
    m.nickname = reply.Text("nickname");
    m.headImgUrl = reply.Text("headImgUrl");
    m.preNumberList = QuizIntList(reply, "preNumberList");
    _QuizSettlepreModule = std::move(m);
    return true;
}

std::string QuizData::GuessLineText(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Index 5 is the sixth number, so five numbers get no trailing break; 1 to 6 give "  1  2
        // 3  4  5", a line break, then "  6".
        if (i == 5) text += "\n";
        text += "  " + std::to_string(numbers[i]);
    }
    return text;
}

std::string QuizData::GuessListText(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) text += (i ? "  " : "") + std::to_string(numbers[i]);
    return text;
}

// The hooks are left installed; only the data and the received flag go back.
void QuizData::Clear() {
    _QuizModule = QuizModule{};
    _QuizHistoryModule = QuizHistoryModule{};
    _QuizMyHistoryModule = QuizHistoryModule{};
    _QuizSettlepreModule = QuizSettlepreModule{};
    _bQuizReceived = false;
}
