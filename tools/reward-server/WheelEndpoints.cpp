// The points wheel ("getwheeldata.php", "rotatewheel.php").
//
// The server holds the prizes (settings "rewardServer.wheelPrizes"), each device's spin
// counts (player values "wheel:rotateCount", and "wheel:dailyCount" for the day in
// "wheel:day") and all players' spins (the server counter "wheelSpins"). A spin carries the
// check value of the device's total count (HMAC-SHA-256 under "reward.wheelSecKey", see
// WheelData); the server draws the prize, credits it and counts the spin in one transaction.
// A spin whose check value is that of the count before the last spin repeats that spin: its
// reply was lost, so it is answered with the same prize and the current state and pays
// nothing again. Any other check value is refused (-5); so is a spin over the daily limit.
// The check proves nothing a client cannot copy: a real deployment binds each spin to a
// nonce it handed out.
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/platform/Hmac.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr const char* kWheelRotateKey = "wheel:rotateCount";
constexpr const char* kWheelDailyKey = "wheel:dailyCount";
constexpr const char* kWheelDayKey = "wheel:day";
constexpr const char* kWheelLastKey = "wheel:last";
constexpr const char* kWheelSpinsCounter = "wheelSpins";

std::string WheelToday(const EndpointCall& call) { return ServerTimeText(call.now).substr(0, 10); }

int64_t WheelStored(EndpointCall& call, const char* key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

int64_t WheelDaily(EndpointCall& call) {
    return call.store.GetValue(call.player->playerId, kWheelDayKey) == WheelToday(call) ? WheelStored(call, kWheelDailyKey)
                                                                                        : 0;
}

int32_t WheelCode(const EndpointCall& call, int64_t rotateCount) {
    return engine::HmacSha256Int32(call.settings.wheelSecKey, call.player->deviceId + ":" + std::to_string(rotateCount));
}

// The prize of the device's spin number `rotateCount`: a fixed draw by weight.
const PointsWheelPrize* WheelDraw(const EndpointCall& call, int64_t rotateCount) {
    int64_t total = 0;
    for (const PointsWheelPrize& p : call.settings.wheelPrizes) total += p.weight;
    if (total <= 0) return nullptr;
    uint64_t h = 1469598103934665603ull;
    for (int64_t part : {call.settings.wheelSeed, call.player->playerId, rotateCount})
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(part >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    int64_t pick = static_cast<int64_t>(h % static_cast<uint64_t>(total));
    for (const PointsWheelPrize& p : call.settings.wheelPrizes) {
        if (pick < p.weight) return &p;
        pick -= p.weight;
    }
    return &call.settings.wheelPrizes.back();
}

json WheelCounts(EndpointCall& call) {
    return {{"rotateCount", WheelStored(call, kWheelRotateKey)},
            {"dailyRotateCount", WheelDaily(call)},
            {"allPlayersRotateCount", call.store.Counter(kWheelSpinsCounter)}};
}

Reply WheelData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    json reply = WheelCounts(call);
    json prizes = json::array();
    for (const PointsWheelPrize& p : call.settings.wheelPrizes)
        prizes.push_back({{"prizeId", p.prizeId}, {"descr", p.descr}, {"prize", p.prize}});
    reply["wheelEnabled"] = !call.settings.wheelPrizes.empty() && !call.settings.wheelSecKey.empty();
    reply["prizeList"] = std::move(prizes);
    reply["dailyRotateCountLimit"] = call.settings.wheelDailyLimit;
    return Success(std::move(reply));
}

Reply RotateWheel(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    auto code = call.body.find("seccode");
    if (code == call.body.end() || !code->is_number_integer()) return BadRequest("seccode must be an integer");
    const int64_t seccode = code->get<int64_t>();
    const int64_t playerId = call.player->playerId;
    if (call.settings.wheelSecKey.empty()) {
        engine::Log::Warning("reward-server: the wheel has no key (reward.wheelSecKey); spin refused");
        return Failure(-5, "The wheel is closed.");
    }
    std::optional<std::string> refused;
    std::string refusedText = "This spin could not be checked.";
    Player after = *call.player;
    json spin;
    const bool stored = call.store.Transaction([&] {
        const int64_t count = WheelStored(call, kWheelRotateKey);
        if (seccode != WheelCode(call, count)) {
            std::optional<std::string> last = call.store.GetValue(playerId, kWheelLastKey);
            if (count > 0 && last && seccode == WheelCode(call, count - 1)) {
                spin = json::parse(*last, nullptr, false);
                if (spin.is_object()) return true;
            }
            refused = "a check value that does not match spin " + std::to_string(count);
            return false;
        }
        const int64_t daily = WheelDaily(call);
        if (daily >= call.settings.wheelDailyLimit) {
            refused = "the daily limit of " + std::to_string(call.settings.wheelDailyLimit) + " spins";
            refusedText = "No spins left today. Come back tomorrow!";
            return false;
        }
        const PointsWheelPrize* prize = WheelDraw(call, count);
        if (!prize) {
            refused = "a wheel without prizes";
            return false;
        }
        if (prize->prize > 0) {
            std::optional<Player> changed = call.store.ChangeScore(playerId, prize->prize);
            if (!changed) return false;
            after = *changed;
        }
        spin = {{"prizeId", prize->prizeId}, {"paid", prize->prize}};
        return call.store.SetValue(playerId, kWheelRotateKey, std::to_string(count + 1)) &&
               call.store.SetValue(playerId, kWheelDailyKey, std::to_string(daily + 1)) &&
               call.store.SetValue(playerId, kWheelDayKey, WheelToday(call)) &&
               call.store.SetValue(playerId, kWheelLastKey, spin.dump()) &&
               call.store.AddToCounter(kWheelSpinsCounter, 1).has_value();
    });
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " wheel spin refused: " + *refused);
        return Failure(-5, refusedText);
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the spin could not be stored"}}};
    if (std::optional<Player> now = call.store.FindById(playerId)) after = *now;
    json reply = WheelCounts(call);
    reply["score"] = after.score;
    reply["msgId"] = after.msgId;
    const int64_t paid = spin.value("paid", int64_t{0});
    reply["changeScoreList"] = paid > 0 ? json::array({paid}) : json::array();
    reply["prizeId"] = spin.value("prizeId", 0);
    return Success(std::move(reply));
}

}  // namespace

void RegisterWheelEndpoints(EndpointTable& table) {
    table.Add("getwheeldata.php", {.session = true}, WheelData);
    table.Add("rotatewheel.php", {.session = true}, RotateWheel);
}

}  // namespace rewardserver
