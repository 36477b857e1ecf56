/*
 * Keeps the test settings that steer how requests are answered, all guarded by one mutex. Apply
 * takes a command by name, reads its JSON arguments into locals, checks them and only then calls
 * the matching setter, so a refused command changes no switch. The request side reads lasting
 * settings through getters and uses up one-shot or counted ones through the Take methods. Every
 * method except Apply locks the mutex, which is not recursive, so none of them may call another
 * while holding it; Apply calls the setters without the lock.
 */
#include "tools/reward-server/TestSwitches.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rewardserver {
namespace {

using nlohmann::json;

// Reads an optional member of the given kind; false when present with another type.
template <typename T>
bool Arg(const json& args, const char* key, T& out) {
    auto it = args.find(key);
    // A missing member leaves out as it was, so whatever the caller put there beforehand is the
    // default.
    if (it == args.end()) return true;
    // bool has to be tested before the integral branch, because std::is_integral_v<bool> is true
    // and a JSON true would then be refused as not being a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else if constexpr (std::is_integral_v<T>) {
        // A value written as 2.0 is refused here, since the JSON library keeps it as a
        // floating-point number.
        if (!it->is_number_integer()) return false;
    } else {
        // is_number accepts integers too, so {"seconds": 2} fits a double.
        if (!it->is_number()) return false;
    }
    out = it->get<T>();
    return true;
}

// "pieces" of the profit switch: an object of fragment kinds 1 to 5 to counts of at least 0.
bool SwitchProfitPieces(const json& args, std::map<int, int>& out) {
    auto it = args.find("pieces");
    if (it == args.end()) return true;
    if (!it->is_object()) return false;
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        int kind = 0;
        try {
            // std::stoi throws both for a key that starts with no number and for one too large for
            // int; both exceptions derive from std::exception and mean a bad argument.
            kind = std::stoi(entry.key());
        } catch (const std::exception&) {
            return false;
        }
        // The type test stands before get because get throws on a string or an object.
        if (kind < 1 || kind > 5 || !entry->is_number_integer() || entry->get<int64_t>() < 0) return false;
        // Entries ahead of a bad one are already in out when false is returned; Apply then
        // discards the whole state.
        out[kind] = entry->get<int>();
    }
    return true;
}

}  // namespace

void TestSwitches::FailNext(int count) {
    std::lock_guard lock(mutex_);
    // A new count replaces what is left of the old one instead of adding to it: 3 followed by 1
    // leaves one failure. Negative counts become 0, which is off.
    failCount_ = std::max(0, count);
}

void TestSwitches::ApplyThenFailNext(int count) {
    std::lock_guard lock(mutex_);
    applyThenFailCount_ = std::max(0, count);
}

void TestSwitches::SetDropField(std::string endpoint, std::string field) {
    std::lock_guard lock(mutex_);
    // An empty field removes the entry, so the map holds only endpoints that really drop
    // something.
    if (field.empty())
        dropFields_.erase(endpoint);
    else
        dropFields_[std::move(endpoint)] = std::move(field);
}

std::string TestSwitches::DropField(std::string_view endpoint) const {
    std::lock_guard lock(mutex_);
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = dropFields_.find(endpoint);
    return it == dropFields_.end() ? std::string() : it->second;
}

void TestSwitches::GarbageNext(int count) {
    std::lock_guard lock(mutex_);
    garbageCount_ = std::max(0, count);
}

void TestSwitches::SetDelay(double seconds) {
    std::lock_guard lock(mutex_);
    // Infinity would pass std::max as an endless delay, so values that are not finite become 0, as
    // negative ones do.
    delaySeconds_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void TestSwitches::SetMaintenance(bool on, bool isWhite) {
    std::lock_guard lock(mutex_);
    maintenance_ = on;
    // Overwritten on each call, so a later maintenance command without "isWhite" sets it back to
    // false.
    isWhite_ = isWhite;
}

void TestSwitches::SetBan(bool on) {
    std::lock_guard lock(mutex_);
    ban_ = on;
}

void TestSwitches::SetLoginError(int status, std::string retMsg) {
    std::lock_guard lock(mutex_);
    loginError_ = LoginError{status, std::move(retMsg)};
}

void TestSwitches::ClearLoginError() {
    std::lock_guard lock(mutex_);
    loginError_.reset();
}

void TestSwitches::SetAdRulesDropField(std::string field) {
    std::lock_guard lock(mutex_);
    adRulesDropField_ = std::move(field);
}

void TestSwitches::SetWatchBan(bool on) {
    std::lock_guard lock(mutex_);
    watchBan_ = on;
}

std::string TestSwitches::AdRulesDropField() const {
    std::lock_guard lock(mutex_);
    return adRulesDropField_;
}

bool TestSwitches::WatchBan() const {
    std::lock_guard lock(mutex_);
    return watchBan_;
}

void TestSwitches::SetNextRedeemResult(std::string resultCode) {
    std::lock_guard lock(mutex_);
    nextRedeemResult_ = std::move(resultCode);
}

std::string TestSwitches::TakeRedeemResult() {
    std::lock_guard lock(mutex_);
    // Empty stands for no switch set, so a stored result code can't itself be empty.
    if (nextRedeemResult_.empty()) return "SUCCESS";
    // Reading and clearing happen under one lock, so two withdrawals at the same time can't both
    // get the code.
    return std::exchange(nextRedeemResult_, std::string());
}

void TestSwitches::SetWechatAccount(WechatAccount account) {
    std::lock_guard lock(mutex_);
    wechatAccount_ = std::move(account);
}

std::optional<TestSwitches::WechatAccount> TestSwitches::TakeWechatAccount() {
    std::lock_guard lock(mutex_);
    // Moving out of an optional would leave it engaged with an emptied account; the exchange puts
    // nullopt in its place, so the next call finds nothing.
    return std::exchange(wechatAccount_, std::nullopt);
}

void TestSwitches::AddInviteeEarning(InviteeEarning earning) {
    std::lock_guard lock(mutex_);
    // Earnings pile up until taken, whereas a second account or profit state replaces the first.
    inviteeEarnings_.push_back(std::move(earning));
}

std::vector<TestSwitches::InviteeEarning> TestSwitches::TakeInviteeEarnings() {
    std::lock_guard lock(mutex_);
    return std::exchange(inviteeEarnings_, {});
}

void TestSwitches::SetProfitState(ProfitState state) {
    std::lock_guard lock(mutex_);
    profitState_ = std::move(state);
}

std::optional<TestSwitches::ProfitState> TestSwitches::TakeProfitState() {
    std::lock_guard lock(mutex_);
    return std::exchange(profitState_, std::nullopt);
}

void TestSwitches::Reset() {
    // Puts each field back to its default from the class under a single lock, so no request sees a
    // half-reset state. A new switch needs its own line here, or it stays on after a reset.
    std::lock_guard lock(mutex_);
    inviteeEarnings_.clear();
    profitState_.reset();
    wechatAccount_.reset();
    nextRedeemResult_.clear();
    adRulesDropField_.clear();
    watchBan_ = false;
    failCount_ = 0;
    garbageCount_ = 0;
    applyThenFailCount_ = 0;
    dropFields_.clear();
    delaySeconds_ = 0;
    maintenance_ = false;
    isWhite_ = false;
    ban_ = false;
    loginError_.reset();
}

TestSwitches::Outcome TestSwitches::TakeOutcome() {
    std::lock_guard lock(mutex_);
    // One call uses up at most one count, and the order of the tests sets the priority. With one
    // of each pending, four calls return Fail, ApplyThenFail, Garbage and Normal.
    if (failCount_ > 0) {
        --failCount_;
        return Outcome::Fail;
    }
    if (applyThenFailCount_ > 0) {
        --applyThenFailCount_;
        return Outcome::ApplyThenFail;
    }
    if (garbageCount_ > 0) {
        --garbageCount_;
        return Outcome::Garbage;
    }
    return Outcome::Normal;
}

double TestSwitches::Delay() const {
    std::lock_guard lock(mutex_);
    return delaySeconds_;
}

bool TestSwitches::Maintenance() const {
    std::lock_guard lock(mutex_);
    return maintenance_;
}

bool TestSwitches::IsWhite() const {
    std::lock_guard lock(mutex_);
    return isWhite_;
}

bool TestSwitches::Ban() const {
    std::lock_guard lock(mutex_);
    return ban_;
}

std::optional<TestSwitches::LoginError> TestSwitches::GetLoginError() const {
    std::lock_guard lock(mutex_);
    return loginError_;
}

bool TestSwitches::Apply(std::string_view name, const json& args, std::string& error) {
    // This holds for "reset" too: it needs an empty object, and null is refused.
    if (!args.is_object()) {
        error = "arguments must be a JSON object";
        return false;
    }
    bool ok = true;
    if (name == "failNext" || name == "garbageNext" || name == "applyThenFail") {
        int count = 1;
        ok = Arg(args, "count", count);
        if (ok) {
            if (name == "failNext")
                FailNext(count);
            else if (name == "garbageNext")
                GarbageNext(count);
            else
                ApplyThenFailNext(count);
        }
    } else if (name == "dropField") {
        std::string endpoint, field;
        // A missing endpoint stays empty and is refused, while a missing field stays empty and
        // clears the drop.
        ok = Arg(args, "endpoint", endpoint) && Arg(args, "field", field) && !endpoint.empty();
        if (ok) SetDropField(std::move(endpoint), std::move(field));
    } else if (name == "delay") {
        double seconds = 0;
        ok = Arg(args, "seconds", seconds);
        if (ok) SetDelay(seconds);
    } else if (name == "maintenance") {
        // Empty arguments turn maintenance on, with isWhite false.
        bool on = true, isWhite = false;
        ok = Arg(args, "on", on) && Arg(args, "isWhite", isWhite);
        if (ok) SetMaintenance(on, isWhite);
    } else if (name == "ban") {
        bool on = true;
        ok = Arg(args, "on", on);
        if (ok) SetBan(on);
    } else if (name == "loginError") {
        int status = 0;
        std::string retMsg;
        ok = Arg(args, "status", status) && Arg(args, "retMsg", retMsg);
        // The status defaults to 0, so empty arguments clear the error as well.
        if (ok) status == 0 ? ClearLoginError() : SetLoginError(status, std::move(retMsg));
    } else if (name == "adRulesDrop") {
        std::string field;
        ok = Arg(args, "field", field);
        if (ok) SetAdRulesDropField(std::move(field));
    } else if (name == "watchBan") {
        bool on = true;
        ok = Arg(args, "on", on);
        if (ok) SetWatchBan(on);
    } else if (name == "redeemResult") {
        std::string resultCode;
        ok = Arg(args, "resultCode", resultCode);
        if (ok) SetNextRedeemResult(std::move(resultCode));
    } else if (name == "wechatAccount") {
        WechatAccount account;
        // Only the union id is required; the other texts stay empty when left out.
        ok = Arg(args, "unionId", account.unionId) && Arg(args, "nickname", account.nickname) &&
             Arg(args, "headImgUrl", account.headImgUrl) && Arg(args, "openId", account.openId) &&
             !account.unionId.empty();
        if (ok) SetWechatAccount(std::move(account));
    } else if (name == "invitee") {
        InviteeEarning earning;
        // The level defaults to 1 but the prize to 0, which the last test refuses, so a command
        // must give a device id and a prize: {"deviceId": "a", "prize": 50} adds a level 1 earning
        // of 50.
        ok = Arg(args, "deviceId", earning.deviceId) && Arg(args, "level", earning.level) &&
             Arg(args, "prize", earning.prize) && Arg(args, "nickname", earning.nickname) &&
             !earning.deviceId.empty() && (earning.level == 1 || earning.level == 2) && earning.prize > 0;
        if (ok) AddInviteeEarning(std::move(earning));
    } else if (name == "profitState") {
        ProfitState state;
        // Both bounds are allowed. Missing progress counts as 0, and missing pieces give an empty
        // map.
        ok = Arg(args, "progress", state.progress) && state.progress >= 0 && state.progress <= 1 &&
             SwitchProfitPieces(args, state.pieces);
        if (ok) SetProfitState(std::move(state));
    } else if (name == "reset") {
        Reset();
    } else {
        error = "unknown switch \"" + std::string(name) + "\"";
        return false;
    }
    // The text is written only on failure; after a success, error still holds whatever the caller
    // had in it.
    if (!ok) error = "bad arguments for switch \"" + std::string(name) + "\"";
    return ok;
}

}  // namespace rewardserver
