/*
 * Turns the reward server's JSON settings file into one ServerSettings value, or into nothing plus
 * an error text that names the file or the key at fault. LoadServerSettings reads and parses the
 * file, hands the JSON to ParseServerSettings, then adds the achievement prize ids from a CSV
 * table beside the file. ParseServerSettings fills a local struct key by key through LookupSetting
 * and the Read helpers, and the first bad value ends the run, so a caller never gets a half-filled
 * result. For the plain keys handled here, absent and null mean the same: the value the struct
 * started with stays. Lists replace their starting contents, and the rules that span several
 * entries or keys are checked once those have been read. The Default functions supply built-in
 * lists in the same shapes that the readers accept.
 */
#include "tools/reward-server/ServerSettings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Returns true without touching out when the key is absent or null, so a true result does not mean
// that a text was found. A caller that needs the text must test out afterwards.
bool ReadText(const json& root, const std::string& key, std::string& out, std::string& error) {
    const json* v = LookupSetting(root, key);
    if (!v || v->is_null()) return true;
    if (!v->is_string()) {
        error = "setting \"" + key + "\" must be a text";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// One option of "rewardServer.redpacketList"; false and `error` when it is malformed.
bool ReadOption(const json& item, RedpacketOption& out, std::string& error) {
    const char* bad = "setting \"rewardServer.redpacketList\": every entry needs whole numbers \"type\", "
                      "\"score\" (0 or more), \"count\" (0 or more), a number \"amount\" and an optional whole "
                      "number \"adcount\"";
    // Reads one whole number of the entry into a 64-bit value. A missing key passes only when it
    // is not required, and value then keeps its initial number. A key that is present must hold an
    // integer, so an explicit null fails here even for the optional adcount. The 32-bit range test
    // comes before the casts to int below, which would otherwise cut off large numbers.
    auto whole = [&](const char* key, bool required, int64_t& value) {
        auto it = item.find(key);
        if (it == item.end()) return !required;
        if (!it->is_number_integer()) return false;
        value = it->get<int64_t>();
        return value >= INT32_MIN && value <= INT32_MAX;
    };
    int64_t type = 0, score = 0, count = 0, adcount = 0;
    // For an entry that is no object, amount is set to end(), and the first test below rejects the
    // entry before the iterator is used.
    auto amount = item.is_object() ? item.find("amount") : item.end();
    if (!item.is_object() || !whole("type", true, type) || !whole("score", true, score) ||
        !whole("count", true, count) || !whole("adcount", false, adcount) || amount == item.end() ||
        !amount->is_number() || score < 0 || count < 0) {
        error = bad;
        return false;
    }
    // The values go in by position, so this order must match the field order of RedpacketOption:
    // type, amount, score, count, adcount. Amount alone may be a fraction.
    out = {static_cast<int>(type), amount->get<double>(), score, static_cast<int>(count), static_cast<int>(adcount)};
    return true;
}

// One row of "rewardServer.tasks"; false and `error` when it is malformed.
bool ReadTask(const json& item, TaskConfig& out, std::string& error) {
    const char* bad = "setting \"rewardServer.tasks\": every entry needs whole numbers \"id\" (above 0), \"prize\" "
                      "(0 or more), \"taskCount\" (above 0) and \"target\" {\"targetId\", optional \"targetType\", "
                      "\"targetExtra\", \"targetCount\" (above 0)}, and may have \"preTaskId\", \"status\" (0 to 2) and "
                      "a text \"des\"";
    // Works like the reader in ReadOption but takes the object as a parameter, because the same
    // checks serve both the task and its nested target.
    auto whole = [](const json& object, const char* key, bool required, int64_t& value) {
        auto it = object.find(key);
        if (it == object.end()) return !required;
        if (!it->is_number_integer()) return false;
        value = it->get<int64_t>();
        return value >= INT32_MIN && value <= INT32_MAX;
    };
    if (!item.is_object()) {
        error = bad;
        return false;
    }
    auto target = item.find("target");
    auto des = item.find("des");
    // These starting values are the defaults for the optional keys: an omitted targetType becomes
    // 100, while preTaskId, status and targetExtra become 0.
    int64_t id = 0, pre = 0, prize = 0, count = 0, status = 0, type = 100, targetId = 0, extra = 0, targetCount = 0;
    // The order of the tests matters: target is compared with end() and checked to be an object
    // before it is dereferenced for its own keys. The range tests come last because they need the
    // numbers that the earlier calls fill in. A des that is present must be a text, so null is
    // rejected.
    if (!whole(item, "id", true, id) || !whole(item, "preTaskId", false, pre) || !whole(item, "prize", true, prize) ||
        !whole(item, "taskCount", true, count) || !whole(item, "status", false, status) || target == item.end() ||
        !target->is_object() || !whole(*target, "targetId", true, targetId) ||
        !whole(*target, "targetType", false, type) || !whole(*target, "targetExtra", false, extra) ||
        !whole(*target, "targetCount", false, targetCount) || (des != item.end() && !des->is_string()) || id <= 0 ||
        prize < 0 || count <= 0 || status < 0 || status > 2 || targetCount < 0) {
        error = bad;
        return false;
    }
    out.id = static_cast<int>(id);
    out.preTaskId = static_cast<int>(pre);
    out.prize = prize;
    out.taskCount = static_cast<int>(count);
    out.status = static_cast<int>(status);
    out.des = des == item.end() ? "" : des->get<std::string>();
    out.targetType = static_cast<int>(type);
    out.targetId = static_cast<int>(targetId);
    out.targetExtra = static_cast<int>(extra);
    // An omitted targetCount is still 0 here and takes over taskCount. A task with taskCount 5 and
    // no targetCount gets 5, while one with targetCount 3 keeps 3.
    out.targetCount = targetCount > 0 ? static_cast<int>(targetCount) : out.taskCount;
    return true;
}

// One row of "rewardServer.signSlots"; false and `error` when it is malformed.
bool ReadSignSlot(const json& item, SignSlotConfig& out, std::string& error) {
    const char* bad = "setting \"rewardServer.signSlots\": every entry needs whole numbers \"signId\" (above 0), "
                      "\"beginHour\" (0 to 23), \"intervalHour\" (1 to 24), \"prize\" and \"repPrize\" (0 or more)";
    // All five keys are required here, so the reader has no optional case. Each call passes its
    // own inclusive bounds instead: a beginHour of 23 passes and 24 fails, while an intervalHour
    // of 24 passes and 0 fails.
    auto whole = [&item](const char* key, int64_t low, int64_t high, int64_t& value) {
        auto it = item.find(key);
        if (it == item.end() || !it->is_number_integer()) return false;
        value = it->get<int64_t>();
        return value >= low && value <= high;
    };
    int64_t id = 0, begin = 0, interval = 0, prize = 0, rep = 0;
    if (!item.is_object() || !whole("signId", 1, INT32_MAX, id) || !whole("beginHour", 0, 23, begin) ||
        !whole("intervalHour", 1, 24, interval) || !whole("prize", 0, INT32_MAX, prize) ||
        !whole("repPrize", 0, INT32_MAX, rep)) {
        error = bad;
        return false;
    }
    out = {static_cast<int>(id), static_cast<int>(begin), static_cast<int>(interval), prize, rep};
    return true;
}

// The points wheel's keys; false and `error` when one is malformed.
bool ReadWheelSettings(const json& settings, ServerSettings& s, std::string& error) {
    if (!ReadText(settings, "reward.wheelSecKey", s.wheelSecKey, error)) return false;
    // Both numbers share one check and differ only in the lower bound: the daily limit starts at
    // 0, while the seed may be negative down to INT32_MIN. The bound also decides whether the
    // error text mentions a minimum.
    for (auto [key, low] : {std::pair{"rewardServer.wheelDailyLimit", int64_t{0}},
                            std::pair{"rewardServer.wheelSeed", int64_t{INT32_MIN}}}) {
        const json* v = LookupSetting(settings, key);
        if (!v || v->is_null()) continue;
        if (!v->is_number_integer() || v->get<int64_t>() < low || v->get<int64_t>() > INT32_MAX) {
            error = std::string("setting \"") + key + "\" must be a whole number" + (low == 0 ? " of at least 0" : "");
            return false;
        }
        // The key is a plain char pointer, so it is wrapped in a string_view to compare the
        // characters and not the addresses.
        if (std::string_view(key) == "rewardServer.wheelDailyLimit") s.wheelDailyLimit = static_cast<int>(v->get<int64_t>());
        else s.wheelSeed = v->get<int64_t>();
    }
    const json* v = LookupSetting(settings, "rewardServer.wheelPrizes");
    if (!v || v->is_null()) return true;
    const char* bad = "setting \"rewardServer.wheelPrizes\" must be a list of six {\"prizeId\", \"descr\", \"prize\", "
                      "\"weight\"}: whole numbers (prize 0 or more, weight above 0) and a text, the ids unique";
    // The wheel has exactly six prizes, so a list of five or seven is refused before any entry is
    // read.
    if (!v->is_array() || v->size() != 6) {
        error = bad;
        return false;
    }
    // The prizes are collected here first and moved into s only after the whole list has passed,
    // so a bad entry leaves s.wheelPrizes as it was.
    std::vector<PointsWheelPrize> prizes;
    for (const json& item : *v) {
        // For an entry that is no object all four iterators become end(), and the condition below
        // stops at its first test without dereferencing them.
        auto id = item.is_object() ? item.find("prizeId") : item.end();
        auto descr = item.is_object() ? item.find("descr") : item.end();
        auto prize = item.is_object() ? item.find("prize") : item.end();
        auto weight = item.is_object() ? item.find("weight") : item.end();
        if (!item.is_object() || id == item.end() || descr == item.end() || prize == item.end() ||
            weight == item.end() || !id->is_number_integer() || !descr->is_string() || !prize->is_number_integer() ||
            !weight->is_number_integer() || id->get<int64_t>() < INT32_MIN || id->get<int64_t>() > INT32_MAX ||
            prize->get<int64_t>() < 0 || prize->get<int64_t>() > INT32_MAX || weight->get<int64_t>() < 1 ||
            weight->get<int64_t>() > INT32_MAX) {
            error = bad;
            return false;
        }
        PointsWheelPrize p{static_cast<int>(id->get<int64_t>()), descr->get<std::string>(), prize->get<int64_t>(),
                           static_cast<int>(weight->get<int64_t>())};
        // Compares the new id with those already accepted. The list holds at most five earlier
        // entries, so a plain scan is enough.
        for (const PointsWheelPrize& seen : prizes)
            if (seen.prizeId == p.prizeId) {
                error = bad;
                return false;
            }
        prizes.push_back(std::move(p));
    }
    s.wheelPrizes = std::move(prizes);
    return true;
}

}  // namespace

// Finds a setting by its dotted path in either of two spellings: one top-level key that contains
// the dots, or nested objects. The flat spelling wins when both exist, even if its value is null.
// The result points into root, so it must not outlive root or a change to it; nullptr means that
// the path leads nowhere.
const json* LookupSetting(const json& root, const std::string& path) {
    if (!root.is_object()) return nullptr;
    if (auto flat = root.find(path); flat != root.end()) return &*flat;
    const json* node = &root;
    size_t start = 0;
    // Takes one path part per round. For "rewardServer.wheelSeed" the first dot is at 12, so the
    // first part is "rewardServer" and start becomes 13; the next search finds no dot, and the
    // node for "wheelSeed" is returned.
    while (true) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A path that runs on below a number, text or list ends here, because only objects have
        // named children.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

// Keeps the rules that ReadWheelSettings sets for a configured wheel: six entries, unique ids,
// weights above 0. The last number of each entry is the weight, and the weights add up to 100 (30
// + 25 + 20 + 15 + 9 + 1), so each is a share in percent of the total.
std::vector<PointsWheelPrize> DefaultWheelPrizes() {
    return {{70001, "100 points", 100, 30},  {70002, "300 points", 300, 25},   {70003, "500 points", 500, 20},
            {70004, "1000 points", 1000, 15}, {70005, "3000 points", 3000, 9}, {70000, "$5.00 cash", 50000, 1}};
}

// Each row lists signId, beginHour, intervalHour, prize and repPrize, the order ReadSignSlot also
// uses. The first slot thus begins at hour 8 with an interval of 2, a prize of 5000 and a repPrize
// of 3000.
std::vector<SignSlotConfig> DefaultSignSlots() {
    return {{1, 8, 2, 5000, 3000}, {2, 12, 2, 5000, 3000}, {3, 18, 2, 5000, 3000}, {4, 21, 2, 5000, 3000}};
}

std::vector<TaskConfig> DefaultTasks() {
    // Fills the fields that differ between the built-in tasks. The one count serves as both
    // taskCount and targetCount, matching what ReadTask does when targetCount is omitted. The
    // targetType is not set here and stays as TaskConfig initializes it.
    auto task = [](int id, int pre, int64_t prize, int count, int status, const char* des, int targetId,
                   int extra = 0) {
        TaskConfig t;
        t.id = id;
        t.preTaskId = pre;
        t.prize = prize;
        t.taskCount = count;
        t.status = status;
        t.des = des;
        t.targetId = targetId;
        t.targetExtra = extra;
        t.targetCount = count;
        return t;
    };
    // The second number is the preTaskId: 51003 follows 51002, which follows 51001, so removing or
    // renumbering one of these means adjusting its follower. The fifth number is the status, which
    // is 2 for the last three tasks and 0 for the others. Only 50010 passes a targetExtra, which
    // sets it apart from 50002 with the same target id 1005.
    return {
        task(50001, 0, 500, 1, 0, "Log in today", 1000),
        task(50002, 0, 1000, 1, 0, "Share the game", 1005),
        task(50010, 0, 10000, 3, 0, "Invite friends", 1005, 10),
        task(50003, 0, 2000, 5, 0, "Pass 5 levels", 2001),
        task(50004, 0, 1000, 3, 0, "Use 3 boosters", 2000),
        task(50005, 0, 1500, 200, 0, "Clear 200 gems", 2002),
        task(50006, 0, 500, 5, 0, "Spin the wheel", 1001),
        task(51001, 0, 100, 10, 0, "Watch 10 videos", 1003),
        task(51002, 51001, 100, 20, 0, "Watch 20 videos", 1003),
        task(51003, 51002, 100, 30, 0, "Watch 30 videos", 1003),
        task(52003, 0, 1000, 20, 0, "Surprise packs", 2005),
        task(52004, 0, 5000, 20, 0, "Score videos", 2006),
        task(52005, 0, 10000, 5, 0, "Quick cash vouchers", 2007),
        task(52007, 0, 30000, 1, 0, "Seven-day money page", 2008),
        task(52008, 0, 5000, 1, 0, "Seven-day red packet", 2009),
        task(52009, 0, 300, 10, 2, "Red-packet rain", 2010),
        task(52011, 0, 500, 10, 2, "Timed rain and bubbles", 2011),
        task(52012, 0, 1000, 10, 2, "Flying box", 2012),
    };
}

// Each row lists type, amount, score, count and adcount. The score is 10000 times the amount in
// all three rows, for example 100 and 1000000, so change the two together to keep that ratio.
std::vector<RedpacketOption> DefaultRedpacketOptions() {
    return {{1, 100, 1000000, 1, 0}, {2, 200, 2000000, 1, 0}, {3, 300, 3000000, 1, 0}};
}

// Maps the types 0, 1 and 2, the same ones "rewardServer.levelPrize" accepts, to their least and
// most prize.
std::map<int, PrizeRange> DefaultLevelPrizeRanges() {
    return {{0, {300, 1000}}, {1, {1000, 3000}}, {2, {500, 2000}}};
}

// Works on a local struct that is returned only at the very end, so the fields already written
// when a check fails are simply dropped. On failure error holds the first problem found, not a
// list of all of them.
std::optional<ServerSettings> ParseServerSettings(const json& settings, std::string& error) {
    ServerSettings s;
    if (!ReadText(settings, "reward.encryptPassword", s.encryptPassword, error)) return std::nullopt;
    // ReadText treats an absent key as success, so this test is what makes the password mandatory.
    if (s.encryptPassword.empty()) {
        error = "setting \"reward.encryptPassword\" is missing or empty";
        return std::nullopt;
    }
    if (!ReadText(settings, "rewardServer.adminToken", s.adminToken, error) ||
        !ReadText(settings, "rewardServer.latestVersion", s.latestVersion, error) ||
        !ReadText(settings, "rewardServer.downloadUrl", s.downloadUrl, error) ||
        !ReadText(settings, "rewardServer.updateContent", s.updateContent, error)) {
        return std::nullopt;
    }
    if (const json* v = LookupSetting(settings, "rewardServer.initScore"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0) {
            error = "setting \"rewardServer.initScore\" must be a whole number of at least 0";
            return std::nullopt;
        }
        s.initScore = v->get<int64_t>();
    }
    if (const json* v = LookupSetting(settings, "rewardServer.rebornScore"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0) {
            error = "setting \"rewardServer.rebornScore\" must be a whole number of at least 0";
            return std::nullopt;
        }
        s.rebornScore = v->get<int64_t>();
    }
    // An empty list is accepted. Both texts of a notice must be present, though either may be
    // empty.
    if (const json* v = LookupSetting(settings, "rewardServer.noticeList"); v && !v->is_null()) {
        if (!v->is_array()) {
            error = "setting \"rewardServer.noticeList\" must be a list";
            return std::nullopt;
        }
        for (const json& item : *v) {
            auto title = item.is_object() ? item.find("title") : item.end();
            auto content = item.is_object() ? item.find("content") : item.end();
            if (!item.is_object() || title == item.end() || content == item.end() || !title->is_string() ||
                !content->is_string()) {
                error =
                    "setting \"rewardServer.noticeList\": every entry needs a text \"title\" and \"content\"";
                return std::nullopt;
            }
            s.notices.push_back({title->get<std::string>(), content->get<std::string>()});
        }
    }
    if (const json* v = LookupSetting(settings, "rewardServer.marqueeSpeed"); v && !v->is_null()) {
        // Any JSON number passes, so 1.5 and 2 are both fine, but 0 is not. The interval below, in
        // contrast, must be a whole number.
        if (!v->is_number() || v->get<double>() <= 0) {
            error = "setting \"rewardServer.marqueeSpeed\" must be a number above 0";
            return std::nullopt;
        }
        s.marqueeSpeed = v->get<double>();
    }
    if (const json* v = LookupSetting(settings, "rewardServer.marqueeInterval"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 1 || v->get<int64_t>() > INT32_MAX) {
            error = "setting \"rewardServer.marqueeInterval\" must be a whole number of at least 1";
            return std::nullopt;
        }
        s.marqueeInterval = static_cast<int>(v->get<int64_t>());
    }
    if (const json* v = LookupSetting(settings, "rewardServer.redpacketList"); v && !v->is_null()) {
        if (!v->is_array()) {
            error = "setting \"rewardServer.redpacketList\" must be a list";
            return std::nullopt;
        }
        // A configured list replaces the starting options and is not added to them, so an empty
        // list leaves no options at all. The clear also keeps the duplicate check below from
        // comparing against the starting entries.
        s.redpacketOptions.clear();
        for (const json& item : *v) {
            RedpacketOption option;
            if (!ReadOption(item, option, error)) return std::nullopt;
            for (const RedpacketOption& seen : s.redpacketOptions) {
                if (seen.type == option.type) {
                    error = "setting \"rewardServer.redpacketList\" repeats the type " + std::to_string(option.type);
                    return std::nullopt;
                }
            }
            s.redpacketOptions.push_back(option);
        }
    }
    if (const json* v = LookupSetting(settings, "rewardServer.levelPrize"); v && !v->is_null()) {
        const char* bad = "setting \"rewardServer.levelPrize\" must map the types \"0\", \"1\", \"2\" to "
                          "[least, most], whole numbers with 0 <= least <= most";
        if (!v->is_object()) {
            error = bad;
            return std::nullopt;
        }
        // Only the types named in the file are overwritten; {"1": [500, 800]} changes type 1 and
        // leaves the ranges of 0 and 2 alone.
        for (auto it = v->begin(); it != v->end(); ++it) {
            const json& range = it.value();
            // The array and size tests must come before range[0] and range[1], which may not be
            // read past the end. Only the upper number is compared with INT32_MAX, since the lower
            // one is already known not to exceed it.
            if ((it.key() != "0" && it.key() != "1" && it.key() != "2") || !range.is_array() || range.size() != 2 ||
                !range[0].is_number_integer() || !range[1].is_number_integer() || range[0].get<int64_t>() < 0 ||
                range[0].get<int64_t>() > range[1].get<int64_t>() || range[1].get<int64_t>() > INT32_MAX) {
                error = bad;
                return std::nullopt;
            }
            // The key is one of three single digits by now, so std::stoi has no input on which it
            // could throw.
            s.levelPrizeRanges[std::stoi(it.key())] = {range[0].get<int64_t>(), range[1].get<int64_t>()};
        }
    }
    // The pair carries a pointer to the field, so one loop checks and stores both. Whether the two
    // fit together is tested further down, when both have their final values.
    for (auto [key, target] : {std::pair{"rewardServer.minAppearInterval", &s.minAppearInterval},
                               std::pair{"rewardServer.maxAppearInterval", &s.maxAppearInterval}}) {
        const json* v = LookupSetting(settings, key);
        if (!v || v->is_null()) continue;
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > INT32_MAX) {
            error = std::string("setting \"") + key + "\" must be a whole number of at least 0";
            return std::nullopt;
        }
        *target = static_cast<int>(v->get<int64_t>());
    }
    // The lookup result is passed on as it is, so these two parsers receive nullptr when the key
    // is absent.
    if (!ParsePrizeCenterSettings(LookupSetting(settings, "rewardServer.prizeCenter"), s.prizeCenter, error)) return std::nullopt;
    if (!ParsePhonePrizes(LookupSetting(settings, "rewardServer.phonePrizes"), s.phonePrizes, error)) return std::nullopt;
    if (const json* v = LookupSetting(settings, "rewardServer.signSlots"); v && !v->is_null()) {
        if (!v->is_array()) {
            error = "setting \"rewardServer.signSlots\" must be a list";
            return std::nullopt;
        }
        // As with the red packet options, the configured slots replace the starting ones, and the
        // ids need to be unique only among themselves.
        s.signSlots.clear();
        for (const json& item : *v) {
            SignSlotConfig slot;
            if (!ReadSignSlot(item, slot, error)) return std::nullopt;
            for (const SignSlotConfig& seen : s.signSlots)
                if (seen.signId == slot.signId) {
                    error = "setting \"rewardServer.signSlots\" repeats the id " + std::to_string(slot.signId);
                    return std::nullopt;
                }
            s.signSlots.push_back(slot);
        }
    }
    if (const json* v = LookupSetting(settings, "rewardServer.tasks"); v && !v->is_null()) {
        if (!v->is_array()) {
            error = "setting \"rewardServer.tasks\" must be a list";
            return std::nullopt;
        }
        // From here on only the configured tasks count, so a preTaskId cannot refer to a built-in
        // task that the file does not repeat.
        s.tasks.clear();
        for (const json& item : *v) {
            TaskConfig task;
            if (!ReadTask(item, task, error)) return std::nullopt;
            for (const TaskConfig& seen : s.tasks)
                if (seen.id == task.id) {
                    error = "setting \"rewardServer.tasks\" repeats the id " + std::to_string(task.id);
                    return std::nullopt;
                }
            s.tasks.push_back(task);
        }
        // Runs after the whole list is read, so a task may name a predecessor that stands later in
        // the file.
        for (const TaskConfig& task : s.tasks) {
            if (task.preTaskId == 0) continue;
            bool found = false;
            // A task that names itself does not count as found. A negative preTaskId fails as
            // well, because ReadTask accepts only ids above 0.
            for (const TaskConfig& other : s.tasks) found = found || (other.id == task.preTaskId && other.id != task.id);
            if (!found) {
                error = "setting \"rewardServer.tasks\": task " + std::to_string(task.id) + " follows the unknown task " +
                        std::to_string(task.preTaskId);
                return std::nullopt;
            }
        }
    }
    if (!ReadProfitSettings(settings, s.profit, error)) return std::nullopt;
    if (!ReadWheelSettings(settings, s, error)) return std::nullopt;
    if (!ReadLotterySettings(settings, s.lottery, error)) return std::nullopt;
    if (!ReadScratchSettings(settings, s.scratch, error)) return std::nullopt;
    if (!ReadQuizSettings(settings, s.quiz, error)) return std::nullopt;
    if (!ReadChallengeSettings(settings, s.challenges, error)) return std::nullopt;
    // Compares the final values, so it also catches a file that sets only one of the two keys and
    // thereby crosses the starting value of the other. Equal values are allowed.
    if (s.minAppearInterval > s.maxAppearInterval) {
        error = "setting \"rewardServer.minAppearInterval\" is above \"rewardServer.maxAppearInterval\"";
        return std::nullopt;
    }
    if (!ReadText(settings, "rewardServer.inviteShareLink", s.inviteShareLink, error)) return std::nullopt;
    if (!s.inviteShareLink.empty() && s.inviteShareLink.rfind("https://", 0) != 0) {
        error = "setting \"rewardServer.inviteShareLink\" must be an https address";
        return std::nullopt;
    }
    if (const json* v = LookupSetting(settings, "rewardServer.bindInvitePrize"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0) {
            error = "setting \"rewardServer.bindInvitePrize\" must be a whole number of at least 0";
            return std::nullopt;
        }
        s.bindInvitePrize = v->get<int64_t>();
    }
    return s;
}

// Returns the positive ids of the prizeId column in file order, with repeats kept. Rows without an
// id are skipped, but a single malformed id discards the whole table.
std::optional<std::vector<int>> ReadAchievementPrizeIds(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the achievement table " + path;
        return std::nullopt;
    }
    // Splits at every comma, with no special treatment of quotes. Carriage returns and spaces are
    // trimmed from the end of a cell only, which also makes files with Windows line ends work in
    // binary mode. A trailing empty cell is not reported by getline: "7,8," gives two cells, not
    // three.
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, ',')) {
            while (!cell.empty() && (cell.back() == '\r' || cell.back() == ' ')) cell.pop_back();
            out.push_back(cell);
        }
        return out;
    };
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header = cells(line);
    // The header size serves as the mark for not found, since no valid index can reach it. An
    // empty file gives no header cells, so column and size are both 0 and the error below is
    // returned.
    size_t column = header.size();
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == "prizeId") column = i;
    if (column == header.size()) {
        error = "the achievement table " + path + " has no prizeId column";
        return std::nullopt;
    }
    std::vector<int> ids;
    while (std::getline(in, line)) {
        std::vector<std::string> row = cells(line);
        // Short rows must be caught before row[column] is read; blank lines and rows whose last
        // cells are empty come out short because of how the cells are split.
        if (row.size() <= column || row[column].empty()) continue;
        char* end = nullptr;
        long id = std::strtol(row[column].c_str(), &end, 10);
        // The end pointer must have reached the end of the cell, so "12a" and "abc" are refused
        // although strtol returns a number for both.
        if (*end != '\0' || id <= 0 || id > INT32_MAX) {
            error = "the achievement table " + path + " has a prizeId that is no positive whole number: " + row[column];
            return std::nullopt;
        }
        ids.push_back(static_cast<int>(id));
    }
    return ids;
}

// A file that cannot be read, is no JSON object or fails a check gives no settings, whereas a
// problem with the achievement table only logs a warning.
std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so broken JSON, including an empty file, comes back
    // as a discarded value that the next test catches. The object test belongs here too, because
    // LookupSetting finds nothing in any other kind of root.
    json settings = json::parse(text.str(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        error = "settings file " + path + " is not a JSON object";
        return std::nullopt;
    }
    std::optional<ServerSettings> parsed = ParseServerSettings(settings, error);
    if (!parsed) return parsed;
    // The table is looked up relative to the settings file, not to the working directory:
    // "conf/server.json" leads to "conf/table/achievement.csv".
    const std::string table = (std::filesystem::path(path).parent_path() / "table" / "achievement.csv").string();
    // A separate text keeps table problems out of the caller's error, which would otherwise be
    // filled although the load succeeds.
    std::string why;
    if (auto ids = ReadAchievementPrizeIds(table, why)) parsed->achievementPrizeIds = std::move(*ids);
    else engine::Log::Warning("reward-server: no achievement prizes: " + why);
    return parsed;
}

}  // namespace rewardserver
