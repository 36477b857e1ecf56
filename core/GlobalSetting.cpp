/*
 * Turns the configuration text into ConfigData. LoadConfigData reads the resource and passes it to
 * ApplyConfigText, which splits AppVersion, checks the parts with ParsePart and derives the other
 * fields. It works on a local record that is copied over at the very end, so a refused text leaves
 * ConfigData as it was.
 */
#include "core/GlobalSetting.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

bool ParsePart(std::string_view s, int& out) {
    // from_chars stops at the first character that is no digit, so p has to reach the end: "3b"
    // reads as 3 but is refused.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The version number must fit an int: a.b.c with a below 21474.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out >= 0 && out < 21474;
}

}  // namespace

void GlobalSetting::LoadConfigData() {
    if (!engine::Resources::Exists("config.json.android")) return;
    auto text = engine::Resources::LoadText("config.json.android");
    if (!text) return;
    ApplyConfigText(*text);
}

bool GlobalSetting::ApplyConfigText(const std::string& text) {
    auto record = engine::ParseRecord<ConfigJson>(text, "config.json.android");
    if (!record) return false;
    std::vector<std::string_view> parts;
    std::string_view v = record->AppVersion;
    size_t start = 0;
    // Empty pieces are kept: "1..3" gives three parts, and ParsePart refuses the middle one.
    for (;;) {
        size_t dot = v.find('.', start);
        parts.push_back(v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    int a = 0, b = 0, c = 0;
    if (parts.size() != 3 || !ParsePart(parts[0], a) || !ParsePart(parts[1], b) || !ParsePart(parts[2], c)) {
        engine::Log::Error("GlobalSetting: AppVersion \"" + record->AppVersion +
                           "\" is not of the form a.b.c; the configuration is unchanged");
        return false;
    }
    // "1.2.3" gives the number 100203, the content version "1.2" and the code 100000, which
    // follows the first part alone.
    record->AppVersionNumber = a * 100000 + b * 100 + c;
    record->AppContentVersion = std::string(parts[0]) + "." + std::string(parts[1]);
    record->AppVersionCode = a * 100000;
    ConfigData = *record;
    return true;
}

engine::SystemLanguage GlobalSetting::GetSystemLanguage() { return engine::Device::GetSystemLanguage(); }
