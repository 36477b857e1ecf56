// The timed sign-in ("getsigndata.php", "sign.php") and the cash sign-in ("getcashsigndata.php",
// "cashsign.php").
//
// The server decides every slot from its own clock: LOCKED (0) before the slot's begin hour,
// PENDING (1) inside its interval, TIMEOUT (2) after it, and COMPLETED (3) or REPCOMPLETED (4)
// once this device signed it today (player value "sign:<day>:<signId>"). A sign in time (mode
// 0) of a PENDING slot pays its prize, a late sign (mode 1) of a TIMEOUT slot its repPrize,
// each once; a slot signed already answers success with the current list and pays nothing, so
// a resend after a lost reply pays once. The late sign trusts the client's word that its video
// ran: a real deployment verifies the ad on the server.
//
// The cash sign-in counts days per device ("cashSignDays:<signId>", "cashSignDay:<signId>"),
// one a day; a second sign on one day answers success and counts nothing.
#include <cstdlib>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr int kSignLocked = 0, kSignPending = 1, kSignTimeout = 2, kSignCompleted = 3, kSignRepCompleted = 4;
constexpr int kModeRoutine = 0, kModeReplacement = 1;
// The withdrawal's cash-sign slot and the days it asks for.
constexpr int kCashSignId = 60101;
constexpr int kCashSignCount = 7;

std::string SignToday(const EndpointCall& call) { return ServerTimeText(call.now).substr(0, 10); }
int SignHour(const EndpointCall& call) { return std::atoi(ServerTimeText(call.now).substr(11, 2).c_str()); }
std::string SignKey(const EndpointCall& call, int signId) {
    return "sign:" + SignToday(call) + ":" + std::to_string(signId);
}

int SlotStatus(EndpointCall& call, const SignSlotConfig& slot) {
    if (std::optional<std::string> signed_ = call.store.GetValue(call.player->playerId, SignKey(call, slot.signId)))
        return std::atoi(signed_->c_str());
    const int hour = SignHour(call);
    if (hour < slot.beginHour) return kSignLocked;
    if (hour < slot.beginHour + slot.intervalHour) return kSignPending;
    return kSignTimeout;
}

json SignList(EndpointCall& call) {
    json list = json::array();
    for (const SignSlotConfig& slot : call.settings.signSlots)
        list.push_back({{"signId", slot.signId},
                        {"beginHour", slot.beginHour},
                        {"intervalHour", slot.intervalHour},
                        {"prize", slot.prize},
                        {"repPrize", slot.repPrize},
                        {"status", SlotStatus(call, slot)}});
    return list;
}

std::optional<int64_t> SignWhole(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && end && *end == '\0') return v;
    }
    return std::nullopt;
}

Reply SignData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    json list;
    if (!call.store.Transaction([&] {
            list = SignList(call);
            return true;
        }))
        return Reply{500, {{"result", "error"}, {"retMsg", "the sign-in could not be read"}}};
    return Success({{"signList", std::move(list)}});
}

Reply Sign(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    std::optional<int64_t> signId = SignWhole(call.body, "signId"), mode = SignWhole(call.body, "mode");
    if (!signId || !mode) return BadRequest("signId and mode must be integers");
    const SignSlotConfig* slot = nullptr;
    for (const SignSlotConfig& s : call.settings.signSlots)
        if (s.signId == *signId) slot = &s;
    const int64_t playerId = call.player->playerId;
    std::optional<std::string> refused;
    int64_t paid = 0;
    Player after = *call.player;
    json list;
    const bool stored = call.store.Transaction([&] {
        if (!slot) {
            refused = "no sign slot " + std::to_string(*signId);
            return false;
        }
        const int status = SlotStatus(call, *slot);
        if (status == kSignCompleted || status == kSignRepCompleted) {
            list = SignList(call);
            return true;
        }
        int done = 0;
        if (*mode == kModeRoutine && status == kSignPending) {
            paid = slot->prize;
            done = kSignCompleted;
        } else if (*mode == kModeReplacement && status == kSignTimeout) {
            paid = slot->repPrize;
            done = kSignRepCompleted;
        } else {
            refused = "slot " + std::to_string(*signId) + " has status " + std::to_string(status) + " for mode " +
                      std::to_string(*mode);
            return false;
        }
        if (!call.store.SetValue(playerId, SignKey(call, slot->signId), std::to_string(done))) return false;
        if (paid > 0) {
            std::optional<Player> changed = call.store.ChangeScore(playerId, paid);
            if (!changed) return false;
            after = *changed;
        }
        list = SignList(call);
        return true;
    });
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " sign refused: " + *refused);
        return Failure(-5, "This slot cannot be signed now.");
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the sign could not be stored"}}};
    json reply = {{"score", after.score}, {"msgId", after.msgId}, {"signList", std::move(list)}};
    if (paid > 0) reply["changeScoreList"] = json::array({paid});
    return Success(std::move(reply));
}

std::string CashDaysKey(int signId) { return "cashSignDays:" + std::to_string(signId); }
std::string CashDayKey(int signId) { return "cashSignDay:" + std::to_string(signId); }

int64_t CashStored(EndpointCall& call, const std::string& key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

// The days are texts of decimal integers and the today flag a "True"/"False" text.
json CashSignReply(EndpointCall& call) {
    const bool today = call.store.GetValue(call.player->playerId, CashDayKey(kCashSignId)) == SignToday(call);
    json list = json::array({{{"signId", std::to_string(kCashSignId)},
                              {"finishSignCount", std::to_string(CashStored(call, CashDaysKey(kCashSignId)))},
                              {"signCount", std::to_string(kCashSignCount)}}});
    return {{"isTodaySigned", today ? "True" : "False"}, {"signList", std::move(list)}};
}

Reply CashSignData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    json reply;
    if (!call.store.Transaction([&] {
            reply = CashSignReply(call);
            return true;
        }))
        return Reply{500, {{"result", "error"}, {"retMsg", "the cash sign-in could not be read"}}};
    return Success(std::move(reply));
}

Reply CashSign(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    std::optional<int64_t> signId = SignWhole(call.body, "signId");
    if (!signId) return BadRequest("signId must be an integer");
    if (*signId != kCashSignId) return Failure(-5, "This slot cannot be signed.");
    json reply;
    const bool stored = call.store.Transaction([&] {
        const int64_t playerId = call.player->playerId;
        if (call.store.GetValue(playerId, CashDayKey(kCashSignId)) != SignToday(call)) {
            if (!call.store.SetValue(playerId, CashDaysKey(kCashSignId),
                                     std::to_string(CashStored(call, CashDaysKey(kCashSignId)) + 1)) ||
                !call.store.SetValue(playerId, CashDayKey(kCashSignId), SignToday(call)))
                return false;
        }
        reply = CashSignReply(call);
        return true;
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the cash sign could not be stored"}}};
    return Success(std::move(reply));
}

}  // namespace

void RegisterSignEndpoints(EndpointTable& table) {
    table.Add("getsigndata.php", {.session = true}, SignData);
    table.Add("sign.php", {.session = true}, Sign);
    table.Add("getcashsigndata.php", {.session = true}, CashSignData);
    table.Add("cashsign.php", {.session = true}, CashSign);
}

}  // namespace rewardserver
