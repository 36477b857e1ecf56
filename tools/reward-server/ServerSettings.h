#pragma once
// What the reward server reads from the settings file.
//
// Keys are dotted paths into nested objects ("reward.encryptPassword" is
// {"reward": {"encryptPassword": ...}}); a flat key written with the dots is accepted too.
//   reward.encryptPassword      request password, shared with the game (required, not empty)
//   rewardServer.adminToken     token of the loopback test endpoints; empty or absent = off
//   rewardServer.initScore      balance of a new player (points, default 0)
//   rewardServer.latestVersion  newest app version; older clients are offered the update
//   rewardServer.downloadUrl    where the update offer points to
//   rewardServer.updateContent  text of the update offer
//   rewardServer.noticeList     marquee notices: list of {"title": text, "content": text}
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rewardserver {

struct Notice {
    std::string title;
    std::string content;
};

struct ServerSettings {
    std::string encryptPassword;
    std::string adminToken;
    int64_t initScore = 0;
    std::string latestVersion;
    std::string downloadUrl;
    std::string updateContent;
    std::vector<Notice> notices;
};

// Reads the keys above from a parsed settings object. A missing password or a key of the
// wrong type gives nullopt and a one-line reason in `error`.
std::optional<ServerSettings> ParseServerSettings(const nlohmann::json& settings, std::string& error);
// Same, from a settings file.
std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string& error);

}  // namespace rewardserver
