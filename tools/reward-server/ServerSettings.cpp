#include "tools/reward-server/ServerSettings.h"

#include <cstdint>
#include <fstream>
#include <sstream>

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
    return s;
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
    return ParseServerSettings(settings, error);
}

}  // namespace rewardserver
