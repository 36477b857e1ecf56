// The people challenge ("getchallengedata.php", "signupchallenge.php", "checkinchallenge.php",
// "claimchallengeprize.php", "redeemchallenge.php", "getredeemchallengerecord.php").
//
// Each challenge of "rewardServer.challenges" has a round on every server day, with the
// activity id day * 1000 + the challenge's id (days since 1970 by the server's date), so
// the tab (id % 100) stays. By the server's date tomorrow's round is open for sign-up
// (status 0), today's for check-in (1) and yesterday's is settled (3).
//
// Per device and round the player value "challenge:<round>" holds {"signUp", "checkIn",
// "status" (0, 1 signed, 3 checked in, 4 claimed), "progress"}; "challenge:joined" lists the
// rounds it signed up for, "challenge:amount" the challenge cash in hundredths,
// "challenge:ticket:<type>" a ticket's withdrawals and "challenge:records" the withdrawals.
// All players' sign-ups and check-ins of a round are the counters "challengeSignUps:<round>"
// and "challengeCheckIns:<round>".
//
// A sign-up or check-in request is one watched video: it counts towards the round's video
// count, and the one that completes it signs up (or checks in) and counts the device once.
// The goal's progress today is the device's progress on its task of the goal's target id
// (the gem task). A settled round pays its pool (prizeRatio x sign-ups, in hundredths) shared
// among its check-ins, into the balance (1 hundredth = 100 points), once. A repeated sign-up,
// check-in or claim answers success with the current state and counts or pays nothing.
// "After a video" is the client's word: a real deployment verifies the ads on the server.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/PlayerTasks.h"

namespace rewardserver {
namespace {

using nlohmann::json;
namespace chr = std::chrono;

constexpr int kChallengeSigned = 1;
// Worked out in ChallengeTaskJson for the answer and never stored; the stored status goes 0, 1, 3,
// 4. The value must stay between signed and checked in, since statuses are compared with < and >=.
constexpr int kChallengeGoalReached = 2;
constexpr int kChallengeCheckedIn = 3;
constexpr int kChallengeClaimed = 4;
constexpr const char* kChallengeJoinedKey = "challenge:joined";
constexpr const char* kChallengeAmountKey = "challenge:amount";
constexpr const char* kChallengeRecordsKey = "challenge:records";
constexpr size_t kChallengeRecordsKept = 50;

// The withdrawal tickets of the challenge cash: type, amount in money, times per device.
struct ChallengeTicket {
    int type;
    double amount;
    int count;
};
constexpr ChallengeTicket kChallengeTickets[] = {{1, 0.3, 1}, {2, 1.0, 3}, {3, 5.0, 10}};

// One round: a challenge on a day.
struct ChallengeRound {
    // Not owned: it points into call.settings.challenges, so a round must not outlive that list.
    const ChallengeConfig* config = nullptr;
    int64_t day = 0;
    // Leaving 1000 ids to each day keeps the number reversible: day 19783 and challenge 101 give
    // 19783101, and FindRound gets both back with / 1000 and % 1000.
    int id() const { return static_cast<int>(day * 1000 + config->activityId); }
};

// All zeros is the state of a device that has not touched the round, so a missing value needs no
// special case.
struct ChallengeState {
    int signUp = 0, checkIn = 0, status = 0, progress = 0;
};

// Takes the date from the server's time text, not from call.now directly, so rounds change
// together with the date the server shows. The text must start like "2024-03-01", which gives day
// 19783.
int64_t ChallengeToday(const EndpointCall& call) {
    const std::string date = ServerTimeText(call.now).substr(0, 10);
    const chr::year_month_day ymd{chr::year{std::atoi(date.substr(0, 4).c_str())},
                                  chr::month{static_cast<unsigned>(std::atoi(date.substr(5, 2).c_str()))},
                                  chr::day{static_cast<unsigned>(std::atoi(date.substr(8, 2).c_str()))}};
    return chr::sys_days{ymd}.time_since_epoch().count();
}

std::string ChallengeDate(int64_t day) {
    const chr::year_month_day ymd{chr::sys_days{chr::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string RoundKey(const ChallengeRound& round) { return "challenge:" + std::to_string(round.id()); }

ChallengeState LoadChallengeState(EndpointCall& call, const ChallengeRound& round) {
    ChallengeState s;
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, RoundKey(round));
    // Parsing without exceptions gives a discarded value for broken text, which is not an object,
    // so a missing and a broken state both load as zeros.
    const json j = v ? json::parse(*v, nullptr, false) : json();
    if (!j.is_object()) return s;
    s.signUp = j.value("signUp", 0);
    s.checkIn = j.value("checkIn", 0);
    s.status = j.value("status", 0);
    s.progress = j.value("progress", 0);
    return s;
}

bool StoreChallengeState(EndpointCall& call, const ChallengeRound& round, const ChallengeState& s) {
    const json j = {{"signUp", s.signUp}, {"checkIn", s.checkIn}, {"status", s.status}, {"progress", s.progress}};
    return call.store.SetValue(call.player->playerId, RoundKey(round), j.dump());
}

// A missing value, broken text or anything but a list reads as an empty list, so callers can loop
// and append without a check.
json LoadJsonList(EndpointCall& call, const char* key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    json j = v ? json::parse(*v, nullptr, false) : json::array();
    return j.is_array() ? j : json::array();
}

int64_t ChallengeStored(EndpointCall& call, const std::string& key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

int64_t RoundSignUps(EndpointCall& call, const ChallengeRound& r) {
    return call.store.Counter("challengeSignUps:" + std::to_string(r.id()));
}
int64_t RoundCheckIns(EndpointCall& call, const ChallengeRound& r) {
    return call.store.Counter("challengeCheckIns:" + std::to_string(r.id()));
}

// The round of an activity id on a day relative to today (-1, 0, 1); none when it is not one.
std::optional<ChallengeRound> FindRound(const EndpointCall& call, int64_t activityId) {
    // The day is returned as found and not compared with today; ChallengeVideo and UnpaidRounds do
    // that themselves.
    if (activityId <= 0) return std::nullopt;
    // c must be a reference: the round keeps its address, and a copy would be gone after the loop.
    for (const ChallengeConfig& c : call.settings.challenges)
        if (activityId % 1000 == c.activityId) return ChallengeRound{&c, activityId / 1000};
    return std::nullopt;
}

// Today's progress on the goal: the device's task of the goal's target id, capped at the goal.
int TodayProgress(EndpointCall& call, const ChallengeConfig& c) {
    std::optional<std::vector<PlayerTask>> tasks = LoadPlayerTasks(call);
    // Unreadable tasks count as no progress, so the goal shows as open and a check-in is turned
    // down.
    if (!tasks) return 0;
    const PlayerTask* task = FindPlayerTask(*tasks, 0, c.targetId);
    return task ? std::min(task->targetFinishCount, c.targetCount) : 0;
}

// The device's share of a settled round it checked in to, in hundredths.
int64_t RoundShare(EndpointCall& call, const ChallengeRound& r) {
    // With prizeRatio 100, 7 sign-ups and 3 check-ins the pool is 700 and each share 233; the
    // division drops the remaining 1. The cast comes before the product so that it is computed in
    // 64 bits.
    const int64_t pool = static_cast<int64_t>(r.config->prizeRatio) * RoundSignUps(call, r);
    // The divisor is at least 1, so a zero counter cannot divide by zero. Both counters stand
    // still once the round is past, since sign-up is open only the day before and check-in only on
    // the day. With an unchanged prizeRatio the share is therefore the same whenever a device
    // claims.
    return pool / std::max<int64_t>(1, RoundCheckIns(call, r));
}

json ChallengeTaskJson(EndpointCall& call, const ChallengeRound& r, int64_t today) {
    const ChallengeState s = LoadChallengeState(call, r);
    int status = s.status;
    int progress = s.progress;
    // Only today's unfinished round shows live progress, and 0 until the device has signed up.
    // After check-in, and on other days, the stored progress is shown, so later changes to the
    // task do not alter a finished round.
    if (r.day == today && status < kChallengeCheckedIn) {
        progress = status >= kChallengeSigned ? TodayProgress(call, *r.config) : 0;
        if (status == kChallengeSigned && progress >= r.config->targetCount) status = kChallengeGoalReached;
    }
    // Goes by the stored status, not the displayed one. Claimed rounds (4) pass too, so a prize
    // stays visible after it is paid.
    const int64_t prize = r.day < today && s.status >= kChallengeCheckedIn ? RoundShare(call, r) : 0;
    return {{"taskId", r.id()},
            {"signUpCount", r.config->signUpCount},
            {"checkInCount", r.config->checkInCount},
            {"finishSignUpCount", s.signUp},
            {"finishCheckInCount", s.checkIn},
            {"prize", prize},
            {"status", status},
            {"target", json::array({{{"targetCount", r.config->targetCount}, {"targetFinishCount", progress}}})}};
}

// Yesterday's, today's and tomorrow's rounds of every challenge.
std::vector<ChallengeRound> ShownRounds(const EndpointCall& call, int64_t today) {
    std::vector<ChallengeRound> out;
    for (int64_t day : {today + 1, today, today - 1})
        for (const ChallengeConfig& c : call.settings.challenges) out.push_back({&c, day});
    return out;
}

json ChallengeTaskList(EndpointCall& call, int64_t today) {
    json list = json::array();
    for (const ChallengeRound& r : ShownRounds(call, today)) list.push_back(ChallengeTaskJson(call, r, today));
    return list;
}

// Settled rounds the device checked in to and has not been paid for.
std::vector<ChallengeRound> UnpaidRounds(EndpointCall& call, int64_t today) {
    std::vector<ChallengeRound> out;
    // Goes by the joined list, not by ShownRounds, so a prize older than yesterday can still be
    // claimed. A round whose challenge has left the settings is skipped.
    for (const json& id : LoadJsonList(call, kChallengeJoinedKey)) {
        if (!id.is_number_integer()) continue;
        std::optional<ChallengeRound> r = FindRound(call, id.get<int64_t>());
        // A round checked in to today stays out until the day is over, because its check-ins may
        // still grow and change the share.
        if (r && r->day < today && LoadChallengeState(call, *r).status == kChallengeCheckedIn) out.push_back(*r);
    }
    return out;
}

double ChallengeAmount(EndpointCall& call) { return static_cast<double>(ChallengeStored(call, kChallengeAmountKey)) / 100.0; }

json ChallengeTickets(EndpointCall& call) {
    json list = json::array();
    for (const ChallengeTicket& t : kChallengeTickets) {
        const int64_t used = ChallengeStored(call, "challenge:ticket:" + std::to_string(t.type));
        // If the settings of a ticket allow fewer uses than were already made, this shows 0 and
        // not a negative number.
        list.push_back({{"type", t.type}, {"amount", t.amount}, {"count", std::max<int64_t>(0, t.count - used)}});
    }
    return list;
}

std::optional<int64_t> ActivityIdOf(const EndpointCall& call) {
    auto it = call.body.find("activityId");
    if (it == call.body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

Reply ChallengeData(EndpointCall& call) {
    const int64_t today = ChallengeToday(call);
    json activities = json::array();
    json tasks;
    bool claimDue = false;
    const bool read = call.store.Transaction([&] {
        for (const ChallengeRound& r : ShownRounds(call, today)) {
            // This is the round's status by date alone; the status in challengeTaskList is the
            // device's own and uses other values.
            const int status = r.day > today ? 0 : r.day == today ? 1 : 3;
            activities.push_back({{"activityId", r.id()},
                                  {"beginTime", ChallengeDate(r.day) + " 00:00:00"},
                                  {"endTime", ChallengeDate(r.day) + " 23:59:59"},
                                  {"activityStatus", status},
                                  {"completedSignUpCount", RoundSignUps(call, r)},
                                  {"completedCheckInCount", RoundCheckIns(call, r)},
                                  {"prizeRatio", r.config->prizeRatio},
                                  {"signUpCount", r.config->signUpCount},
                                  {"target", json::array({{{"targetCount", r.config->targetCount},
                                                           {"targetId", r.config->targetId}}})}});
        }
        tasks = ChallengeTaskList(call, today);
        // Uses the same list as ClaimChallengePrize, so the client is asked to claim just when a
        // claim would settle at least one round.
        claimDue = !UnpaidRounds(call, today).empty();
        return true;
    });
    if (!read) return Reply{500, {{"result", "error"}, {"retMsg", "the challenge could not be read"}}};
    return Success({{"nationalChallengeEnabled", !call.settings.challenges.empty()},
                    {"activityList", std::move(activities)},
                    {"challengeTaskList", std::move(tasks)},
                    {"amount", ChallengeAmount(call)},
                    {"requestClaimChallengePrize", claimDue},
                    {"ticketList", ChallengeTickets(call)}});
}

// A sign-up video (tomorrow's round) or a check-in video (today's, goal reached).
Reply ChallengeVideo(EndpointCall& call, bool checkIn) {
    std::optional<int64_t> activityId = ActivityIdOf(call);
    if (!activityId) return BadRequest("activityId must be an integer");
    const int64_t today = ChallengeToday(call);
    std::optional<ChallengeRound> round = FindRound(call, *activityId);
    // With today at day 19783, round 19784101 can be signed up for and 19783101 checked in to. Any
    // other day is refused before a state is loaded or stored.
    if (!round || round->day != today + (checkIn ? 0 : 1))
        return Failure(-5, checkIn ? "This challenge is not running today." : "This challenge is not open for sign-up.");
    const int64_t playerId = call.player->playerId;
    std::optional<std::string> refused;
    json task;
    const bool stored = call.store.Transaction([&] {
        ChallengeState s = LoadChallengeState(call, *round);
        // A repeat writes nothing yet answers with the current task, so a client that lost the
        // first answer can ask again without being counted twice.
        const bool repeat = checkIn ? s.status >= kChallengeCheckedIn : s.status >= kChallengeSigned;
        if (!repeat) {
            if (checkIn) {
                if (s.status < kChallengeSigned) {
                    refused = "You have not signed up for this challenge.";
                    return false;
                }
                s.progress = TodayProgress(call, *round->config);
                if (s.progress < round->config->targetCount) {
                    refused = "Reach the goal before you check in.";
                    return false;
                }
                // With checkInCount 2 the first video stores 1 and leaves the status at signed;
                // the second reaches 2, sets checked in and adds 1 to the round's counter. min
                // keeps the count at the limit if the settings lower it between two videos.
                s.checkIn = std::min(s.checkIn + 1, round->config->checkInCount);
                if (s.checkIn >= round->config->checkInCount) {
                    s.status = kChallengeCheckedIn;
                    if (!call.store.AddToCounter("challengeCheckIns:" + std::to_string(round->id()), 1)) return false;
                }
            } else {
                s.signUp = std::min(s.signUp + 1, round->config->signUpCount);
                if (s.signUp >= round->config->signUpCount) {
                    s.status = kChallengeSigned;
                    // Reached once per device and round, since the signed status then makes
                    // further sign-ups repeats. The round is therefore listed once, which
                    // ClaimChallengePrize relies on: it pays for every entry that UnpaidRounds
                    // gathers.
                    json joined = LoadJsonList(call, kChallengeJoinedKey);
                    joined.push_back(round->id());
                    if (!call.store.SetValue(playerId, kChallengeJoinedKey, joined.dump()) ||
                        !call.store.AddToCounter("challengeSignUps:" + std::to_string(round->id()), 1))
                        return false;
                }
            }
            if (!StoreChallengeState(call, *round, s)) return false;
        } else {
            engine::Log::Info("reward-server: player " + std::to_string(playerId) + " repeated the challenge " +
                              (checkIn ? "check-in" : "sign-up") + " of round " + std::to_string(round->id()) +
                              "; nothing counted");
        }
        // Built after storing, because ChallengeTaskJson loads the state from the store again.
        task = ChallengeTaskJson(call, *round, today);
        return true;
    });
    // A refusal also ends the transaction body with false, so it is tested first; otherwise the
    // player would get the storage error in place of the reason.
    if (refused) return Failure(-5, *refused);
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the challenge could not be stored"}}};
    return Success({{"challengeTask", std::move(task)}});
}

Reply SignUpChallenge(EndpointCall& call) { return ChallengeVideo(call, false); }
Reply CheckInChallenge(EndpointCall& call) { return ChallengeVideo(call, true); }

Reply ClaimChallengePrize(EndpointCall& call) {
    const int64_t today = ChallengeToday(call);
    const int64_t playerId = call.player->playerId;
    json changes = json::array();
    json tasks;
    // Starts as the current player, so the answer has a score and msgId even when nothing is paid.
    Player after = *call.player;
    const bool stored = call.store.Transaction([&] {
        for (const ChallengeRound& r : UnpaidRounds(call, today)) {
            // The share is in hundredths and each is worth 100 points: a share of 233 pays 23300.
            const int64_t points = RoundShare(call, r) * 100;
            ChallengeState s = LoadChallengeState(call, r);
            // Marked before the test for zero points below, so a round without a prize also leaves
            // the unpaid list and does not keep requestClaimChallengePrize on.
            s.status = kChallengeClaimed;
            if (!StoreChallengeState(call, r, s)) return false;
            if (points <= 0) continue;
            // The payment belongs in the same transaction as the claimed mark: a mark without the
            // points would lose the prize, and points without the mark would be paid again.
            std::optional<Player> paid = call.store.ChangeScore(playerId, points);
            if (!paid) return false;
            after = *paid;
            changes.push_back(points);
        }
        tasks = ChallengeTaskList(call, today);
        return true;
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the prize could not be stored"}}};
    if (changes.empty())
        engine::Log::Info("reward-server: player " + std::to_string(playerId) + " claimed no unpaid challenge prize");
    // Read again after the transaction; the player taken from the payment serves only if this
    // lookup finds none.
    if (std::optional<Player> now = call.store.FindById(playerId)) after = *now;
    return Success({{"amount", ChallengeAmount(call)},
                    {"score", after.score},
                    {"msgId", after.msgId},
                    {"changeScoreList", std::move(changes)},
                    {"challengeTaskList", std::move(tasks)}});
}

Reply RedeemChallenge(EndpointCall& call) {
    auto type = call.body.find("type");
    if (type == call.body.end() || !type->is_number_integer()) return BadRequest("type must be an integer");
    const ChallengeTicket* ticket = nullptr;
    for (const ChallengeTicket& t : kChallengeTickets)
        if (t.type == type->get<int64_t>()) ticket = &t;
    if (!ticket) return Failure(-5, "There is no such withdrawal.");
    const int64_t playerId = call.player->playerId;
    const std::string usedKey = "challenge:ticket:" + std::to_string(ticket->type);
    // Adding 0.5 rounds to the nearest hundredth where the cast alone would cut off: 0.3 becomes
    // 30.5 and then 30. An amount like 0.29, whose product falls just below 29, would otherwise
    // cost 28.
    const int64_t cost = static_cast<int64_t>(ticket->amount * 100 + 0.5);
    std::optional<std::string> refused;
    const bool stored = call.store.Transaction([&] {
        const int64_t held = ChallengeStored(call, kChallengeAmountKey);
        const int64_t used = ChallengeStored(call, usedKey);
        if (used >= ticket->count) refused = "This withdrawal has been used up.";
        else if (held < cost) refused = "Not enough challenge cash for this withdrawal.";
        if (refused) return false;
        // Records run oldest first, so cutting from the front keeps the newest 50; the loop also
        // shortens a list that is several too long.
        json records = LoadJsonList(call, kChallengeRecordsKey);
        records.push_back({{"payTime", ServerTimeText(call.now)}, {"amount", ticket->amount}, {"resultCode", "SUCCESS"}});
        while (records.size() > kChallengeRecordsKept) records.erase(records.begin());
        return call.store.SetValue(playerId, kChallengeAmountKey, std::to_string(held - cost)) &&
               call.store.SetValue(playerId, usedKey, std::to_string(used + 1)) &&
               call.store.SetValue(playerId, kChallengeRecordsKey, records.dump());
    });
    if (refused) return Failure(-5, *refused);
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the withdrawal could not be stored"}}};
    return Success({{"amount", ChallengeAmount(call)}, {"ticketList", ChallengeTickets(call)}});
}

Reply ChallengeRecords(EndpointCall& call) {
    json records = LoadJsonList(call, kChallengeRecordsKey);
    // Stored oldest first, answered newest first; only this copy is turned round.
    std::reverse(records.begin(), records.end());
    return Success({{"recordList", std::move(records)}});
}

}  // namespace

std::vector<ChallengeConfig> DefaultChallenges() {
    return {{101, 1, 1, 30, 8, 2002}, {102, 2, 2, 50, 10, 2002}, {103, 3, 3, 100, 15, 2002}};
}

bool ReadChallengeSettings(const json& settings, std::vector<ChallengeConfig>& out, std::string& error) {
    const json* list = LookupSetting(settings, "rewardServer.challenges");
    // A missing or null setting leaves out as the caller filled it. An empty list is valid too: it
    // replaces out and makes ChallengeData report the challenge as not enabled.
    if (!list || list->is_null()) return true;
    const char* bad = "setting \"rewardServer.challenges\" must be a list of {\"activityId\" (1 to 999, id % 100 a "
                      "tab 1 to 3, one per tab), \"signUpCount\", \"checkInCount\", \"targetCount\" (1 or more), "
                      "\"prizeRatio\" (0 or more), \"targetId\"}: whole numbers";
    if (!list->is_array()) {
        error = bad;
        return false;
    }
    // Collected apart and moved to out only at the end, so one bad entry leaves out unchanged.
    std::vector<ChallengeConfig> read;
    for (const json& item : *list) {
        // Writes value only after the type and range tests pass. A missing optional key is
        // accepted and leaves the default of ChallengeConfig in place.
        auto whole = [&item](const char* key, int64_t low, int64_t high, int& value, bool required) {
            auto it = item.find(key);
            if (it == item.end()) return !required;
            if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high) return false;
            value = static_cast<int>(it->get<int64_t>());
            return true;
        };
        ChallengeConfig c;
        // The order matters: activityId must be read before its tab is tested. 203 passes as tab
        // 3, while 204 is in range but refused as tab 4.
        if (!item.is_object() || !whole("activityId", 1, 999, c.activityId, true) ||
            !whole("signUpCount", 1, 1000, c.signUpCount, true) || !whole("checkInCount", 1, 1000, c.checkInCount, true) ||
            !whole("targetCount", 1, INT32_MAX, c.targetCount, true) ||
            !whole("prizeRatio", 0, 1000000, c.prizeRatio, true) || !whole("targetId", 1, INT32_MAX, c.targetId, false) ||
            c.activityId % 100 < 1 || c.activityId % 100 > 3) {
            error = bad;
            return false;
        }
        // Tabs must differ, not just ids: 101 and 201 both mean tab 1, so the second is refused.
        // This also makes FindRound's first match the only one.
        for (const ChallengeConfig& seen : read)
            if (seen.activityId % 100 == c.activityId % 100) {
                error = bad;
                return false;
            }
        read.push_back(c);
    }
    out = std::move(read);
    return true;
}

// The handlers use call.player without testing it, so a player must be set before any of them
// runs; each is registered with session true.
void RegisterChallengeEndpoints(EndpointTable& table) {
    table.Add("getchallengedata.php", {.session = true}, ChallengeData);
    table.Add("signupchallenge.php", {.session = true}, SignUpChallenge);
    table.Add("checkinchallenge.php", {.session = true}, CheckInChallenge);
    table.Add("claimchallengeprize.php", {.session = true}, ClaimChallengePrize);
    table.Add("redeemchallenge.php", {.session = true}, RedeemChallenge);
    table.Add("getredeemchallengerecord.php", {.session = true}, ChallengeRecords);
}

}  // namespace rewardserver
