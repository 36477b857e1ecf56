// Withdrawals: "redeem.php" takes an option's points and one of its count, counts the
// withdrawal and writes its record, all in one transaction; "getredeemrecord.php" lists the
// device's records, newest first; "rebornscore.php" answers a balance rebirth with the
// amount of the setting and changes nothing.
//
// A refusal answers "result" "success" with its "retCode": -1 the option is not offered (or
// its count is used up, or an "extType" it does not allow), -2 too few points, -3 a WeChat
// way (1 with the open id, 2 without) from a device without a bound account, or naming
// another account than the bound one, -4 an e-mail way without an address.
#include <cstdlib>

#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr int kTicketOption = 20;
constexpr int kTicketCarrier = 2;

std::optional<int64_t> Whole(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

const RedpacketOption* FindOption(const ServerSettings& settings, int64_t type) {
    for (const RedpacketOption& option : settings.redpacketOptions)
        if (option.type == type) return &option;
    return nullptr;
}

// The count of the option left for this player, as RedpacketList reports it.
int64_t CountLeft(const EndpointCall& call, const Player& player, const RedpacketOption& option) {
    for (const json& entry : RedpacketList(call, player))
        if (entry.value("type", -1) == option.type) return entry.value("count", int64_t{0});
    return 0;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

Reply Refused(int retCode) {
    return Success({{"retCode", retCode}});
}

Reply Redeem(EndpointCall& call) {
    std::optional<int64_t> type = Whole(call.body, "type"), way = Whole(call.body, "way");
    if (!type || !way) return BadRequest("type and way must be integers");
    if (*way < 1 || *way > 4) return BadRequest("way must be 1 to 4");
    const std::string openId = TextField(call.body, "openId").value_or("");
    const Player& player = *call.player;

    const RedpacketOption* option = FindOption(call.settings, *type);
    if (!option || CountLeft(call, player, *option) <= 0) return Refused(-1);
    if (call.body.contains("extType")) {
        std::optional<int64_t> ext = Whole(call.body, "extType");
        const RedpacketOption* ticket = FindOption(call.settings, kTicketOption);
        const bool allowed = ext && *ext == kTicketOption && *type == kTicketCarrier && ticket &&
                             CountLeft(call, player, *ticket) > 0;
        if (!allowed) return Refused(-1);
    }
    if (player.score < option->score) return Refused(-2);
    if (*way == 1 || *way == 2) {
        // Paid only to the device's own bound account.
        std::optional<TestSwitches::WechatAccount> bound = StoredWechatAccount(call.store, player.playerId);
        if (!bound || TextField(call.body, "unionId").value_or("") != bound->unionId) return Refused(-3);
        if (*way == 1 && openId != bound->openId) return Refused(-3);
    } else if (IsBlank(openId)) {
        return Refused(-4);
    }

    std::optional<Player> after;
    const int64_t left = CountLeft(call, player, *option);
    const bool done = call.store.Transaction([&] {
        if (!call.store.ChangeScore(player.playerId, -option->score)) return false;
        if (!call.store.SetValue(player.playerId, RedpacketCountKey(option->type), std::to_string(left - 1)))
            return false;
        if (!call.store.CountRedeem(player.playerId)) return false;
        RedeemRecord record{ServerTimeText(call.now), option->amount, call.switches.TakeRedeemResult()};
        if (!call.store.AddRedeemRecord(player.playerId, record)) return false;
        after = call.store.FindById(player.playerId);
        return after.has_value();
    });
    if (!done) return Reply{500, {{"result", "error"}, {"retMsg", "the withdrawal could not be stored"}}};
    return Success({{"retCode", 0},
                    {"score", after->score},
                    {"msgId", after->msgId},
                    {"redeemCount", after->redeemCount},
                    {"redpacketList", RedpacketList(call, *after)}});
}

Reply RedeemRecords(EndpointCall& call) {
    json list = json::array();
    for (const RedeemRecord& r : call.store.RedeemRecords(call.player->playerId))
        list.push_back({{"payTime", r.payTime}, {"amount", r.amount}, {"resultCode", r.resultCode}});
    return Success({{"recordList", std::move(list)}});
}

Reply RebornScore(EndpointCall& call) {
    return Success({{"changeScoreList", json::array({call.settings.rebornScore})}});
}

}  // namespace

void RegisterRedeemEndpoints(EndpointTable& table) {
    table.Add("redeem.php", {.session = true}, Redeem);
    table.Add("getredeemrecord.php", {.session = true}, RedeemRecords);
    table.Add("rebornscore.php", {.session = true}, RebornScore);
}

}  // namespace rewardserver
