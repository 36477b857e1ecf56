#pragma once
// Facts about the device, from the settings ("device.*") with sane defaults:
// - the unique device id: a random UUID-like id made once and kept in the persistent folder
//   ("device.id"), so it is the same in every run on that folder. It is the reward login, so
//   a second copy is kept in the encrypted store of that folder: only the exact form written
//   is accepted, a damaged device.id is renamed aside ("device.id.damaged-<n>") and restored
//   from the copy, a lost copy is written again from the file; a new id is made (with one
//   error line) only when neither can be read. The first call for a folder reads the store
//   and must be on the main thread; later calls answer from memory;
// - the advertising id ("device.advertisingId", empty: none);
// - the system language: "device.systemLanguage" (a name such as "English" or a code such as
//   "en" or "zh_CN") when set, else the environment's LC_ALL, LC_MESSAGES or LANG
//   ("en_US.UTF-8" is English, "en"); C/POSIX or nothing is English;
// - the screen size, set by the front end (640 x 1136, the layout reference, until then);
// - the platform name, app id and version ("device.platform", "device.appId",
//   "device.version");
// - internet reachability, settable (reachable through the local network by default).
// Safe to call from any thread, but for the device id's first call.
#include <string>

namespace engine {

// Values fixed by the game's tables (English 10, ChineseSimplified 40, ...).
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

enum class Reachability { NotReachable = 0, ViaCarrierNetwork = 1, ViaLocalNetwork = 2 };

class Device {
public:
    static constexpr const char* DeviceIdFileName = "device.id";

    static std::string UniqueDeviceId();
    static std::string AdvertisingId();

    static SystemLanguage GetSystemLanguage();
    // Two-letter code ("en", "zh"); for Unknown the environment's own code, else "".
    static std::string SystemLanguageCode();
    static std::string SystemLanguageName();
    static std::string LanguageName(SystemLanguage language);
    static std::string LanguageCode(SystemLanguage language);
    // Reads a language from a name ("English"), a code ("en") or a locale ("zh_TW.UTF-8").
    static SystemLanguage ParseLanguage(const std::string& text);

    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    static std::string PlatformName();
    static std::string AppId();
    static std::string AppVersion();

    static Reachability InternetReachability();
    static void SetInternetReachability(Reachability reachability);
};

}  // namespace engine
