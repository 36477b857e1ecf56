// Invites and commission. "getinvitedata.php" answers the device's own code (made once, on the
// first ask), the code it entered, the share link and the binding prize. "bindinvitecode.php"
// takes another device's code once: the parent is stored and the prize paid in the same
// transaction; a device that has a parent already gets its current state and nothing is paid;
// an unknown or its own code is refused with -5. Commission comes from the test switch
// "invitee" (the earnings of a device's invitees), is listed by "getcommissionprizerecord.php",
// flagged by the heartbeat while some is unclaimed and paid once by "claimcommissionprize.php".
#include <algorithm>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Player values in the store. The first is also what BindInviteCode searches to find a code's
// owner, so a code works for others only after OwnInviteCode has stored it.
constexpr const char* kInviteCodeKey = "invite.code";
constexpr const char* kParentCodeKey = "invite.parentCode";
// JSON text of an array, one object per earning. Claimed records stay in it with "claimed" true,
// so the list the client sees keeps its history.
constexpr const char* kCommissionKey = "invite.commission";

// Six letters and digits from the player id: distinct ids give distinct codes.
std::string MakeInviteCode(int64_t playerId) {
    // 32 characters, without I, O, 0 and 1; the count must match the 32 in the loop below.
    static constexpr char kDigits[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // 7919 is odd, so the product is one-to-one modulo 32^6 = 2^30, and ids less than 2^30 apart
    // cannot share a code. Changing either number changes the code of every id that has none
    // stored yet.
    uint64_t n = static_cast<uint64_t>(playerId) * 7919u + 104729u;
    std::string code;
    // Takes base-32 digits, lowest first. Player 1 gives n = 112648, whose digits are 8, 0, 14, 3,
    // 0, 0, so the code is "JAQDAA".
    for (int i = 0; i < 6; ++i) {
        code.push_back(kDigits[n % 32]);
        n /= 32;
    }
    return code;
}

// The stored code wins over the computed one, so a code already given out survives a change of the
// formula. An empty stored value counts as none. Returns nullopt only when the new code cannot be
// written.
std::optional<std::string> OwnInviteCode(RewardStore& store, int64_t playerId) {
    if (std::optional<std::string> code = store.GetValue(playerId, kInviteCodeKey); code && !code->empty()) return code;
    const std::string code = MakeInviteCode(playerId);
    if (!store.SetValue(playerId, kInviteCodeKey, code)) return std::nullopt;
    return code;
}

json CommissionRecords(RewardStore& store, int64_t playerId) {
    std::optional<std::string> text = store.GetValue(playerId, kCommissionKey);
    // Parsing with exceptions off turns unreadable text into a discarded value, which is not an
    // array; the next line then answers an empty list instead of throwing.
    json list = text ? json::parse(*text, nullptr, false) : json::array();
    return list.is_array() ? list : json::array();
}

Reply InviteData(EndpointCall& call) {
    const int64_t player = call.player->playerId;
    std::optional<std::string> code;
    // The look-up and the first write of the code share one transaction. The lambda returns true
    // only with a code in hand, which is why *code can be read once `stored` is true.
    const bool stored = call.store.Transaction([&] {
        code = OwnInviteCode(call.store, player);
        return code.has_value();
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the invite code could not be stored"}}};
    return Success({{"inviteCode", *code},
                    {"parentInviteCode", call.store.GetValue(player, kParentCodeKey).value_or("")},
                    {"wxshareLink", call.settings.inviteShareLink},
                    {"bindInvitePrize", call.settings.bindInvitePrize}});
}

// The transaction picks one of three outcomes and the reply is built from it afterwards. Returning
// false from the lambda means a storage failure (500); a refusal and an earlier binding return
// true, having written nothing.
Reply BindInviteCode(EndpointCall& call) {
    std::optional<std::string> entered = TextField(call.body, "inviteCode");
    if (!entered) return BadRequest("inviteCode must be a text");
    const int64_t player = call.player->playerId;
    enum class Outcome { Bound, AlreadyBound, Refused } outcome = Outcome::Refused;
    std::optional<Player> after;
    std::string parent;
    const bool stored = call.store.Transaction([&] {
        // An empty parent means not bound yet. This check comes before the entered code is looked
        // at, so a bound device gets its state back even when it sends a wrong code.
        parent = call.store.GetValue(player, kParentCodeKey).value_or("");
        if (!parent.empty()) {
            outcome = Outcome::AlreadyBound;
            return true;
        }
        // An empty text is refused without a search; stored as the parent it would read as "not
        // bound" and the prize could be paid again.
        std::optional<int64_t> owner =
            entered->empty() ? std::nullopt : call.store.FindPlayerByValue(kInviteCodeKey, *entered);
        if (!owner || *owner == player) return true;
        // Parent and prize stand or fall together: if the score change fails, the lambda returns
        // false although the parent was already set.
        if (!call.store.SetValue(player, kParentCodeKey, *entered)) return false;
        after = call.store.ChangeScore(player, call.settings.bindInvitePrize);
        if (!after) return false;
        parent = *entered;
        outcome = Outcome::Bound;
        return true;
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the invite code could not be stored"}}};
    if (outcome == Outcome::Refused) return Failure(-5, "This invite code is not valid.");
    if (outcome == Outcome::AlreadyBound) {
        engine::Log::Info("reward-server: invite code bound before; nothing paid");
        const std::optional<Player> now = call.store.FindById(player);
        return Success({{"parentInviteCode", parent}, {"score", now->score}, {"msgId", now->msgId}, {"changeScoreList", json::array()}});
    }
    return Success({{"parentInviteCode", parent},
                    {"score", after->score},
                    {"msgId", after->msgId},
                    {"changeScoreList", json::array({call.settings.bindInvitePrize})}});
}

Reply CommissionPrizeRecord(EndpointCall& call) {
    // Brings waiting test-switch earnings into the stored records first, so that they show in this
    // very answer.
    SettleInviteeEarnings(call);
    json list = json::array();
    for (const json& record : CommissionRecords(call.store, call.player->playerId))
        list.push_back({{"addDate", record.value("addDate", "")},
                        {"nickname", record.value("nickname", json())},
                        {"type", record.value("type", 1)},
                        {"sumPrize", record.value("sumPrize", int64_t{0})}});
    return Success({{"recordList", std::move(list)}});
}

// Sums the unclaimed records, marks them and pays the total as one score change. Records of 30 and
// 20 give a "changeScoreList" of [50] and two lines in "gotTipList".
Reply ClaimCommissionPrize(EndpointCall& call) {
    SettleInviteeEarnings(call);
    const int64_t player = call.player->playerId;
    int64_t paid = 0;
    json tips = json::array();
    std::optional<Player> after;
    const bool stored = call.store.Transaction([&] {
        json records = CommissionRecords(call.store, player);
        for (json& record : records) {
            if (record.value("claimed", false)) continue;
            const int64_t prize = record.value("sumPrize", int64_t{0});
            paid += prize;
            // SettleInviteeEarnings stores null for an empty nickname, hence the type check before
            // get and the fallback name.
            const json name = record.value("nickname", json());
            tips.push_back((name.is_string() ? name.get<std::string>() : std::string("A friend")) + " earned you " +
                           std::to_string(prize) + " points");
            record["claimed"] = true;
        }
        // With nothing to pay, the records are left unwritten and `after` stays empty; the reply
        // below must test `paid` before it reads `after`.
        if (paid == 0) return true;
        // The marks are saved in the same transaction as the payment, so a failed payment does not
        // leave records marked as claimed.
        if (!call.store.SetValue(player, kCommissionKey, records.dump())) return false;
        after = call.store.ChangeScore(player, paid);
        return after.has_value();
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the commission could not be paid"}}};
    // Nothing unclaimed (a second claim): success without a score, nothing paid.
    if (paid == 0) return Success();
    return Success({{"score", after->score},
                    {"msgId", after->msgId},
                    {"changeScoreList", json::array({paid})},
                    {"gotTipList", std::move(tips)}});
}

}  // namespace

// Handles the waiting earnings of all devices, not just the caller's: each is appended to the
// records of the player its deviceId belongs to. The handlers call it before they read the records
// or open their own transaction.
void SettleInviteeEarnings(EndpointCall& call) {
    for (const TestSwitches::InviteeEarning& earning : call.switches.TakeInviteeEarnings()) {
        std::optional<Player> owner = call.store.FindByDevice(earning.deviceId);
        if (!owner) {
            engine::Log::Info("reward-server: invitee earnings for an unknown device dropped");
            continue;
        }
        // One transaction per earning, so a failure is logged and the loop goes on with the next
        // one.
        const bool stored = call.store.Transaction([&] {
            json records = CommissionRecords(call.store, owner->playerId);
            // The first ten characters of the server time are its date.
            records.push_back({{"addDate", ServerTimeText(call.now).substr(0, 10)},
                               {"nickname", earning.nickname.empty() ? json() : json(earning.nickname)},
                               {"type", earning.level},
                               {"sumPrize", earning.prize},
                               {"claimed", false}});
            return call.store.SetValue(owner->playerId, kCommissionKey, records.dump());
        });
        if (!stored) engine::Log::Error("reward-server: invitee earnings could not be stored");
    }
}

bool HasUnclaimedCommission(EndpointCall& call) {
    if (!call.player) return false;
    SettleInviteeEarnings(call);
    const json records = CommissionRecords(call.store, call.player->playerId);
    // A record without a "claimed" field counts as unclaimed, the same default
    // ClaimCommissionPrize uses; the two must agree, or the flag and the payment would differ.
    return std::any_of(records.begin(), records.end(), [](const json& r) { return !r.value("claimed", false); });
}

void RegisterInviteEndpoints(EndpointTable& table) {
    table.Add("getinvitedata.php", {.session = true}, InviteData);
    table.Add("bindinvitecode.php", {.session = true}, BindInviteCode);
    table.Add("getcommissionprizerecord.php", {.session = true}, CommissionPrizeRecord);
    table.Add("claimcommissionprize.php", {.session = true}, ClaimCommissionPrize);
}

}  // namespace rewardserver
