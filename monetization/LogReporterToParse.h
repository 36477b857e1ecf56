#pragma once
// Reports exceptions of the running app to a hosted data backend: every exception line of the
// engine log becomes one JSON record posted to the backend's "CrashReport" class. The address
// and the two keys are settings ("crashLog.host", "crashLog.appId", "crashLog.restKey"),
// empty by default, so nothing is sent until a build names a backend; the keys go only into
// the two request headers. Reports are throttled ("crashLog.maxReports" per
// "crashLog.windowSeconds" of unscaled time) and an exception already reported in this run
// is not reported again. The record carries the app, its version, the device model and id,
// the system, the player's account (set after a login) and the exception text (UTF-8).
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

struct LogJson {
    std::string AppName;
    std::string AppVersion;
    std::string CCID;
    std::string Device;
    std::string DeviceUniqueKey;
    std::string ExceptionLog;
    std::string OS;
    std::string UID;
    std::string UserName;
};

enum class CrashLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class LogReporterToParse : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "LogReport";
    static constexpr const char* ClassPath = "/1/classes/CrashReport";
    static constexpr size_t MaxLogBytes = 8192;

    using Poster = std::function<void(const std::string& url, const std::map<std::string, std::string>& headers,
                                      const std::string& body)>;
    // Where posts go; unset, an HTTPS POST. Tests capture here.
    static inline Poster poster;

    // Creates the reporter on its persistent object on first use.
    static LogReporterToParse* instance();

    std::map<std::string, std::string> headers;
    LogJson logJson;
    std::string postURL;  // empty: nothing is sent

    // The account the next reports carry; earlier reports are not sent again.
    void SetUserInfo(const std::string& UID, const std::string& userName);
    void SetUserInfo_Guest(const std::string& CCID);

    // The log listener: only exceptions are reported.
    void CaptureLog(const std::string& condition, const std::string& stacktrace, CrashLogType type);
    // Posts the record's current text once.
    void SendDebugToServer();
    void CreateObject() {}
    void SomethingReallyBadHappened() {}

    int sentCount() const { return sentCount_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<LogReporterToParse> s_instance;
    int listener_ = -1;
    int maxReports_ = 3;
    double windowSeconds_ = 60.0;
    std::deque<double> sentTimes_;
    std::set<size_t> reported_;
    int sentCount_ = 0;
};

class FtpUploader {
public:
    enum class Protocol { FTP = 0, SFTP = 1 };
    // Defines the call only; nothing uploads.
    static void Upload(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) {}
};
