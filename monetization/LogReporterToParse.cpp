/*
 * Filters the engine log for exceptions and posts each new one with a description of the device
 * and player. Awake fills the fixed part of the shared record and adds the log listener, which
 * passes matching lines to the main thread. There CaptureLog drops repeats and applies the rate
 * limit before it writes the text into the record, and SendDebugToServer serialises and posts it.
 */
#include "monetization/LogReporterToParse.h"

#include <sys/utsname.h>

#include <functional>

#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Json.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"

namespace {

// Exceptions caught around a frame's hooks and handlers are logged with this opening.
constexpr std::string_view kExceptionLine = "Exception";

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

}  // namespace

LogReporterToParse* LogReporterToParse::instance() {
    if (LogReporterToParse* r = s_instance.Get()) return r;
    engine::GameObject* host = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(host);
    return host->AddComponent<LogReporterToParse>();
}

void LogReporterToParse::Awake() {
    s_instance = this;
    const std::string host = engine::Settings::GetString("crashLog.host");
    const std::string appId = engine::Settings::GetString("crashLog.appId");
    const std::string key = engine::Settings::GetString("crashLog.restKey");
    // The limits are read before the listener is added, so the first captured line already meets
    // them.
    maxReports_ = engine::Settings::GetInt("crashLog.maxReports", 3);
    windowSeconds_ = engine::Settings::GetDouble("crashLog.windowSeconds", 60.0);
    // Without a secure address and both keys the reporter stays silent.
    if (IsHttps(host) && !appId.empty() && !key.empty()) postURL = host + ClassPath;
    headers = {{"X-Parse-Application-Id", appId}, {"X-Parse-REST-API-Key", key}, {"Content-Type", "application/json"}};

    utsname u{};
    // If uname fails, its buffer is not used and both device and system read "Unknown".
    const bool named = uname(&u) == 0;
    logJson.AppName = engine::Device::AppId();
    logJson.DeviceUniqueKey = PlayerDataManager::GetDeviceID();
    logJson.AppVersion = GlobalSetting::ConfigData.AppVersion;
    logJson.Device = named ? u.machine : "Unknown";
    logJson.OS = named ? std::string(u.sysname) + " " + u.release : "Unknown";

    // The listener holds a reference that is tested again on the main thread, since the reporter
    // may be destroyed between the posting of a line and its handling.
    engine::Ref<LogReporterToParse> self(this);
    listener_ = engine::Log::AddListener([self](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error || line.rfind(kExceptionLine, 0) != 0) return;
        // Lines may come from any thread; the report is made on the main thread.
        engine::MainThread::Post([self, line] {
            if (LogReporterToParse* r = self.Get()) r->CaptureLog(line, "", CrashLogType::Exception);
        });
    });
}

void LogReporterToParse::OnDestroy() {
    // The id returns to -1 so that a second call removes nothing.
    if (listener_ >= 0) engine::Log::RemoveListener(listener_);
    listener_ = -1;
}

void LogReporterToParse::SetUserInfo(const std::string& UID, const std::string& userName) {
    logJson.UID = UID;
    logJson.UserName = userName;
}

void LogReporterToParse::SetUserInfo_Guest(const std::string& CCID) { logJson.CCID = CCID; }

void LogReporterToParse::CaptureLog(const std::string& condition, const std::string& stacktrace, CrashLogType type) {
    if (type != CrashLogType::Exception) return;
    const size_t signature = std::hash<std::string>{}(condition + '\n' + stacktrace);
    // Repeats leave before the rate limit and so take no place in it.
    if (reported_.count(signature)) return;
    // With 3 reports per 60 seconds and sends at 0, 10 and 20, a new exception at 50 is dropped.
    // At 60 the first send has expired and one more may go.
    const double now = engine::Time::unscaledTimeAsDouble();
    while (!sentTimes_.empty() && now - sentTimes_.front() >= windowSeconds_) sentTimes_.pop_front();
    // A report dropped here is not remembered as reported, so the same exception can still be sent
    // when it occurs again later.
    if (static_cast<int>(sentTimes_.size()) >= maxReports_) return;
    // The set stops growing at 1024 entries. Exceptions first seen after that can repeat, held
    // back only by the rate limit.
    if (reported_.size() < 1024) reported_.insert(signature);
    std::string text = "Exception " + condition + "\n" + stacktrace;
    // The cut counts bytes and may split a UTF-8 character, which the serialiser then replaces.
    if (text.size() > MaxLogBytes) text.resize(MaxLogBytes);
    logJson.ExceptionLog = std::move(text);
    // The place is taken before posting, so a failed post counts against the limit too.
    sentTimes_.push_back(now);
    SendDebugToServer();
}

void LogReporterToParse::SendDebugToServer() {
    if (postURL.empty()) return;
    engine::Json doc = engine::Json::object();
    doc["AppName"] = logJson.AppName;
    doc["AppVersion"] = logJson.AppVersion;
    doc["CCID"] = logJson.CCID;
    doc["Device"] = logJson.Device;
    doc["DeviceUniqueKey"] = logJson.DeviceUniqueKey;
    doc["ExceptionLog"] = logJson.ExceptionLog;
    doc["OS"] = logJson.OS;
    doc["UID"] = logJson.UID;
    doc["UserName"] = logJson.UserName;
    // Broken UTF-8 in a log text is replaced rather than failing the report.
    const std::string body = doc.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    // Counts posts handed over, not posts the server accepted.
    ++sentCount_;
    if (poster) {
        poster(postURL, headers, body);
        return;
    }
    // The two key headers travel as extra fields without Content-Type, while a poster receives all
    // three.
    engine::WebFields extra;
    for (const auto& [k, v] : headers)
        if (k != "Content-Type") extra.emplace_back(k, v);
    engine::WebRequest::PostJson(postURL, body, extra)->Send();
}
