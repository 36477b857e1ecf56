// The session endpoints: what the client asks from start-up to the heartbeat.
#include <openssl/rand.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/platform/Rc4.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Dotted version numbers compared part by part; a missing or unreadable part counts as 0.
int CompareVersions(std::string_view a, std::string_view b) {
    // Splits at the dots, so "1.10.2" becomes {1, 10, 2}; an empty text still gives one part, {0}.
    auto parts = [](std::string_view v) {
        std::vector<long> out;
        size_t start = 0;
        // The bound includes v.size(), so a trailing dot adds a last empty part: "1." reads as {1,
        // 0}.
        while (start <= v.size()) {
            size_t dot = v.find('.', start);
            std::string_view part = v.substr(start, dot == std::string_view::npos ? v.npos : dot - start);
            long n = 0;
            for (char c : part) {
                // One character that is not a digit voids the whole part, digits before it
                // included: "1.3b" reads as {1, 0} and ranks below "1.3".
                if (c < '0' || c > '9') {
                    n = 0;
                    break;
                }
                n = n * 10 + (c - '0');
                // Stops once the part is above a billion, so a long run of digits cannot keep
                // growing; the rest of the part is ignored.
                if (n > 1'000'000'000) break;
            }
            out.push_back(n);
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
        return out;
    };
    std::vector<long> x = parts(a), y = parts(b);
    // The first differing part decides, as a number: "1.10" is newer than "1.9". The shorter list
    // is padded with zeros, so "1.2" equals "1.2.0".
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        long l = i < x.size() ? x[i] : 0, r = i < y.size() ? y[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

// Login and VersionUpdate both ask here, so their answers agree. An empty latestVersion turns the
// offer off; a client that sends no version counts as 0 and is offered any latestVersion with a
// part above 0.
bool UpdateOffered(const EndpointCall& call) {
    if (call.settings.latestVersion.empty()) return false;
    std::string version = TextField(call.body, "version").value_or("");
    return CompareVersions(version, call.settings.latestVersion) < 0;
}

// 16 random bytes from OpenSSL, written as 32 hex digits. When the generator fails there is no id,
// and Login answers 500 instead of opening a session.
std::optional<std::string> NewSessionId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
    return engine::HexEncode(std::span<const uint8_t>(bytes, sizeof bytes));
}

Reply ServerList(EndpointCall& call) {
    bool maintenance = call.switches.Maintenance();
    json entry = {{"status", maintenance ? 2 : 1}, {"urlPrefix", call.urlPrefix}};
    return Success({{"isWhite", call.switches.IsWhite()}, {"serverList", json::array({entry})}});
}

Reply QueryBan(EndpointCall& call) {
    return Success({{"isBan", call.switches.Ban()}});
}

Reply Login(EndpointCall& call) {
    std::string deviceId = TextField(call.body, "deviceId").value_or("");
    if (deviceId.empty()) return BadRequest("deviceId missing");
    if (deviceId.size() > kMaxDeviceIdLength)
        return BadRequest("deviceId is longer than " + std::to_string(kMaxDeviceIdLength) + " characters");
    // Checked before the store is touched, so a login refused here creates no player and begins no
    // session.
    if (auto error = call.switches.GetLoginError()) return Failure(error->status, error->retMsg);

    std::optional<Player> player =
        call.store.FindOrCreate(deviceId, call.settings.initScore, UnixSeconds(call.now));
    std::optional<std::string> sid = NewSessionId();
    // The order matters: BeginSession dereferences both player and sid, and the short circuit
    // keeps it from running when either is missing.
    if (!player || !sid || !call.store.BeginSession(player->playerId, *sid, UnixSeconds(call.now))) {
        return Reply{500, {{"result", "error"}, {"retMsg", "login could not be stored"}}};
    }
    // An account already stored for the player wins. Otherwise one from the switches is used, and
    // it is reported only if binding it succeeded; with neither, the four account fields come from
    // a default WechatAccount.
    std::optional<TestSwitches::WechatAccount> wechat = StoredWechatAccount(call.store, player->playerId);
    if (!wechat)
        if (std::optional<TestSwitches::WechatAccount> seeded = call.switches.TakeWechatAccount())
            if (BindWechatAccount(call.store, player->playerId, *seeded)) wechat = seeded;
    const TestSwitches::WechatAccount account = wechat.value_or(TestSwitches::WechatAccount{});
    // player is the copy read before BeginSession, so firstLogin tests the login count from before
    // this session.
    return Success({
        {"serverTime", ServerTimeText(call.now)},
        {"sid", *sid},
        {"playerId", player->playerId},
        {"score", player->score},
        {"msgId", player->msgId},
        {"redeemCount", player->redeemCount},
        {"initScore", call.settings.initScore},
        {"firstLogin", player->loginCount == 0},
        {"unionId", account.unionId},
        {"nickname", account.nickname},
        {"headImgUrl", account.headImgUrl},
        {"openId", account.openId},
        {"wxshareUrl", ""},
        {"promptUpdate", UpdateOffered(call)},
        {"redpacketList", RedpacketList(call, *player)},
    });
}

Reply HeartBeat(EndpointCall& call) {
    return Success({
        {"requestClaimCommissionPrize", HasUnclaimedCommission(call)},
        {"requestGetNoticeList", !call.settings.notices.empty()},
        {"requestUpdateEvent", false},
    });
}

Reply NoticeList(EndpointCall& call) {
    json notices = json::array();
    for (const Notice& n : call.settings.notices)
        notices.push_back({{"title", n.title}, {"content", n.content}});
    return Success({{"msgId", call.player->msgId},
                    {"noticeList", std::move(notices)},
                    {"marqueeSpeed", call.settings.marqueeSpeed},
                    {"marqueeInterval", call.settings.marqueeInterval}});
}

Reply VersionUpdate(EndpointCall& call) {
    // Decided once for all three fields: without an offer the link and the text stay empty, even
    // when the settings have them.
    bool offered = UpdateOffered(call);
    return Success({
        {"isUpdate", offered},
        {"downloadUrl", offered ? call.settings.downloadUrl : ""},
        {"content", offered ? call.settings.updateContent : ""},
    });
}

// The publisher's time page: UTC, "MM/dd/yyyy HH:mm:ss" (24-hour clock).
Reply Time(EndpointCall& call) {
    std::time_t t = std::chrono::system_clock::to_time_t(call.now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The format gives 19 characters for a four-digit year, plus the terminating null.
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &utc);
    // Built directly and not through Success, so the body is just the one field "t".
    return Reply{200, {{"t", text}}};
}

}  // namespace

void RegisterSessionEndpoints(EndpointTable& table) {
    table.Add("getserverlist.php", {.duringMaintenance = true, .plainFields = true}, ServerList);
    table.Add("queryredeemban.php", {}, QueryBan);
    table.Add("login.php", {}, Login);
    table.Add("heartbeat.php", {.session = true}, HeartBeat);
    table.Add("getnoticelist.php", {.session = true}, NoticeList);
    table.Add("queryversionupdate.php", {.duringMaintenance = true}, VersionUpdate);
    table.Add("gettime.php", {.duringMaintenance = true, .plainFields = true, .get = true}, Time);
}

}  // namespace rewardserver
