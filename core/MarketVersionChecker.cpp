/*
 * Finds the app's version on its store page and compares it with the running one. Initialize takes
 * the app's id and version and, if storePageCheck is set, starts CheckStoreVersion, which loads
 * the page, searches it and hands the result to UpdateVersionState. versionReady joins at that
 * last step with a version from its caller. Initialize has to come first, because the comparison
 * reads currentVersion. Until storeVersionReady is set, GetStoreVersion gives nullopt and the
 * comparison gives None.
 */
#include "core/MarketVersionChecker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <regex>
#include <unordered_map>
#include <vector>

#include "core/GlobalSetting.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"

namespace {

// The compiled pattern, made once per pattern text (compiling cost more than the rest of a
// check); null, logged on every use, for one that does not read. Main thread.
const std::regex* Compile(const std::string& pattern) {
    static std::unordered_map<std::string, std::unique_ptr<const std::regex>> compiled;
    if (auto it = compiled.find(pattern); it != compiled.end()) return it->second.get();
    try {
        auto re = std::make_unique<const std::regex>(pattern);
        return compiled.emplace(pattern, std::move(re)).first->second.get();
    } catch (const std::regex_error& e) {
        engine::Log::Error("MarketVersionChecker: the store page pattern does not read: " + std::string(e.what()));
        return nullptr;
    }
}

// The pattern's leading literal text: up to its first special character, less a last
// character that a quantifier applies to; none when an alternative may start elsewhere.
std::string LiteralStart(const std::string& pattern) {
    if (pattern.find('|') != std::string::npos) return "";
    static const std::string special = "\\^$.|?*+()[]{}";
    size_t end = 0;
    while (end < pattern.size() && special.find(pattern[end]) == std::string::npos) ++end;
    // In "ab*c" the scan stops at the star with "ab", but b may be absent from a match, so the
    // literal is "a".
    if (end < pattern.size() && end > 0 && std::string("?*+{").find(pattern[end]) != std::string::npos) --end;
    return pattern.substr(0, end);
}

// Runs the regex on windows of at most MatchWindow characters, never on the whole page, which
// bounds the work of each attempt. With a literal, it tries just the places where that text
// occurs; without one, it steps through the page. Gives the first group's text, or nullopt when
// nothing matches.
std::optional<std::string> Search(const std::string& page, const std::regex& re, const std::string& literal) {
    auto tryWindow = [&](size_t pos, bool anchored) -> std::optional<std::string> {
        const size_t len = std::min(MarketVersionChecker::MatchWindow, page.size() - pos);
        std::smatch m;
        const auto begin = page.begin() + static_cast<std::ptrdiff_t>(pos);
        // match_continuous makes the match begin exactly at the window's start, where the literal
        // was found.
        const auto flags = anchored ? std::regex_constants::match_continuous : std::regex_constants::match_default;
        try {
            if (!std::regex_search(begin, begin + static_cast<std::ptrdiff_t>(len), m, re, flags)) return std::nullopt;
        } catch (const std::regex_error& e) {
            engine::Log::Error("MarketVersionChecker: the store page pattern failed: " + std::string(e.what()));
            return std::nullopt;
        }
        return m.size() > 1 ? m[1].str() : std::string();
    };
    if (literal.empty()) {
        // Overlapping windows, so a match shorter than half a window is never cut in two.
        for (size_t pos = 0; pos == 0 || pos < page.size(); pos += MarketVersionChecker::MatchWindow / 2) {
            if (auto found = tryWindow(pos, false)) return found;
        }
        return std::nullopt;
    }
    // Moving on by one character also tries occurrences that overlap.
    for (size_t pos = page.find(literal); pos != std::string::npos; pos = page.find(literal, pos + 1)) {
        if (auto found = tryWindow(pos, true)) return found;
    }
    return std::nullopt;
}

std::string RemoveBlanks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part.
std::vector<std::string> SplitDots(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// A whole decimal integer (blanks around it and a sign allowed); 0 for anything else.
int PartNumber(const std::string& part) {
    size_t b = 0, e = part.size();
    while (b < e && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped here.
    if (b < e && part[b] == '+') ++b;
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data() + b, part.data() + e, value);
    // The end check turns "12b" into 0, and a number too large for int fails through ec and gives
    // 0 too.
    return ec == std::errc() && ptr == part.data() + e && b < e ? value : 0;
}

}  // namespace

MarketVersionChecker::MarketVersionChecker() : AndroidUrl(engine::Settings::GetString("version.storePageUrl")) {}

void MarketVersionChecker::Initialize() {
    appBundleId = engine::Device::AppId();
    currentVersion = GlobalSetting::ConfigData.AppVersion;
    if (!storePageCheck) return;
    StartCoroutine([this] { return CheckStoreVersion(); });
}

engine::Routine MarketVersionChecker::CheckStoreVersion() {
    storeVersion = "";
    // The escaped app id is put straight after the configured address, so that setting must end
    // where the id belongs.
    auto request = engine::WebRequest::Get(AndroidUrl + engine::WebRequest::Escape(appBundleId))->Send();
    co_await request;
    // A failed load goes on with an empty page. When the search finds nothing, storeVersion is ""
    // but counts as ready, and the state ends as None.
    const std::string page = request->error().empty() ? request->text() : std::string();
    if (!request->error().empty())
        engine::Log::Info("MarketVersionChecker: the store page did not load: " + request->error());

    const std::regex* re = Compile(AndroidRegex);
    // The version is read from the first group, so a pattern without one ends the check before the
    // result is marked ready.
    if (!re || re->mark_count() < 1) co_return;
    storeVersion = RemoveBlanks(Search(page, *re, LiteralStart(AndroidRegex)).value_or(""));
    storeVersionReady = true;
    UpdateVersionState();
}

void MarketVersionChecker::versionReady(const std::string& version) {
    storeVersion = version;
    storeVersionReady = true;
    UpdateVersionState();
}

std::optional<std::string> MarketVersionChecker::GetStoreVersion() const {
    if (!storeVersionReady) return std::nullopt;
    return storeVersion;
}

// Compares the first three parts as numbers, from the left, and the first difference decides. For
// 1.9.0 against a store version of 1.10.0, the ones tie and 9 < 10 gives OldVersion, where a text
// comparison would say the opposite. Further parts are ignored, and fewer than three on either
// side leaves None.
void MarketVersionChecker::UpdateVersionState() {
    CurrentVersionState = VersionState::None;
    if (!storeVersionReady) return;
    const auto current = SplitDots(currentVersion);
    const auto store = SplitDots(storeVersion);
    if (current.size() < 3 || store.size() < 3) return;
    for (size_t i = 0; i < 3; ++i) {
        const int c = PartNumber(current[i]);
        const int s = PartNumber(store[i]);
        // An app newer than the store's version keeps the None set at the top.
        if (s < c) return;
        if (c < s) {
            CurrentVersionState = VersionState::OldVersion;
            if (hooks.openUpdateBanner) hooks.openUpdateBanner();
            return;
        }
    }
    CurrentVersionState = VersionState::EqualMarketVersion;
}

// The same search as the store check, but on a given page and without touching the checker's
// state. Nullopt means an unusable pattern or no match; "" means a match whose first group is
// empty.
std::optional<std::string> MarketVersionChecker::MatchFirstGroup(const std::string& page, const std::string& pattern) {
    const std::regex* re = Compile(pattern);
    if (!re || re->mark_count() < 1) return std::nullopt;
    return Search(page, *re, LiteralStart(pattern));
}
