/*
 * Serves the reward endpoints over HTTP on a loopback address and turns each request into a logged
 * reply. Start checks the options, opens the store and binds the port; requests then pass
 * RefuseMethod, Handle and Dispatch, which decodes the fields, checks maintenance and session and
 * runs the endpoint's handler. Paths under the test prefix go to HandleTestSwitch instead, and the
 * switches set there change how later requests are delayed, failed or answered. Handlers run one
 * at a time under one mutex, while a second mutex and a condition variable let Stop wake delayed
 * requests.
 */
#include "tools/reward-server/RewardServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/crypto.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "engine/platform/Rc4.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr const char* kTestPrefix = "__test/";
constexpr const char* kGarbageBody = "<html><body>Service temporarily unavailable</body></html>";

// The request path without its leading slashes.
std::string_view TrimSlashes(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

// Endpoints are looked up by this part alone, so "/a/b/redeem.php" and "/redeem.php" reach the
// same handler. A path ending in a slash gives an empty name.
std::string_view LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The path as it may appear in the log: printable, bounded.
std::string LogPath(std::string_view path) {
    // Line breaks and other bytes outside 0x20 to 0x7e become '?', so a path cannot split a log
    // line. A path of 130 characters is logged as its first 120 plus "...".
    std::string out;
    for (char c : path.substr(0, 120)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (path.size() > 120) out += "...";
    return out;
}

// The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both; its time does
// not depend on where the contents differ.
bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// With the replace handler, invalid UTF-8 in a string becomes a replacement character; the default
// handler would throw while the reply is being written.
std::string Dump(const json& body) {
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool IsTestPath(std::string_view path) {
    return path.substr(0, std::char_traits<char>::length(kTestPrefix)) == kTestPrefix;
}

void SetReply(httplib::Response& res, const Reply& reply) {
    res.status = reply.httpStatus;
    res.set_content(Dump(reply.body), "application/json; charset=utf-8");
}

}  // namespace

// Accepts "localhost" and literal addresses only; any other name is refused without being
// resolved.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

RewardServer::RewardServer(Options options) : options_(std::move(options)) {
    RegisterAllEndpoints(endpoints_);
}

// The request callbacks capture this, so the front is stopped and released before the members they
// use are destroyed.
RewardServer::~RewardServer() {
    Stop();
}

std::chrono::system_clock::time_point RewardServer::Now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

std::string RewardServer::UrlPrefix() const {
    return urlPrefix_;
}

bool RewardServer::Running() const {
    return http_ && http_->Running();
}

size_t RewardServer::OpenConnections() const {
    return http_ ? http_->OpenConnections() : 0;
}

// Returns the bound port, or 0 with the reason in error_. A call while the server runs changes
// nothing and returns the current port.
int RewardServer::Start(int port) {
    if (Running()) return port_;
    error_.clear();
    portInUse_ = false;
    if (!IsLoopbackHost(options_.host)) {
        error_ = "host " + options_.host + " is not a loopback address; the server binds loopback only";
        return 0;
    }
    if (options_.settings.encryptPassword.empty()) {
        error_ = "no request password in the settings";
        return 0;
    }
    if (port < 0 || port > 65535) {
        error_ = "port " + std::to_string(port) + " is out of range";
        return 0;
    }
    // Stop leaves the store open, so a later Start on the same object reuses it.
    if (!store_) {
        store_ = RewardStore::Open(options_.dbPath, error_);
        if (!store_) return 0;
    }

    // Kept local until Listen succeeds, so a failed start never replaces http_ with a front that
    // is not listening.
    auto http = std::make_unique<HttpFront>(options_.limits);
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return RefuseMethod(req, res) ? httplib::Server::HandlerResponse::Handled
                                      : httplib::Server::HandlerResponse::Unhandled;
    });
    http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, req.params, "", res); });
    // The body is read here, not by the library, whose form reader stops at 8 KB: the one
    // limit is HttpLimits::maxBodyBytes, applied before a request reaches a worker.
    http->Post(".*", httplib::Server::HandlerWithContentReader([this](const httplib::Request& req,
                                                                      httplib::Response& res,
                                                                      const httplib::ContentReader& reader) {
        // Query parameters are the starting set; form fields from the body are added to them.
        httplib::Params fields = req.params;
        std::string body;
        bool read = false;
        if (req.is_multipart_form_data()) {
            auto part = fields.end();
            read = reader(
                [&](const httplib::MultipartFormData& header) {
                    // Params is a multimap, so the iterator stays valid as parts are added and a
                    // repeated name gets its own entry. The content callback appends to the part
                    // whose header came last.
                    part = fields.emplace(header.name, std::string());
                    return true;
                },
                [&](const char* data, size_t size) {
                    if (part != fields.end()) part->second.append(data, size);
                    return true;
                });
        } else {
            read = reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
            // The raw body is passed on to Handle as well, because a test switch reads its JSON
            // arguments from there.
            if (read && req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
                httplib::detail::parse_query_text(body, fields);
        }
        if (!read) {
            SetReply(res, BadRequest("the request body is unreadable"));
            engine::Log::Info("reward-server: " + req.method + " " + LogPath(req.path) + " 400 (unreadable body)");
            return;
        }
        Handle(req, fields, body, res);
    }));

    int why = 0;
    int bound = http->Listen(options_.host, port, why);
    if (bound <= 0) {
        portInUse_ = why == EADDRINUSE;
        if (portInUse_) {
            error_ = "port " + std::to_string(port) + " on " + options_.host + " is in use by another program";
        } else {
            error_ = "cannot listen on " + options_.host + ":" + std::to_string(port) +
                     (why ? std::string(": ") + std::strerror(why) : std::string());
        }
        return 0;
    }
    {
        std::lock_guard lock(stopMutex_);
        // Stop leaves this flag true; without the reset, every WaitDelay after a restart would
        // return at once.
        stopping_ = false;
    }
    // Fixed before the first request can arrive; handlers read them without a lock.
    port_ = bound;
    std::string hostInUrl =
        options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    urlPrefix_ = "http://" + hostInUrl + ":" + std::to_string(port_) + "/";

    http_ = std::move(http);
    http_->Start();
    return port_;
}

void RewardServer::Stop() {
    {
        // The flag changes under the mutex so that a WaitDelay between testing it and going to
        // sleep cannot miss the notification. Delayed requests are woken before the front is told
        // to stop.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (http_) http_->Stop();
    http_.reset();
}

void RewardServer::WaitDelay(double seconds) {
    if (seconds <= 0) return;
    std::unique_lock lock(stopMutex_);
    // The predicate is tested before sleeping and after each wake, so a spurious wake does not
    // shorten the delay and a stop already under way skips it.
    stopSignal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

// Returns true when it has written the reply itself, which ends the request before routing. A POST
// to an unknown name passes here and gets its 404 from Dispatch; a GET to one gets 405.
bool RewardServer::RefuseMethod(const httplib::Request& req, httplib::Response& res) {
    std::string_view path = TrimSlashes(req.path);
    bool test = IsTestPath(path);
    if (test && options_.settings.adminToken.empty()) {
        // The switches are off: no such paths, whatever the method.
        SetReply(res, Reply{404, {{"result", "error"}, {"retMsg", "unknown request"}}});
    } else {
        const Endpoint* endpoint = test ? nullptr : endpoints_.Find(LastSegment(path));
        bool takesGet = endpoint && endpoint->options.get;
        if (req.method == "POST" || (takesGet && req.method == "GET")) return false;
        SetReply(res, Reply{405, {{"result", "error"}, {"retMsg", "method " + req.method + " not allowed"}}});
        res.set_header("Allow", takesGet ? "GET, POST" : "POST");
    }
    engine::Log::Info("reward-server: " + LogPath(req.method) + " " + LogPath(req.path) + " " +
                      std::to_string(res.status) + (res.status == 405 ? " (method not allowed)" : ""));
    return true;
}

void RewardServer::Handle(const httplib::Request& req, const httplib::Params& fields, const std::string& body,
                          httplib::Response& res) {
    auto started = std::chrono::steady_clock::now();
    std::string note;
    std::string_view path = TrimSlashes(req.path);
    Reply reply;
    // Test requests take no outcome and wait for no delay, so changing a switch does not use up an
    // outcome meant for an endpoint.
    if (IsTestPath(path)) {
        reply = HandleTestSwitch(req, body, path.substr(std::char_traits<char>::length(kTestPrefix)));
        SetReply(res, reply);
    } else {
        TestSwitches::Outcome outcome = switches_.TakeOutcome();
        WaitDelay(switches_.Delay());
        // Fail and Garbage answer without calling Dispatch, so no handler runs and nothing is
        // stored.
        if (outcome == TestSwitches::Outcome::Fail) {
            note = " (fail switch)";
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain");
        } else if (outcome == TestSwitches::Outcome::Garbage) {
            note = " (garbage switch)";
            res.status = 200;
            res.set_content(kGarbageBody, "text/html");
        } else {
            reply = Dispatch(fields, req.method, LastSegment(path), note);
            // The field is removed after the handler has run, so its stored changes remain. The
            // note is added only if the reply really had the field.
            if (const std::string drop = switches_.DropField(LastSegment(path)); !drop.empty() && reply.body.is_object() &&
                                                                                  reply.body.erase(drop) > 0)
                note += " (dropped " + LogPath(drop) + ")";
            if (outcome == TestSwitches::Outcome::ApplyThenFail) {
                // Carried out and stored; only the reply is lost.
                note += " (apply-then-fail switch)";
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
            } else {
                SetReply(res, reply);
            }
        }
    }
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    engine::Log::Info("reward-server: " + req.method + " " + LogPath(req.path) + " " +
                      std::to_string(res.status) + " " + std::to_string(ms) + " ms" + note);
}

Reply RewardServer::Dispatch(const httplib::Params& fields, std::string_view method, std::string_view name,
                             std::string& note) {
    const Endpoint* endpoint = endpoints_.Find(name);
    if (!endpoint) {
        note = " (unknown request)";
        return Reply{404, {{"result", "error"}, {"retMsg", "unknown request"}}};
    }

    // The body is always a JSON object by the time a handler sees it. Encrypted "data" wins over
    // plain fields, which are used only where the endpoint allows them and arrive as strings.
    json body = json::object();
    std::optional<std::string> data;
    if (auto field = fields.find("data"); field != fields.end()) data = field->second;
    if (data) {
        std::optional<std::string> text =
            engine::Rc4::DecryptText(*data, options_.settings.encryptPassword, engine::Rc4::Coding::Hex);
        // Parsing with exceptions off marks bad JSON as discarded; a valid array or number is
        // refused too, since handlers look up keys.
        if (text) body = json::parse(*text, nullptr, false);
        if (!text || body.is_discarded() || !body.is_object()) {
            note = " (unreadable data)";
            return BadRequest("data is not a readable request");
        }
    } else if (endpoint->options.plainFields) {
        for (const auto& [key, value] : fields) body[key] = value;
    } else {
        note = " (no data)";
        return BadRequest("data missing");
    }

    if (!endpoint->options.duringMaintenance && switches_.Maintenance() && !switches_.IsWhite()) {
        note = " (maintenance)";
        return Failure(-6, "The server is under maintenance.");
    }

    // Held from the session check until the handler returns. Redeem, for one, reads the score and
    // the count left before its transaction opens, and no other handler can change them in
    // between.
    std::lock_guard lock(handlerMutex_);
    std::optional<Player> player;
    if (endpoint->options.session) {
        std::optional<std::string> deviceId = TextField(body, "deviceId");
        std::optional<std::string> sid = TextField(body, "sid");
        if (deviceId && sid) player = store_->FindByDevice(*deviceId);
        // A player is found only when both fields were present, so *sid is never read from an
        // empty optional.
        if (!player || !store_->SessionMatches(player->playerId, *sid)) {
            note = " (session expired)";
            return Failure(-4, "Please log in again.");
        }
    }
    // The time is taken once, so everything a handler derives from call.now agrees. Without the
    // session option player is empty, so a handler that dereferences it must be registered with
    // that option.
    EndpointCall call{name,      method,     body, player, *store_, options_.settings,
                      switches_, urlPrefix_, Now()};
    try {
        return endpoint->handler(call);
    } catch (const std::exception& e) {
        // The exception text goes to the log through the note; the client gets only the general
        // 500 reply.
        note = std::string(" (handler failed: ") + e.what() + ")";
    } catch (...) {
        note = " (handler failed)";
    }
    return Reply{500, {{"result", "error"}, {"retMsg", "server error"}}};
}

Reply RewardServer::HandleTestSwitch(const httplib::Request& req, const std::string& body, std::string_view name) {
    const std::string& token = options_.settings.adminToken;
    if (token.empty()) return Reply{404, {{"result", "error"}, {"retMsg", "unknown request"}}};
    // Checks the peer's address, in addition to the loopback bind that Start enforces on the
    // server's own host.
    if (!IsLoopbackHost(req.remote_addr))
        return Reply{403, {{"result", "error"}, {"retMsg", "loopback only"}}};
    if (!SameSecret(req.get_header_value("X-Test-Token"), token)) {
        return Reply{403, {{"result", "error"}, {"retMsg", "bad token"}}};
    }
    json args = body.empty() ? json::object() : json::parse(body, nullptr, false);
    std::string error;
    // Unparsable arguments never reach Apply, so error stays empty and the JSON message is chosen.
    // An empty body counts as an empty object.
    if (args.is_discarded() || !switches_.Apply(name, args, error)) {
        return BadRequest(error.empty() ? "arguments are not JSON" : error);
    }
    return Success();
}

}  // namespace rewardserver
