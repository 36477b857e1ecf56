/*
 * Builds the replies, texts and keys that endpoint handlers share, and keeps the table that finds
 * a handler by file name. A handler returns a Reply from Success, Failure or BadRequest for the
 * server to send. The withdrawal list combines the settings' options with counts kept per player
 * in the store, under the key that RedpacketCountKey makes.
 */
#include "tools/reward-server/Endpoint.h"

#include <cstdlib>
#include <ctime>

namespace rewardserver {

Reply Success(nlohmann::json fields) {
    nlohmann::json body = nlohmann::json::object();
    body["result"] = "success";
    if (fields.is_object()) {
        // Copied after "result" is set, so a given member of that name replaces it.
        for (auto& [key, value] : fields.items()) body[key] = value;
    }
    return Reply{200, std::move(body)};
}

std::string RedpacketCountKey(int type) {
    return "redpacketCount:" + std::to_string(type);
}

nlohmann::json RedpacketList(const EndpointCall& call, const Player& player) {
    nlohmann::json list = nlohmann::json::array();
    for (const RedpacketOption& option : call.settings.redpacketOptions) {
        int64_t count = option.count;
        if (std::optional<std::string> stored = call.store.GetValue(player.playerId, RedpacketCountKey(option.type))) {
            // A stored count the server itself wrote; an unreadable one offers nothing.
            char* end = nullptr;
            const long long parsed = std::strtoll(stored->c_str(), &end, 10);
            // "12" gives 12, while "12x" and "-3" give 0; the empty text needs its own test, as
            // strtoll leaves `end` at its terminator.
            count = end && *end == '\0' && !stored->empty() && parsed >= 0 ? parsed : 0;
        }
        list.push_back({{"type", option.type},
                        {"amount", option.amount},
                        {"score", option.score},
                        {"count", count},
                        {"adcount", option.adcount}});
    }
    return list;
}

Reply Failure(int status, std::string retMsg) {
    // Sent with HTTP 200, unlike BadRequest: the error is in the body.
    return Reply{200, {{"result", "error"}, {"status", status}, {"retMsg", std::move(retMsg)}}};
}

Reply BadRequest(std::string why) {
    return Reply{400, {{"result", "error"}, {"retMsg", std::move(why)}}};
}

std::optional<std::string> TextField(const nlohmann::json& body, std::string_view key) {
    if (!body.is_object()) return std::nullopt;
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string ServerTimeText(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

int64_t UnixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

void EndpointTable::Add(std::string fileName, EndpointOptions options, EndpointHandler handler) {
    // Assignment replaces an earlier entry; map nodes stay put, so pointers from Find survive
    // later additions.
    endpoints_[std::move(fileName)] = Endpoint{options, std::move(handler)};
}

const Endpoint* EndpointTable::Find(std::string_view fileName) const {
    auto it = endpoints_.find(fileName);
    return it == endpoints_.end() ? nullptr : &it->second;
}

}  // namespace rewardserver
