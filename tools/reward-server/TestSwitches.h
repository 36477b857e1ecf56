#pragma once
// Switches that let tests drive the client's recovery paths. Set in-process or through the
// server's loopback test endpoints. All members are safe to call from any thread.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rewardserver {

class TestSwitches {
public:
    // What happens to one incoming request.
    enum class Outcome { Normal, Fail, ApplyThenFail, Garbage };

    // A WeChat account as the bind request carries it.
    struct WechatAccount {
        std::string unionId, nickname, headImgUrl, openId;
    };

    // Earnings of an invitee of the device: level 1 a friend it invited, 2 a friend of theirs.
    struct InviteeEarning {
        std::string deviceId;
        int level = 1;
        int64_t prize = 0;
        std::string nickname;  // "" sends null
    };

    // The dividend mine's progress and fragments (kind -> count) of the next device that asks.
    struct ProfitState {
        double progress = 0;
        std::map<int, int> pieces;
    };

    struct LoginError {
        int status = 0;
        std::string retMsg;
    };

    // The next `count` requests get HTTP 500 (counted before the garbage replies).
    void FailNext(int count);
    // The next `count` requests are carried out and stored, and their replies lost as HTTP 500
    // (counted after the plain failures).
    void ApplyThenFailNext(int count);
    // The replies of an endpoint ("event.php") leave out this field; "" sends them whole.
    void SetDropField(std::string endpoint, std::string field);
    // The next `count` requests get a reply that is no JSON.
    void GarbageNext(int count);
    // Every reply waits this long first (0 = none).
    void SetDelay(double seconds);
    // Maintenance: the server list reports status 2; unless `isWhite`, the other requests
    // are refused with status -6.
    void SetMaintenance(bool on, bool isWhite);
    // The server's switch that closes the cash features.
    void SetBan(bool on);
    // Every login fails with this status and message until cleared.
    void SetLoginError(int status, std::string retMsg);
    void ClearLoginError();
    // The ad rules reply leaves out this field ("" sends it whole).
    void SetAdRulesDropField(std::string field);
    // Watching videos is banned for every device.
    void SetWatchBan(bool on);
    // The next withdrawal's record gets this result code ("FAIL"); "" clears it.
    void SetNextRedeemResult(std::string resultCode);
    // The result code for the record being written: the switch's once, else "SUCCESS".
    std::string TakeRedeemResult();
    // The next login of a device without an account binds this one to it (once).
    void SetWechatAccount(WechatAccount account);
    std::optional<WechatAccount> TakeWechatAccount();
    // Commission for the device, stored as its invite record by the next invite or heartbeat request.
    void AddInviteeEarning(InviteeEarning earning);
    std::vector<InviteeEarning> TakeInviteeEarnings();
    // The next profit request of a device sets its progress and fragments to these (once).
    void SetProfitState(ProfitState state);
    std::optional<ProfitState> TakeProfitState();
    // Everything off.
    void Reset();

    // Takes the outcome of one request, counting down the fail and garbage switches.
    Outcome TakeOutcome();
    double Delay() const;
    bool Maintenance() const;
    bool IsWhite() const;
    bool Ban() const;
    std::optional<LoginError> GetLoginError() const;
    std::string AdRulesDropField() const;
    // The field the endpoint's replies leave out, "" for none.
    std::string DropField(std::string_view endpoint) const;
    bool WatchBan() const;

    // Applies one named command with JSON arguments, as the test endpoints receive them:
    // "failNext" {"count"}, "garbageNext" {"count"}, "delay" {"seconds"},
    // "maintenance" {"on", "isWhite"}, "ban" {"on"}, "loginError" {"status", "retMsg"}
    // (status 0 clears it), "adRulesDrop" {"field"}, "watchBan" {"on"},
    // "applyThenFail" {"count"}, "dropField" {"endpoint", "field"} (an empty field clears it),
    // "redeemResult" {"resultCode"}, "wechatAccount" {"unionId", "nickname", "headImgUrl", "openId"},
    // "invitee" {"deviceId", "level" (1 or 2), "prize" (above 0), "nickname"},
    // "profitState" {"progress", "pieces": {"1": count, ...}},
    // "reset" {}. False and `error` for an unknown name or bad arguments.
    bool Apply(std::string_view name, const nlohmann::json& args, std::string& error);

private:
    mutable std::mutex mutex_;
    int failCount_ = 0;
    int garbageCount_ = 0;
    int applyThenFailCount_ = 0;
    std::map<std::string, std::string, std::less<>> dropFields_;
    double delaySeconds_ = 0;
    bool maintenance_ = false;
    bool isWhite_ = false;
    bool ban_ = false;
    std::optional<LoginError> loginError_;
    std::string adRulesDropField_;
    bool watchBan_ = false;
    std::string nextRedeemResult_;
    std::optional<WechatAccount> wechatAccount_;
    std::vector<InviteeEarning> inviteeEarnings_;
    std::optional<ProfitState> profitState_;
};

}  // namespace rewardserver
