// The phone dial of a device ("/phonesign.php", "/rotatephonewheel.php"). Player values:
// "phone:signedDays" days signed (at most seven), "phone:signDay" the day of the last sign,
// "phone:usable" spins left, "phone:phonePieces" and "phone:redPieces" the two bars,
// "phone:spins" spins taken (the draw's number), "phone:prize:<id>" what other prizes gave.
// A sign adds that day's pieces and one spin; a spin takes one spin and draws its prize from
// the device and spin number. Each is one transaction, so a lost reply never pays twice: a
// second sign on one day, or after the seventh day, answers the current state and adds
// nothing; a spin with none left is refused (-5 with a "retMsg" the client shows).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr const char* kPhoneSignedDays = "phone:signedDays";
constexpr const char* kPhoneSignDay = "phone:signDay";
constexpr const char* kPhoneUsable = "phone:usable";
constexpr const char* kPhonePieces = "phone:phonePieces";
constexpr const char* kPhoneRedPieces = "phone:redPieces";
constexpr const char* kPhoneSpins = "phone:spins";
constexpr int kPhoneRowDays = 7;

std::string PhoneToday(std::chrono::system_clock::time_point now) { return ServerTimeText(now).substr(0, 10); }

int64_t PhoneStored(RewardStore& store, int64_t playerId, std::string_view key) {
    std::optional<std::string> v = store.GetValue(playerId, key);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

bool PhoneAdd(RewardStore& store, int64_t playerId, const std::string& key, int64_t delta) {
    return store.SetValue(playerId, key, std::to_string(PhoneStored(store, playerId, key) + delta));
}

// The bar or the prize's own value a prize adds to.
std::string PhonePrizeKey(int prizeId) {
    if (prizeId >= 71110 && prizeId <= 71119) return kPhonePieces;
    if (prizeId >= 71120 && prizeId <= 71129) return kPhoneRedPieces;
    return "phone:prize:" + std::to_string(prizeId);
}

// The prize of the device's spin number `spin`: a fixed draw by weight.
const PhonePrizeConfig* PhoneDraw(const ServerSettings& settings, int64_t playerId, int64_t spin) {
    int64_t total = 0;
    for (const PhonePrizeConfig& p : settings.phonePrizes) total += p.weight;
    if (total <= 0) return nullptr;
    uint64_t h = 1469598103934665603ull;
    for (int64_t part : {playerId, spin})
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(part >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    int64_t pick = static_cast<int64_t>(h % static_cast<uint64_t>(total));
    for (const PhonePrizeConfig& p : settings.phonePrizes) {
        if (pick < p.weight) return &p;
        pick -= p.weight;
    }
    return nullptr;
}

bool PhoneSignedToday(RewardStore& store, int64_t playerId, std::chrono::system_clock::time_point now) {
    return store.GetValue(playerId, kPhoneSignDay) == PhoneToday(now);
}

Reply PhoneNotStored() { return Reply{500, {{"result", "error"}, {"retMsg", "the phone dial could not be stored"}}}; }

Reply PhoneSign(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const int64_t id = call.player->playerId;
    bool added = false;
    const bool stored = call.store.Transaction([&] {
        const int64_t days = PhoneStored(call.store, id, kPhoneSignedDays);
        if (PhoneSignedToday(call.store, id, call.now) || days >= kPhoneRowDays) return true;
        added = true;
        return call.store.SetValue(id, kPhoneSignedDays, std::to_string(days + 1)) &&
               call.store.SetValue(id, kPhoneSignDay, PhoneToday(call.now)) &&
               PhoneAdd(call.store, id, kPhonePieces, PhoneSignPieces()[static_cast<size_t>(days)]) &&
               PhoneAdd(call.store, id, kPhoneUsable, 1);
    });
    if (!stored) return PhoneNotStored();
    if (!added) engine::Log::Info("reward-server: player " + std::to_string(id) + " phone sign repeated; nothing added");
    return Success({{"isTodaySigned", PhoneSignedToday(call.store, id, call.now)},
                    {"signedDays", PhoneStored(call.store, id, kPhoneSignedDays)},
                    {"phonePieceCount", PhoneStored(call.store, id, kPhonePieces)}});
}

Reply PhoneWheel(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const int64_t id = call.player->playerId;
    bool none = false;
    const PhonePrizeConfig* prize = nullptr;
    const bool stored = call.store.Transaction([&] {
        const int64_t usable = PhoneStored(call.store, id, kPhoneUsable);
        if (usable <= 0) {
            none = true;
            return true;
        }
        const int64_t spin = PhoneStored(call.store, id, kPhoneSpins);
        prize = PhoneDraw(call.settings, id, spin);
        if (!prize) return false;
        return call.store.SetValue(id, kPhoneUsable, std::to_string(usable - 1)) &&
               call.store.SetValue(id, kPhoneSpins, std::to_string(spin + 1)) &&
               PhoneAdd(call.store, id, PhonePrizeKey(prize->prizeId), prize->count);
    });
    if (none) return Reply{200, {{"result", "error"}, {"state", -5}, {"retMsg", "No spins left. Check in every day to get more spins."}}};
    if (!stored || !prize) return PhoneNotStored();
    engine::Log::Info("reward-server: player " + std::to_string(id) + " phone dial drew prize " + std::to_string(prize->prizeId));
    return Success({{"usableCount", PhoneStored(call.store, id, kPhoneUsable)},
                    {"phonePieceCount", PhoneStored(call.store, id, kPhonePieces)},
                    {"redPacketPieceCount", PhoneStored(call.store, id, kPhoneRedPieces)},
                    {"prizeId", prize->prizeId}});
}

}  // namespace

const std::vector<int>& PhoneSignPieces() {
    static const std::vector<int> pieces = {5, 5, 10, 10, 15, 15, 20};
    return pieces;
}

json PhoneDialRecord(RewardStore& store, const ServerSettings& settings, int64_t playerId,
                     std::chrono::system_clock::time_point now) {
    json prizes = json::array();
    for (const PhonePrizeConfig& p : settings.phonePrizes)
        prizes.push_back({{"prizeId", p.prizeId}, {"name", p.name}, {"descr", p.descr}, {"prize", {{"count", p.count}}}});
    return {{"phoneSignEnabled", true},
            {"isTodaySigned", PhoneSignedToday(store, playerId, now)},
            {"signedDays", PhoneStored(store, playerId, kPhoneSignedDays)},
            {"usableCount", PhoneStored(store, playerId, kPhoneUsable)},
            {"signPieceList", PhoneSignPieces()},
            {"prizeList", std::move(prizes)},
            {"phonePieceCount", PhoneStored(store, playerId, kPhonePieces)},
            {"redPacketPieceCount", PhoneStored(store, playerId, kPhoneRedPieces)},
            {"phoneMergeRequired", 100},
            {"redPacketMergeRequired", 100}};
}

void RegisterPhoneEndpoints(EndpointTable& table) {
    table.Add("phonesign.php", {.session = true}, PhoneSign);
    table.Add("rotatephonewheel.php", {.session = true}, PhoneWheel);
}

}  // namespace rewardserver
