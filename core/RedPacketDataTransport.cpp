// The reward-server request transport: common bodies, the enciphered form request, the two
// generic senders, the shared recovery and the gates.
#include <algorithm>
#include <cctype>

#include "core/CryptoBase.h"
#include "core/HttpHelper.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"

namespace {

// Three names must match exactly, while the four parts below match anywhere, so "accessToken"
// counts as secret. A search for "sid" inside names would also mask "residence".
bool IsSecretKey(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key == "sid" || key == "openid" || key == "unionid") return true;
    for (const char* part : {"token", "password", "secret", "pwd"})
        if (key.find(part) != std::string::npos) return true;
    return false;
}

// The end (one past the closing quote) of the JSON string that starts at `open`, or npos.
size_t StringEnd(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Skips the escaped character, so an escaped quote does not end the string: for "a\"b"
            // starting at 0 the result is 6.
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

size_t SkipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i;
}

// A reply that came through but is no JSON object has no transport cause.
std::string CauseOf(const std::string& transportCause) {
    // An empty cause means that the transport worked, so the reply's form must be at fault.
    return transportCause.empty() ? std::string("the reply is not a JSON object") : transportCause;
}

void ShowServerMessage(const std::string& retMsg) {
    if (RedPacketData::hooks.showMessageUI)
        RedPacketData::hooks.showMessageUI(LocalizeUtil::GetText("Text_option_title"), retMsg);
}

}  // namespace

// ---- bodies ----

std::string RedPacketData::BuildSessionJson(const std::string& appId, const std::string& deviceId,
                                            const std::string& sid, const engine::Json& fields) {
    // The common keys go in first, so the contains check below can recognise a request field that
    // repeats one of them.
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sid;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (body.contains(it.key())) {
                // The session's own keys are never replaced by a request's.
                engine::Log::Error("RedPacketData: a request body repeats the common key \"" + it.key() +
                                   "\"; the session's value is kept");
                continue;
            }
            body[it.key()] = it.value();
        }
    } else if (!fields.is_null()) {
        // Null is the way to say that there are no extra fields and is not logged; an array or a
        // plain value is reported and left out.
        engine::Log::Error("RedPacketData: request fields must be an object; only the common keys are sent");
    }
    return engine::WriteJson(body);
}

std::string RedPacketData::BuildCommonJson(const std::string& appId, const std::string& deviceId,
                                           const std::string& sessionid) {
    return BuildSessionJson(appId, deviceId, sessionid, nullptr);
}

std::string RedPacketData::BuildHearBeatJson(const std::string& appId, const std::string& deviceId,
                                             const std::string& sid) {
    return BuildCommonJson(appId, deviceId, sid);
}

std::string RedPacketData::BuildLoginJson(const engine::Json& dict1) const {
    // Unlike the overload with four strings, this one takes the running session from the members,
    // so it is meant for use after the login.
    return BuildSessionJson(AppID, deviceID, sid, dict1);
}

// The return value says only that the text was a readable object; a reply whose result is a
// failure still gives true. Callers use false to start their handling of unreadable replies.
bool RedPacketData::HandleReply(std::string_view prefix, std::string_view text, std::string_view handler,
                                const std::function<void(const ReplyMap&)>& body) const {
    PrintReply(prefix, text);
    std::optional<ReplyMap> reply = ReplyMap::Parse(text);
    if (!reply) {
        LogRequestNone();
        return false;
    }
    ReplyMap::Handle(handler, *reply, body);
    return true;
}

// ---- addresses ----

std::string RedPacketData::GetUrl(std::string_view url) const {
    // Every template is "{0}" and a path under the prefix, written with or without its "/".
    constexpr std::string_view placeholder = "{0}";
    // An address without the placeholder is returned unchanged, so a complete address passes
    // through.
    if (url.substr(0, placeholder.size()) != placeholder) return std::string(url);
    return JoinUrl(_urlPrefix, url.substr(placeholder.size()));
}

std::string RedPacketData::GetHeadImgUrl(const std::string& headUrl) const {
    // Absolute only with its scheme in front: a relative path may well contain "http".
    if (headUrl.starts_with("http://") || headUrl.starts_with("https://")) return headUrl;
    return JoinUrl(_urlPrefix, headUrl);
}

// ---- sending ----

bool RedPacketData::PostRequest(const std::string& address, const std::string& body,
                                std::function<void(const std::string&)> onReply) {
    // On false nothing was sent and onReply will not run, so a caller that set a waiting state
    // must undo it, as InitLogin does.
    std::optional<std::string> hex =
        CryptoBase::Instance().Encrypt(body, EncryptPWD, CryptoBase::EncoderMode::HexEncoder);
    if (!hex) {
        engine::Log::Error("RedPacketData: a request cannot be enciphered (no request password); it is not sent");
        return false;
    }
    // The reply can arrive after the component is destroyed; this reference then tests false,
    // where a bare pointer would dangle.
    engine::Ref<RedPacketData> self(this);
    HttpHelper::Request(
        address, MethodTypeInfo::POST, HttpFormData{{"data", *hex}},
        [self, onReply = std::move(onReply)](const HttpReply& reply) {
            if (!self) return;  // the client is gone
            const std::string* text = std::get_if<std::string>(&reply);
            // Stored before NoteTransport and onReply run, because the retry and failure code
            // called from there reads it.
            self->lastFailureCause = HttpHelper::FailureCause();
            self->NoteTransport(self->lastFailureCause);
            // A failed request passes on the word "error". That is no JSON object, so it takes the
            // same path as an unreadable reply and handlers need no separate case.
            onReply(text ? *text : std::string("error"));
            // The callback may have destroyed the client, hence the second test. Clearing the
            // cause keeps it from being blamed for a later reply.
            if (self) self->lastFailureCause.clear();
        },
        ResponseTypeInfo::TEXT, /*logFailure=*/false);
    return true;
}

// Returns false without calling a handler when the gate is closed or the body cannot be
// enciphered. Otherwise the order is answered, then readable with success or error, or else
// unreadable, and finally after.
bool RedPacketData::SendRequest(std::string_view urlFormat, const std::string& body, RequestHandlers handlers) {
    if (BanSendHttp()) return false;
    // Capturing this is enough, because PostRequest checks that the client still exists before it
    // calls back.
    return PostRequest(GetUrl(urlFormat), body, [this, on = std::move(handlers)](const std::string& text) {
        if (on.answered) on.answered();
        const bool readable = HandleReply(on.prefix, text, on.handler, [&](const ReplyMap& r) {
            if (on.readable) on.readable(r);
            // readableOnly leaves the whole reply to the first handler, so the result is not
            // judged and no recovery starts.
            if (on.readableOnly || !r.Has("result")) return;
            const std::string result = r.Text("result");
            if (result == "success") {
                if (on.success) on.success(r);
            } else if (result == "error" || on.recoverEveryFailure) {
                // The request's own handler runs before the recovery, which may already send a new
                // login.
                if (on.error) on.error(r);
                if (on.recover) RestartLogin(r);
            }
        });
        if (!readable && on.unreadable) on.unreadable();
        if (on.after) on.after();
    });
}

// Does not ask BanSendHttp, unlike SendRequest. A readable reply without a "result" calls neither
// action.
void RedPacketData::HttpRequest(const std::string& url, const std::string& loginJson,
                                ReplyAction successAction, ReplyAction failAction) {
    PostRequest(GetUrl(url), loginJson,
                [this, successAction = std::move(successAction),
                 failAction = std::move(failAction)](const std::string& text) {
                    const bool readable =
                        HandleReply("jsonString:", text, "RedPacketData request", [&](const ReplyMap& r) {
                            if (!r.Has("result")) return;
                            if (r.Text("result") == "success") {
                                if (successAction) successAction(r);
                            } else if (failAction) {
                                failAction(r);
                            }
                        });
                    // The caller gets a made-up reply in place of the missing one;
                    // IsTransportFailure tells it apart from a refusal by the server.
                    if (!readable && failAction) failAction(TransportFailure(CauseOf(lastFailureCause)));
                });
}

void RedPacketData::PhoneHttpRequest(const std::string& url, const std::string& loginJson,
                                     ReplyAction successAction, ReplyAction failAction) {
    PostRequest(GetUrl(url), loginJson,
                [this, successAction = std::move(successAction),
                 failAction = std::move(failAction)](const std::string& text) {
                    std::optional<ReplyMap> reply = ReplyMap::Parse(text);
                    // Always logged; at error level only when the server did not answer success.
                    const bool success = reply && reply->Has("result") && reply->Text("result") == "success";
                    if (success)
                        engine::Log::Info("jsonString:" + ReplyPrefix(text));
                    else
                        engine::Log::Error("jsonString:" + ReplyPrefix(text));
                    if (!reply) {
                        // Logged above already, so only the caller has to be told.
                        if (failAction) failAction(TransportFailure(CauseOf(lastFailureCause)));
                        return;
                    }
                    ReplyMap::Handle("RedPacketData request", *reply, [&](const ReplyMap& r) {
                        if (!r.Has("result")) return;
                        if (r.Text("result") == "success") {
                            if (successAction) successAction(r);
                            return;
                        }
                        if (failAction) failAction(r);
                        // The message follows failAction, so the caller has finished its own
                        // handling by the time the window opens; an empty text opens none.
                        if (r.Has("state") && r.Int("state") == -5 && r.Has("retMsg")) {
                            const std::string retMsg = r.Text("retMsg");
                            if (!retMsg.empty()) ShowServerMessage(retMsg);
                        }
                    });
                });
}

// ---- recovery ----

void RedPacketData::RestartLogin(const ReplyMap& dict) {
    // Maps the status to one step: -6 starts maintenance, -5 shows the server's message and -4
    // logs in again. Another status, or none, changes nothing.
    if (!dict.Has("status")) return;
    const int status = dict.Int("status");
    if (status == -6) {
        SystemMaintenance();
    } else if (status == -5) {
        if (!dict.Has("retMsg")) return;
        const std::string retMsg = dict.Text("retMsg");
        if (!retMsg.empty()) ShowServerMessage(retMsg);
    } else if (status == -4) {
        InitLogin(false);
    }
}

void RedPacketData::SystemMaintenance() {
    // Tested before the flag is set below, so repeated -6 answers show the message once and not
    // with each failed request.
    if (!_bIsWebStatus) ShowServerMessage(LocalizeUtil::GetText("raiders_result7"));
    _intWebStatus = 2;
    _bIsWebStatus = true;
    CloseRedPacked();
}

void RedPacketData::CloseRedPacked() {
    if (hooks.setActiveButton) hooks.setActiveButton(false);
    if (hooks.stopLoading) hooks.stopLoading();
}

// ---- logging ----

std::string RedPacketData::RedactSecrets(std::string_view text) {
    std::string out;
    // Scans the raw text instead of parsing it, so broken replies are masked as well.
    // {"sid":"ab","n":1} becomes {"sid":"***","n":1}.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out.push_back(text[i++]);
            continue;
        }
        size_t keyEnd = StringEnd(text, i);
        if (keyEnd == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        // Leaves out both quotes: for "sid" at 0 the end is 5, and the length 5 - 0 - 2 is 3.
        std::string_view key = text.substr(i + 1, keyEnd - i - 2);
        out.append(text.substr(i, keyEnd - i));
        i = keyEnd;
        size_t colon = SkipBlanks(text, i);
        // A string without a colon after it is a value, not a key. It has been copied already, and
        // the scan goes on behind it.
        if (colon >= text.size() || text[colon] != ':' || !IsSecretKey(std::string(key))) continue;
        size_t value = SkipBlanks(text, colon + 1);
        out.append(text.substr(i, value - i));
        if (value < text.size() && text[value] == '"') {
            size_t valueEnd = StringEnd(text, value);
            out.append("\"***\"");
            // If the closing quote is missing, the rest of the text is dropped with the value, so
            // a reply cut off in the middle of a secret does not show it.
            i = valueEnd == std::string_view::npos ? text.size() : valueEnd;
        } else {
            // A bare value such as a number runs up to the next delimiter, which stays in place
            // for the main loop to copy: "token":123, becomes "token":***,
            size_t valueEnd = text.find_first_of(",}] \t\r\n", value);
            if (valueEnd == std::string_view::npos) valueEnd = text.size();
            if (valueEnd > value) out.append("***");
            i = valueEnd;
        }
    }
    return out;
}

std::string RedPacketData::ReplyPrefix(std::string_view text) {
    // Redacted first: a cut could split a secret's key and let its value through.
    std::string out = RedactSecrets(text);
    // Measured in bytes after masking; a longer text is cut and then gains three dots beyond the
    // limit.
    if (out.size() <= ReplyPrefixBytes) return out;
    // The loop below steps back over UTF-8 continuation bytes. If the limit falls on the second
    // byte of a three-byte character, it moves back one, and the whole character is left out.
    size_t end = ReplyPrefixBytes;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;  // no split character
    out.resize(end);
    return out + "...";
}

// Built with the keys of a server reply, so a failAction can read "result" and "status" without a
// special case.
ReplyMap RedPacketData::TransportFailure(const std::string& cause) {
    engine::Json body = engine::Json::object();
    body["result"] = TransportFailureResult;
    body["status"] = TransportFailureStatus;
    body["cause"] = cause;
    return ReplyMap(std::move(body));
}

bool RedPacketData::IsTransportFailure(const ReplyMap& reply) {
    return reply.Has("result") && reply.Text("result") == TransportFailureResult;
}

std::string RedPacketData::RequestNoneLine() const {
    return "Http Request None: " + CauseOf(lastFailureCause);
}

void RedPacketData::LogRequestNone() const {
    // A transport failure has already gone to requestFailures through NoteTransport; logging here
    // as well would report it twice.
    if (lastFailureCause.empty()) engine::Log::Error(RequestNoneLine());
}

// ---- offline ----

void RedPacketData::NoteTransport(const std::string& cause) {
    // Runs for each answered or failed request, before its own handler. An empty cause means that
    // the reply came through, whatever its content.
    if (!cause.empty()) {
        requestFailures.Fail("RedPacketData: a reward-server request failed: " + cause);
        // Before the login the start-up chain decides, after its quick retries.
        if (isLogin && !rewardOffline) {
            // GoOffline must come first, as it sets the delay the next line uses. The
            // rewardOffline test above keeps further failures from starting a second series of
            // probes.
            GoOffline(cause);
            Invoke("OfflineProbe", offlineRetryDelay, [this] { ProbeWhileOffline(); });
        }
        return;
    }
    requestFailures.Recover();
    // An outage from before the login is left to ChainReplyReadable, which also asks for a usable
    // reply.
    if (isLogin && rewardOffline) ComeBack();
}

void RedPacketData::GoOffline(const std::string& cause) {
    rewardOffline = true;
    offlineRetryDelay = OfflineRetryFirstSeconds;
    engine::Log::Warning("RedPacketData: no usable reply from the reward server (" + cause +
                         "); the reward layer is offline and tries again later");
}

void RedPacketData::ComeBack() {
    rewardOffline = false;
    offlineRetryDelay = 0;
    // Removes the probe that is still waiting; the regular heartbeat has another name and runs on.
    CancelInvoke("OfflineProbe");
    engine::Log::Info("RedPacketData: the reward server answers again; the reward layer is back");
}

void RedPacketData::ProbeWhileOffline() {
    if (!rewardOffline) return;
    // Its reply, once one comes through, ends the outage; a lost session logs in again.
    SendHeartBbeatRequest();
    // Doubled only after the send, for the wait that follows: a first delay of 10 with a cap of 60
    // would give 10, 20, 40, 60 and then 60 each time.
    offlineRetryDelay = std::min(offlineRetryDelay * 2, OfflineRetryMaxSeconds);
    Invoke("OfflineProbe", offlineRetryDelay, [this] { ProbeWhileOffline(); });
}

void RedPacketData::LogReply(std::string_view prefix, std::string_view text) const {
    // Replies go through ReplyPrefix here, so the log gets them masked and shortened.
    engine::Log::Info(std::string(prefix) + ReplyPrefix(text));
}

void RedPacketData::PrintReply(std::string_view prefix, std::string_view text) const {
    // Depends on the setting reward.isPrintLog; the login chain calls LogReply directly and is
    // logged regardless.
    if (isPrintLog) LogReply(prefix, text);
}
