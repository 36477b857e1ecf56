/*
 * Stores unsettled claims as one JSON text and rewrites the whole list on each change. A separate
 * in-memory set marks requests under way, so SendKept skips them. MarkAnswered clears only that
 * mark and Settle only the stored claim, so an answer that settles nothing leaves the claim ready
 * to be sent again.
 */
#include "redpacket/LevelPrizeClaims.h"

#include <algorithm>
#include <set>

#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/platform/Json.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using KeptClaim = std::pair<int, int>;

// Claims whose request is on its way, for this run only.
std::set<KeptClaim>& KeptInFlight() {
    static std::set<KeptClaim> sent;
    // Registered once, on first use. Without the clearing, a mark from an earlier run would keep
    // its claim from being sent in the next.
    static const int hook = engine::Engine::AddResetHook([] { sent.clear(); });
    (void)hook;
    return sent;
}

void StoreKept(const std::vector<KeptClaim>& claims) {
    engine::Json list = engine::Json::array();
    for (const auto& [prizeId, type] : claims) list.push_back(engine::Json::object({{"prizeId", prizeId}, {"type", type}}));
    engine::PlayerPrefs::SetString(LevelPrizeClaims::StoreKey, list.dump());
    // Saved at once, so the claim survives a restart.
    engine::PlayerPrefs::Save();
}

}  // namespace

std::vector<KeptClaim> LevelPrizeClaims::Kept() {
    std::vector<KeptClaim> out;
    const std::string text = engine::PlayerPrefs::GetString(StoreKey, "");
    if (text.empty()) return out;
    std::optional<engine::Json> list = engine::ParseJson(text, StoreKey);
    if (!list || !list->is_array()) {
        engine::Log::Error(std::string("LevelPrizeClaims: the kept claims are unreadable: ") + text.substr(0, 64));
        return out;
    }
    // An entry with a missing or non-integer field is skipped; the others are still returned.
    for (const engine::Json& e : *list)
        if (e.is_object() && e.contains("prizeId") && e.contains("type") && e["prizeId"].is_number_integer() &&
            e["type"].is_number_integer())
            out.emplace_back(e["prizeId"].get<int>(), e["type"].get<int>());
    return out;
}

void LevelPrizeClaims::Keep(int prizeId, int type) {
    std::vector<KeptClaim> claims = Kept();
    if (std::find(claims.begin(), claims.end(), KeptClaim{prizeId, type}) != claims.end()) return;
    claims.emplace_back(prizeId, type);
    StoreKept(claims);
}

void LevelPrizeClaims::Settle(int prizeId, int type) {
    std::vector<KeptClaim> claims = Kept();
    auto it = std::remove(claims.begin(), claims.end(), KeptClaim{prizeId, type});
    // Nothing matched, so the store is not rewritten.
    if (it == claims.end()) return;
    claims.erase(it, claims.end());
    StoreKept(claims);
}

void LevelPrizeClaims::SendKept(RedPacketData& data) {
    // Kept returns a copy, so a send that keeps or settles claims cannot disturb this loop. The
    // in-flight mark is read here but set through MarkSent.
    for (const auto& [prizeId, type] : Kept())
        if (!KeptInFlight().count({prizeId, type})) {
            engine::Log::Info("LevelPrizeClaims: the claim of prize " + std::to_string(prizeId) + " (type " +
                              std::to_string(type) + ") is sent again");
            data.SendClaimLevelPrizeRequest(prizeId, type);
        }
}

void LevelPrizeClaims::MarkSent(int prizeId, int type) { KeptInFlight().insert({prizeId, type}); }

void LevelPrizeClaims::MarkAnswered(int prizeId, int type) { KeptInFlight().erase({prizeId, type}); }
