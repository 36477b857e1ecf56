/*
 * Sends the wheel and spin requests through RedPacketData and turns their replies into class-wide
 * counts and a prize map. UpdateData fills the store and sets _bInitData, which goes out with the
 * next data request, so that reply can be read as an update. Both reply readers store their counts
 * before calling a hook, so a view that redraws from the getters sees the new numbers.
 */
#include "activities/WheelData.h"

#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "engine/platform/Hmac.h"
#include "engine/platform/Settings.h"

namespace {
// Registered during static initialisation, so an engine reset also empties this store; without it
// the class-wide counts and prizes would carry over into the next run.
const int kWheelDataResetHook = engine::Engine::AddResetHook([] { WheelData::Clear(); });

int WheelCountOrZero(const ReplyMap& reply, const char* key) { return reply.Has(key) ? reply.Int(key) : 0; }
// A missing key gives -1, which UpdateCount takes as "keep"; WheelCountOrZero would wipe the count
// instead.
int WheelCountOrKeep(const ReplyMap& reply, const char* key) { return reply.Has(key) ? reply.Int(key) : -1; }
int WheelNotBelowZero(int v) { return v < 0 ? 0 : v; }
}  // namespace

void WheelData::SendGetWheelDataRequest() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data || !data->GetRedPacketEntry()) return;
    data->SendGetWheelDataRequest(_bInitData);
}

bool WheelData::SendWheelRequest() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data) return false;
    // The check value covers the count as stored now: device "abc" with _rotateCount 7 signs
    // "abc:7". UpdateCount must therefore have taken in the last spin's reply before the next spin
    // is sent.
    const int seccode = SecCode(engine::Settings::GetString(SecKeySetting), data->deviceID, _rotateCount);
    return data->SendWheelRequest(seccode);
}

int WheelData::SecCode(const std::string& key, const std::string& deviceId, int rotateCount) {
    return engine::HmacSha256Int32(key, deviceId + ":" + std::to_string(rotateCount));
}

void WheelData::UpdateData(const engine::Json& prizeList, int rotateCount, int dailyRotateCount,
                           int allPlayersRotateCount) {
    _rotateCount = WheelNotBelowZero(rotateCount);
    _dailyRotateCount = WheelNotBelowZero(dailyRotateCount);
    _allPlayersRotateCount = WheelNotBelowZero(allPlayersRotateCount);
    SetData(prizeList);
    _bInitData = true;
}

void WheelData::SetData(const engine::Json& prizeList) {
    // Cleared before the type check, so a list that is not an array leaves no old prizes behind.
    _wheelData.clear();
    if (!prizeList.is_array()) return;
    int position = 0;
    for (const engine::Json& entry : prizeList) {
        ReplyMap prize(entry);
        WheelModule m;
        m.prizeId = prize.Int("prizeId");
        m.descr = prize.Text("descr");
        m.prize = prize.Int("prize");
        // The key is the place in the list, counted from 0, not the prize id: ids 12, 5, 9 land on
        // 0, 1, 2, and GetPrizeIndex(5) gives 1.
        _wheelData[position++] = m;
    }
}

void WheelData::UpdateCount(int rotateCount, int dailyRotateCount, int allPlayersRotateCount) {
    if (rotateCount >= 0) _rotateCount = rotateCount;
    if (dailyRotateCount >= 0) _dailyRotateCount = dailyRotateCount;
    if (allPlayersRotateCount >= 0) _allPlayersRotateCount = allPlayersRotateCount;
}

int WheelData::GetPrizeIndex(int prizeId) {
    // The map runs in rising position, so of two entries with the same id the first one is found.
    for (const auto& [position, m] : _wheelData)
        if (m.prizeId == prizeId) return position;
    return -1;
}

int WheelData::GetPrizeById(int prizeId) {
    for (const auto& [position, m] : _wheelData)
        if (m.prizeId == prizeId) return m.prize;
    // An unknown id gives the same 0 as a prize worth 0.
    return 0;
}

std::string WheelData::GetPrizeDes(int prizeId) {
    for (const auto& [position, m] : _wheelData)
        if (m.prizeId == prizeId) return m.descr;
    return "";
}

void WheelData::AnalysisWheelData(const ReplyMap& reply, bool isUpdate) {
    if (isUpdate) {
        UpdateCount(-1, -1, WheelCountOrKeep(reply, "allPlayersRotateCount"));
        if (hooks.updateLuckyDraw) hooks.updateLuckyDraw();
        return;
    }
    const int rotate = WheelCountOrZero(reply, "rotateCount");
    const int daily = WheelCountOrZero(reply, "dailyRotateCount");
    const int all = WheelCountOrZero(reply, "allPlayersRotateCount");
    if (reply.Has("wheelEnabled"))
        if (RedPacketData* data = RedPacketData::Instance.Get()) data->wheelEnable = reply.Bool("wheelEnabled");
    // Without a prize list the three counts read above are not stored, and the store does not
    // switch to update mode.
    if (reply.Has("prizeList")) UpdateData(reply.List("prizeList"), rotate, daily, all);
    if (reply.Has("dailyRotateCountLimit")) SetMaxLotteryTime(reply.Int("dailyRotateCountLimit"));
}

bool WheelData::AnalysisWheelReply(const ReplyMap& reply) {
    UpdateCount(WheelCountOrKeep(reply, "rotateCount"), WheelCountOrKeep(reply, "dailyRotateCount"),
                WheelCountOrKeep(reply, "allPlayersRotateCount"));
    if (hooks.updateLuckyDraw) hooks.updateLuckyDraw();
    // Stays 0 when the reply has no score or there is no RedPacketData; the dial is still handed
    // its prize.
    int amount = 0;
    if (reply.Has("score"))
        if (RedPacketData* data = RedPacketData::Instance.Get())
            amount = data->UpdateScore(reply.Int("score"), reply.Int("msgId"), reply.List("changeScoreList"), false);
    const int prizeId = reply.Int("prizeId");
    if (hooks.wheelUpdate) hooks.wheelUpdate(prizeId, amount);
    RedPacketData::SendPlayerEvent(RedPacketData::FINISH_COUNT, RedPacketData::ROTATE_WHEEL_COUNT, 0, 1);
    return true;
}

void WheelData::Clear() {
    _bInitData = false;
    _wheelData.clear();
    _rotateCount = 0;
    _dailyRotateCount = 0;
    _allPlayersRotateCount = 0;
    _maxRotateCount = 0;
}
