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

// The value at a dotted path, or null when any step is missing.
const json* Lookup(const json& root, const std::string& path) {
    if (!root.is_object()) return nullptr;
    if (auto flat = root.find(path); flat != root.end()) return &*flat;
    const json* node = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

bool ReadText(const json& root, const std::string& key, std::string& out, std::string& error) {
    const json* v = Lookup(root, key);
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
    auto whole = [&](const char* key, bool required, int64_t& value) {
        auto it = item.find(key);
        if (it == item.end()) return !required;
        if (!it->is_number_integer()) return false;
        value = it->get<int64_t>();
        return value >= INT32_MIN && value <= INT32_MAX;
    };
    int64_t type = 0, score = 0, count = 0, adcount = 0;
    auto amount = item.is_object() ? item.find("amount") : item.end();
    if (!item.is_object() || !whole("type", true, type) || !whole("score", true, score) ||
        !whole("count", true, count) || !whole("adcount", false, adcount) || amount == item.end() ||
        !amount->is_number() || score < 0 || count < 0) {
        error = bad;
        return false;
    }
    out = {static_cast<int>(type), amount->get<double>(), score, static_cast<int>(count), static_cast<int>(adcount)};
    return true;
}

}  // namespace

std::vector<RedpacketOption> DefaultRedpacketOptions() {
    return {{1, 100, 1000000, 1, 0}, {2, 200, 2000000, 1, 0}, {3, 300, 3000000, 1, 0}};
}

std::map<int, PrizeRange> DefaultLevelPrizeRanges() {
    return {{0, {300, 1000}}, {1, {1000, 3000}}, {2, {500, 2000}}};
}

std::optional<ServerSettings> ParseServerSettings(const json& settings, std::string& error) {
    ServerSettings s;
    if (!ReadText(settings, "reward.encryptPassword", s.encryptPassword, error)) return std::nullopt;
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
    if (const json* v = Lookup(settings, "rewardServer.initScore"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0) {
            error = "setting \"rewardServer.initScore\" must be a whole number of at least 0";
            return std::nullopt;
        }
        s.initScore = v->get<int64_t>();
    }
    if (const json* v = Lookup(settings, "rewardServer.rebornScore"); v && !v->is_null()) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0) {
            error = "setting \"rewardServer.rebornScore\" must be a whole number of at least 0";
            return std::nullopt;
        }
        s.rebornScore = v->get<int64_t>();
    }
    if (const json* v = Lookup(settings, "rewardServer.noticeList"); v && !v->is_null()) {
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
    if (const json* v = Lookup(settings, "rewardServer.redpacketList"); v && !v->is_null()) {
        if (!v->is_array()) {
            error = "setting \"rewardServer.redpacketList\" must be a list";
            return std::nullopt;
        }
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
    if (const json* v = Lookup(settings, "rewardServer.levelPrize"); v && !v->is_null()) {
        const char* bad = "setting \"rewardServer.levelPrize\" must map the types \"0\", \"1\", \"2\" to "
                          "[least, most], whole numbers with 0 <= least <= most";
        if (!v->is_object()) {
            error = bad;
            return std::nullopt;
        }
        for (auto it = v->begin(); it != v->end(); ++it) {
            const json& range = it.value();
            if ((it.key() != "0" && it.key() != "1" && it.key() != "2") || !range.is_array() || range.size() != 2 ||
                !range[0].is_number_integer() || !range[1].is_number_integer() || range[0].get<int64_t>() < 0 ||
                range[0].get<int64_t>() > range[1].get<int64_t>() || range[1].get<int64_t>() > INT32_MAX) {
                error = bad;
                return std::nullopt;
            }
            s.levelPrizeRanges[std::stoi(it.key())] = {range[0].get<int64_t>(), range[1].get<int64_t>()};
        }
    }
    for (auto [key, target] : {std::pair{"rewardServer.minAppearInterval", &s.minAppearInterval},
                               std::pair{"rewardServer.maxAppearInterval", &s.maxAppearInterval}}) {
        const json* v = Lookup(settings, key);
        if (!v || v->is_null()) continue;
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > INT32_MAX) {
            error = std::string("setting \"") + key + "\" must be a whole number of at least 0";
            return std::nullopt;
        }
        *target = static_cast<int>(v->get<int64_t>());
    }
    if (s.minAppearInterval > s.maxAppearInterval) {
        error = "setting \"rewardServer.minAppearInterval\" is above \"rewardServer.maxAppearInterval\"";
        return std::nullopt;
    }
    return s;
}

std::optional<std::vector<int>> ReadAchievementPrizeIds(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the achievement table " + path;
        return std::nullopt;
    }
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
        if (row.size() <= column || row[column].empty()) continue;
        char* end = nullptr;
        long id = std::strtol(row[column].c_str(), &end, 10);
        if (*end != '\0' || id <= 0 || id > INT32_MAX) {
            error = "the achievement table " + path + " has a prizeId that is no positive whole number: " + row[column];
            return std::nullopt;
        }
        ids.push_back(static_cast<int>(id));
    }
    return ids;
}

std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    json settings = json::parse(text.str(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        error = "settings file " + path + " is not a JSON object";
        return std::nullopt;
    }
    std::optional<ServerSettings> parsed = ParseServerSettings(settings, error);
    if (!parsed) return parsed;
    const std::string table = (std::filesystem::path(path).parent_path() / "table" / "achievement.csv").string();
    std::string why;
    if (auto ids = ReadAchievementPrizeIds(table, why)) parsed->achievementPrizeIds = std::move(*ids);
    else engine::Log::Warning("reward-server: no achievement prizes: " + why);
    return parsed;
}

}  // namespace rewardserver
