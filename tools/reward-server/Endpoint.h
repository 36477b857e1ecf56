#pragma once
// An endpoint of the reward server is one handler function registered under its file name
// ("login.php"). The server finds it by the last segment of the request path, so every
// prefix and slash form the client produces reaches it ("/login.php", "//login.php",
// "/api/login.php"). A group of endpoints lives in a file of its own with one registration
// function, listed in Endpoints.cpp.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tools/reward-server/RewardStore.h"
#include "tools/reward-server/ServerSettings.h"
#include "tools/reward-server/TestSwitches.h"

namespace rewardserver {

// Everything a handler may use for one request.
struct EndpointCall {
    std::string_view endpoint;  // file name, e.g. "login.php"
    std::string_view method;    // "GET" or "POST"
    // The deciphered request object; for a request without "data" (plain fields) its query
    // or form fields as texts.
    const nlohmann::json& body;
    // The checked session's player (session endpoints only).
    std::optional<Player> player;
    RewardStore& store;
    const ServerSettings& settings;
    TestSwitches& switches;
    // The URL prefix that the server list hands out, e.g. "http://127.0.0.1:18780/".
    const std::string& urlPrefix;
    std::chrono::system_clock::time_point now;
};

struct Reply {
    int httpStatus = 200;
    nlohmann::json body;
};

// {"result": "success"} plus the given members.
Reply Success(nlohmann::json fields = nlohmann::json::object());
// {"result": "error", "status": status, "retMsg": retMsg}: the client's recovery reads the status.
Reply Failure(int status, std::string retMsg);
// HTTP 400 with {"result": "error", "retMsg": why}: a request the protocol does not allow.
Reply BadRequest(std::string why);

// The longest device id a login takes. The game sends a lower-case UUID (36 characters) and
// keeps ids of up to 64; anything longer is no device id and would only fill the players table.
inline constexpr size_t kMaxDeviceIdLength = 64;

// A text member of the request, or nullopt when absent or not a text.
std::optional<std::string> TextField(const nlohmann::json& body, std::string_view key);

// The withdrawal options as the device sees them ("redpacketList"): the settings' table with
// each option's count left for this player (player value "redpacketCount:<type>", the
// setting's count until a withdrawal stores one).
nlohmann::json RedpacketList(const EndpointCall& call, const Player& player);
// The player value key of an option's count left.
std::string RedpacketCountKey(int type);

// The server's date and time as the client reads it, "yyyy-MM-dd HH:mm:ss", in the local
// time zone of the machine the server runs on (the player's, for the local server).
std::string ServerTimeText(std::chrono::system_clock::time_point when);
// Seconds since 1970-01-01 UTC.
int64_t UnixSeconds(std::chrono::system_clock::time_point when);

struct EndpointOptions {
    // Needs a valid "deviceId" and "sid"; otherwise the reply is status -4.
    bool session = false;
    // Still served during maintenance to devices that are not white-listed.
    bool duringMaintenance = false;
    // May come without "data": its query or form fields as they stand.
    bool plainFields = false;
    // Also answers GET (the time page is downloaded); every other endpoint takes POST only.
    bool get = false;
};

using EndpointHandler = std::function<Reply(EndpointCall&)>;

struct Endpoint {
    EndpointOptions options;
    EndpointHandler handler;
};

class EndpointTable {
public:
    // Registers (or replaces) the handler of a file name.
    void Add(std::string fileName, EndpointOptions options, EndpointHandler handler);
    const Endpoint* Find(std::string_view fileName) const;

private:
    std::map<std::string, Endpoint, std::less<>> endpoints_;
};

}  // namespace rewardserver
