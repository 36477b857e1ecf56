/*
 * Answers questions about the running device and holds the few facts that can be set at run time.
 * Language queries go through Current, which picks a source text, and Resolve, which turns it into
 * a language and a code; neither caches, so a changed setting shows at the next call. The device
 * id is looked for in memory, then in its file, then in the encrypted store's copy, and is made
 * new last; the result is cached in DeviceState with its folder. Screen size and reachability sit
 * in the same state as atomics, outside its mutex.
 */
#include "engine/platform/Device.h"

#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// One row ties a language to the name that Resolve matches and LanguageName returns, and to its
// two-letter code.
struct LanguageInfo {
    SystemLanguage language;
    const char* name;
    const char* code;
};

// Three rows carry "zh", but Resolve settles that code before it searches this table. The Unknown
// row serves only LanguageName and LanguageCode; Resolve passes over it.
const LanguageInfo kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh"},
    {SystemLanguage::Unknown, "Unknown", ""},
};

// Other codes in use for the languages above.
const std::pair<const char*, SystemLanguage> kAliases[] = {
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"iw", SystemLanguage::Hebrew},
    {"in", SystemLanguage::Indonesian},
};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char may hold for bytes from 0x80 up.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Text of blanks alone is answered first: with b at npos, substr would throw.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The language and the two-letter code it was read from.
std::pair<SystemLanguage, std::string> Resolve(const std::string& raw) {
    std::string text = Trim(raw);
    // Full names are tried first, on the whole trimmed text and without regard to case. So
    // "chinese" gives Chinese, a value that the code "zh" never gives.
    for (const auto& info : kLanguages) {
        if (Lower(text) == Lower(info.name) && info.language != SystemLanguage::Unknown) {
            return {info.language, info.code};
        }
    }
    // Drops the encoding and the modifier: "zh_TW.UTF-8" becomes "zh_TW", then code "zh" and rest
    // "tw".
    std::string locale = text.substr(0, text.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {SystemLanguage::English, "en"};
    size_t sep = locale.find_first_of("_-");
    std::string code = Lower(locale.substr(0, sep));
    // Without a separator sep is npos, and sep + 1 would wrap to 0 and hand back the whole locale
    // as its own region.
    std::string rest = sep == std::string::npos ? "" : Lower(locale.substr(sep + 1));
    if (code == "zh") {
        // The script is matched as a prefix, so that "zh-Hant-HK", whose rest is "hant-hk", counts
        // as traditional. A bare "zh" and other regions come out as simplified.
        bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.rfind("hant", 0) == 0;
        return {traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified, "zh"};
    }
    // The code is returned as it was written, not as the table has it: "nb_NO" gives Norwegian
    // with "nb", while LanguageCode(Norwegian) gives "no".
    for (const auto& [alias, language] : kAliases) {
        if (code == alias) return {language, code};
    }
    for (const auto& info : kLanguages) {
        if (code == info.code && info.language != SystemLanguage::Unknown) return {info.language, code};
    }
    // An unlisted language keeps its code: "cy_GB" gives Unknown with "cy".
    return {SystemLanguage::Unknown, code};
}

std::pair<SystemLanguage, std::string> Current() {
    std::string configured = Settings::GetString("device.systemLanguage", "");
    if (!Trim(configured).empty()) return Resolve(configured);
    // The first variable that is set and not empty decides, even when Resolve cannot place it:
    // with LC_ALL at "cy_GB" the answer is Unknown and LANG is not looked at.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return Resolve(value);
    }
    return {SystemLanguage::English, "en"};
}

// Exactly the form NewId writes: a cut or altered id must never be taken for the login.
bool IsIdForm(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        // Dashes at these places split the 36 characters into groups of 8, 4, 4, 4 and 12. Capital
        // hex digits are refused, since NewId writes small ones.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Character 14 is the high digit of byte 6 and character 19 that of byte 8, the two that NewId
    // forces; 10xx in binary leaves 8, 9, a or b.
    return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

// The second copy of the id, in the encrypted store of the same folder (none when the store
// is bound to another folder).
constexpr const char* kIdCopyKey = "DeviceId";

// The folder test keeps ids apart: without it, the id of one folder could be restored into
// another.
EncryptedStore* CopyStore(const std::string& folder) {
    EncryptedStore& store = EncryptedPrefs::Store();
    return store.Plain().Folder() == folder ? &store : nullptr;
}

// The comparison spares a Save when the copy already matches. It uses the store's raw text, so a
// missing or malformed copy is replaced as well.
void KeepCopy(EncryptedStore* store, const std::string& id) {
    if (!store || store->GetString(kIdCopyKey, "") == id) return;
    store->SetString(kIdCopyKey, id);
    store->Save();
}

std::string NewId() {
    unsigned char b[16];
    // An empty result means that no random bytes were to be had; UniqueDeviceId tests for it
    // before writing a file.
    if (RAND_bytes(b, sizeof b) != 1) return "";
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4 (random)
    // Sets the top two bits to 10 and keeps the other six: 0xF1 becomes 0xB1, so the group starts
    // with "b".
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

// The mutex guards idFolder and id, which must change together: id is valid only for the folder
// beside it. The atomics are read and set without it.
struct DeviceState {
    std::mutex mutex;
    std::string idFolder;
    std::string id;
    std::atomic<int> width{640};
    std::atomic<int> height{1136};
    std::atomic<Reachability> reachability{Reachability::ViaLocalNetwork};
};

// A function-local static is built on first use, once even with several threads, so callers need
// no set-up step.
DeviceState& DeviceStore() {
    static DeviceState state;
    return state;
}

}  // namespace

std::string Device::UniqueDeviceId() {
    auto& s = DeviceStore();
    std::string folder = Paths::PersistentDataPath();
    std::lock_guard lock(s.mutex);
    // A change of the persistent folder misses here and starts a fresh lookup for the new one.
    if (s.idFolder == folder && !s.id.empty()) return s.id;
    std::string path = folder + "/" + DeviceIdFileName;
    EncryptedStore* store = CopyStore(folder);
    // A copy that does not decipher was logged by the store and reads as missing.
    std::string copy = store ? store->GetString(kIdCopyKey, "") : "";
    if (!IsIdForm(copy)) copy.clear();
    std::string id;
    bool writeFile = true;
    // The second pass is for a lost race: when another process creates the file between the check
    // and CreateExclusive, the next pass reads that process's id.
    for (int attempt = 0; attempt < 2 && id.empty(); ++attempt) {
        if (Files::FileExists(path)) {
            std::string stored = Trim(Files::ReadText(path).value_or(""));
            if (IsIdForm(stored)) {
                // The file wins over the copy; KeepCopy below then overwrites the copy with the
                // file's id.
                if (!copy.empty() && copy != stored) {
                    Log::Warning("Device: the device id in " + path +
                                 " differs from its copy in the saved store; the file's id is used");
                }
                id = stored;
                break;
            }
            auto aside = Files::SetAside(path);
            const std::string kept = aside ? "; it is kept as " + *aside : "";
            if (!copy.empty()) {
                Log::Error("Device: the device id in " + path + " is damaged" + kept +
                           "; it is restored from its copy in the saved store");
            } else {
                Log::Error("Device: the device id in " + path + " is damaged and has no copy" + kept +
                           "; a new one is made, so the reward login changes");
            }
            if (!aside) {
                // The damaged file stays; this run uses the id without writing one.
                id = copy.empty() ? NewId() : copy;
                // With writeFile off, KeepCopy is skipped too, so an id meant for this run is not
                // recorded in the store.
                writeFile = false;
                break;
            }
        } else if (!copy.empty()) {
            Log::Warning("Device: " + path + " is missing; the device id is restored from its copy in the saved store");
        }
        // The copy comes before a new id, so losing the file alone does not change the login.
        std::string fresh = copy.empty() ? NewId() : copy;
        if (fresh.empty()) break;
        // Three outcomes: no value is a failed write, true means this call made the file, false
        // means that it was already there.
        auto created = Files::CreateExclusive(path, fresh);
        if (!created) {
            id = fresh;  // kept for this run only
            writeFile = false;
            break;
        }
        if (*created) id = fresh;
        // Not created: another process made it first; read it on the next pass.
    }
    // Still empty when no random bytes were available or when neither pass got an id. Nothing is
    // cached, so the next call tries again.
    if (id.empty()) {
        Log::Error("Device: cannot make a device id in " + folder);
        return "";
    }
    if (writeFile) KeepCopy(store, id);
    // Ids kept for this run only are cached as well, so later calls in the run get the same one.
    s.idFolder = folder;
    s.id = id;
    return id;
}

std::string Device::AdvertisingId() {
    return Settings::GetString("device.advertisingId", "");
}

SystemLanguage Device::GetSystemLanguage() {
    return Current().first;
}
std::string Device::SystemLanguageCode() {
    return Current().second;
}
std::string Device::SystemLanguageName() {
    return LanguageName(Current().first);
}

// The final return is reached only for a value outside the table, such as a number cast to the
// enum.
std::string Device::LanguageName(SystemLanguage language) {
    for (const auto& info : kLanguages) {
        if (info.language == language) return info.name;
    }
    return "Unknown";
}

// Not reversible for Chinese: ChineseTraditional gives "zh", which ParseLanguage reads as
// ChineseSimplified.
std::string Device::LanguageCode(SystemLanguage language) {
    for (const auto& info : kLanguages) {
        if (info.language == language) return info.code;
    }
    return "";
}

// Blank text, "C" and "POSIX" give English, not Unknown; only an unlisted code gives Unknown.
SystemLanguage Device::ParseLanguage(const std::string& text) {
    return Resolve(text).first;
}

int Device::ScreenWidth() {
    return DeviceStore().width;
}
int Device::ScreenHeight() {
    return DeviceStore().height;
}

// Both sides are checked before either is stored, so a refused size such as 0x1136 leaves the old
// width and height in place.
void Device::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Device: refused the screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    DeviceStore().width = width;
    DeviceStore().height = height;
}

std::string Device::PlatformName() {
    return Settings::GetString("device.platform", "Android");
}
std::string Device::AppId() {
    return Settings::GetString("device.appId", "");
}
std::string Device::AppVersion() {
    return Settings::GetString("device.version", "1.0.0");
}

Reachability Device::InternetReachability() {
    return DeviceStore().reachability;
}
void Device::SetInternetReachability(Reachability reachability) {
    DeviceStore().reachability = reachability;
}

}  // namespace engine
