// WeChat: "bindweixin.php" stores the device's account, "queryauthentication.php" tells
// whether an account is known. A union id belongs to one device: binding it from another is
// refused with status -5 and its "retMsg"; the same account again answers success and
// changes nothing. The login reply and the WeChat withdrawals read the stored account.
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// These keys name values saved per player, so changing one cuts off the accounts already stored
// under it. The union id is also searched across players to find its holder.
constexpr const char* kUnionIdKey = "wechat.unionId";
constexpr const char* kNicknameKey = "wechat.nickname";
constexpr const char* kHeadImgUrlKey = "wechat.headImgUrl";
constexpr const char* kOpenIdKey = "wechat.openId";

// Compares all four texts, so the same union id with a new nickname counts as a change and is
// written again.
bool Same(const TestSwitches::WechatAccount& a, const TestSwitches::WechatAccount& b) {
    return a.unionId == b.unionId && a.nickname == b.nickname && a.headImgUrl == b.headImgUrl && a.openId == b.openId;
}

Reply BindWeixin(EndpointCall& call) {
    TestSwitches::WechatAccount account;
    // Pairs each body key with the member it fills, so that the error can name the key that
    // failed.
    for (auto [key, into] : {std::pair{"unionId", &account.unionId}, std::pair{"nickname", &account.nickname},
                             std::pair{"headImgUrl", &account.headImgUrl}, std::pair{"openId", &account.openId}}) {
        std::optional<std::string> text = TextField(call.body, key);
        if (!text) return BadRequest(std::string(key) + " must be a text");
        *into = *text;
    }
    if (account.unionId.empty()) return BadRequest("unionId is empty");
    const int64_t player = call.player->playerId;
    bool takenElsewhere = false;
    const bool stored = call.store.Transaction([&] {
        // The holder is looked up in the same transaction as the write, so the check and the
        // binding belong together and must not be split.
        std::optional<int64_t> holder = call.store.FindPlayerByValue(kUnionIdKey, account.unionId);
        if (holder && *holder != player) {
            takenElsewhere = true;
            // Nothing was written, yet this returns true: false would make stored false and lead
            // to the 500 reply below instead of the -5 refusal.
            return true;
        }
        std::optional<TestSwitches::WechatAccount> current = StoredWechatAccount(call.store, player);
        if (current && Same(*current, account)) return true;
        // Also reached when the device holds a different account, which the new one then
        // overwrites.
        return BindWechatAccount(call.store, player, account);
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the account could not be stored"}}};
    if (takenElsewhere) return Failure(-5, "This WeChat account is already bound to another device.");
    return Success({{"status", 0}});
}

Reply QueryAuthentication(EndpointCall& call) {
    std::optional<std::string> unionId = TextField(call.body, "unionId");
    if (!unionId || unionId->empty()) return BadRequest("unionId must be a non-empty text");
    // Any holder counts, whichever device it is; the reply does not tell who.
    return Success({{"isAuth", call.store.FindPlayerByValue(kUnionIdKey, *unionId).has_value()}});
}

}  // namespace

std::optional<TestSwitches::WechatAccount> StoredWechatAccount(RewardStore& store, int64_t playerId) {
    std::optional<std::string> unionId = store.GetValue(playerId, kUnionIdKey);
    // The union id decides whether there is an account at all; an empty one counts as none.
    if (!unionId || unionId->empty()) return std::nullopt;
    TestSwitches::WechatAccount account;
    account.unionId = *unionId;
    // A missing nickname, picture or open id reads as empty and does not hide the account.
    account.nickname = store.GetValue(playerId, kNicknameKey).value_or("");
    account.headImgUrl = store.GetValue(playerId, kHeadImgUrlKey).value_or("");
    account.openId = store.GetValue(playerId, kOpenIdKey).value_or("");
    return account;
}

bool BindWechatAccount(RewardStore& store, int64_t playerId, const TestSwitches::WechatAccount& account) {
    // The four values belong together, so they are written in one transaction, and the first
    // failed write skips the rest and returns false. BindWeixin calls this inside its own
    // transaction, so Transaction has to allow nesting.
    return store.Transaction([&] {
        return store.SetValue(playerId, kUnionIdKey, account.unionId) &&
               store.SetValue(playerId, kNicknameKey, account.nickname) &&
               store.SetValue(playerId, kHeadImgUrlKey, account.headImgUrl) &&
               store.SetValue(playerId, kOpenIdKey, account.openId);
    });
}

void RegisterWechatEndpoints(EndpointTable& table) {
    table.Add("bindweixin.php", {.session = true}, BindWeixin);
    // QueryAuthentication works from the body alone and does not use call.player, so it is added
    // without the session option.
    table.Add("queryauthentication.php", {}, QueryAuthentication);
}

}  // namespace rewardserver
