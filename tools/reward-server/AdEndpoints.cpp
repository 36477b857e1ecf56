// The ad rules and the report of every finished video. The rules are the same for every
// device; the daily count of reported videos is kept per device and day.
#include <charconv>
#include <string>

#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr int kWatchCountLimit = 50;
// Seconds from one timed rain's reward to the next rain.
constexpr int kRedRainIntervalSeconds = 300;
// The count holds only for the stored day; WatchVideo ignores it on any other.
constexpr const char* kWatchDayKey = "watchDay";
constexpr const char* kWatchCountKey = "watchCount";

json AdRules(bool watchBan) {
    json rules = json::object();
    rules["dispelTriggerRateList"] = json::array({{{"score", 300}, {"rate", 0.2}}, {{"score", 1000}, {"rate", 0.5}}});
    rules["advInterstitialRate"] = 0.3;
    rules["accidentalTouchRate1"] = 1;
    rules["redRainInterval"] = kRedRainIntervalSeconds;
    rules["bannerReplaceNative"] = false;
    rules["watchBan"] = watchBan;
    rules["watchCountLimit"] = kWatchCountLimit;
    rules["watchIntervalLimit"] = 20;
    // Both networks get the whole daily limit, not a share of it; WatchVideo keeps one count for
    // all networks together.
    rules["adpWatchCountLimit"] =
        json::array({{{"adpId", "IronSource"}, {"count", kWatchCountLimit}}, {{"adpId", "Mintergral"}, {"count", kWatchCountLimit}}});
    rules["oneYuanScoreLimit"] = 65000;
    rules["adpList"] = json::array({"IronSource", "Mintergral"});
    rules["adpList2"] = json::array({"IronSource", "Mintergral"});
    rules["adpList3"] = json::array({"Admob"});
    rules["adpList4"] = json::array({"IronSource", "Mintergral"});
    rules["advTriggerRate"] = 0.4;
    return rules;
}

Reply LimitedCond(EndpointCall& call) {
    json rules = AdRules(call.switches.WatchBan());
    // A switch can name one rule to leave out of the answer. An empty name keeps them all, and
    // erase does nothing when no rule has that name.
    if (std::string drop = call.switches.AdRulesDropField(); !drop.empty()) rules.erase(drop);
    return Success(std::move(rules));
}

Reply WatchVideo(EndpointCall& call) {
    const json& body = call.body;
    // contains must come before the [] lookup: body is const, and reading a missing key through []
    // is not allowed there.
    auto isText = [&](const char* key) { return body.contains(key) && body[key].is_string(); };
    if (!isText("videoSrc") || !isText("adpId") || !body.contains("isClick") || !body["isClick"].is_boolean())
        return BadRequest("videoSrc and adpId must be texts and isClick a boolean");
    // The ban answers before the store is touched, so a video reported during a ban does not use
    // up the daily count.
    if (call.switches.WatchBan())
        return Success({{"action", 3}, {"tip", "Videos are paused for this account."}});

    const int64_t id = call.player->playerId;
    const std::string today = ServerTimeText(call.now).substr(0, 10);
    int count = 0;
    // A new day needs no reset: with "50" stored for yesterday the day differs, count stays 0 and
    // this video becomes number 1.
    if (call.store.GetValue(id, kWatchDayKey).value_or("") == today) {
        // An unreadable stored count counts as none.
        const std::string text = call.store.GetValue(id, kWatchCountKey).value_or("0");
        std::from_chars(text.data(), text.data() + text.size(), count);
    }
    ++count;
    // Day and count are written together; if only the new day were stored, yesterday's count would
    // pass for today's.
    bool stored = call.store.Transaction([&] {
        return call.store.SetValue(id, kWatchDayKey, today) &&
               call.store.SetValue(id, kWatchCountKey, std::to_string(count));
    });
    if (!stored) return Failure(-1, "the video could not be recorded");
    // The video is counted before this test: number 50 still answers action 0, number 51 is the
    // first to get action 2.
    if (count > kWatchCountLimit)
        return Success({{"action", 2}, {"tip", "That was today's last video. Come back tomorrow!"}, {"count", count}});
    return Success({{"action", 0}, {"count", count}});
}

}  // namespace

void RegisterAdEndpoints(EndpointTable& table) {
    table.Add("getlimitedcond.php", {.session = true}, LimitedCond);
    table.Add("watchvideo.php", {.session = true}, WatchVideo);
}

}  // namespace rewardserver
