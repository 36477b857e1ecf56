/*
 * Loads one language section of an XML resource into a map on the first look-up and answers text
 * requests from it. The formatting overloads and the named look-ups all go through the plain
 * GetText, which lower-cases the key and triggers the load. The map is shared static state.
 */
#include "core/LocalizeUtil.h"

#include "core/Format.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Xml.h"

std::map<std::string, std::string, std::less<>> LocalizeUtil::dictionary;

std::string LocalizeUtil::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Changes ASCII letters alone, so the result does not depend on the locale and the bytes
        // of UTF-8 text pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void LocalizeUtil::LoadLocalizeXML() {
    // Each early return below leaves the map empty, so the next look-up tries the load again.
    if (!dictionary.empty()) return;
    auto text = engine::Resources::LoadText("LocalizeCN");
    if (!text) return;
    engine::XmlDocument doc;
    if (!doc.LoadText(*text, "LocalizeCN")) return;
    engine::XmlElement root = doc.Root();
    if (root.Name() != "language") return;
    engine::XmlElement section = root.Child(GetSysLanguage());
    if (!section) {
        engine::Log::Error("Vexmarrow LocalizeUtil: LocalizeCN has no " + GetSysLanguage() + " section");
        return;
    }
    for (const engine::XmlElement& element : section.Children()) {
        std::string name = element.Name();
        // On keys that differ only by case, emplace keeps the first text and the later one is just
        // logged.
        if (!dictionary.emplace(ToLower(name), element.Text()).second) {
            engine::Log::Error("repeat key:" + name);
        }
    }
}

std::string LocalizeUtil::GetText(std::string_view key) {
    if (dictionary.empty()) LoadLocalizeXML();
    auto it = dictionary.find(ToLower(key));
    return it == dictionary.end() ? std::string() : it->second;
}

std::string LocalizeUtil::GetText(std::string_view key, const std::vector<std::string>& stringArray) {
    std::string format = GetText(key);
    // A missing key returns here, before the arguments are built.
    if (format.empty()) return format;
    std::vector<FormatArg> args;
    args.reserve(stringArray.size());
    for (const std::string& s : stringArray) args.emplace_back(s);
    return FormatArgs(format, args);
}

std::string LocalizeUtil::GetText(std::string_view key, std::string_view stringValue) {
    std::string format = GetText(key);
    if (format.empty()) return format;
    return Format(format, stringValue);
}

std::string LocalizeUtil::GetText(std::string_view key, float value) {
    std::string format = GetText(key);
    if (format.empty()) return format;
    return Format(format, value);
}

std::string LocalizeUtil::GetDescByID(int id) { return GetText("description_" + std::to_string(id)); }

std::string LocalizeUtil::GetItemName(ServerItemIndex item) {
    switch (item) {
        case ServerItemIndex::BoosterHammer: return GetText("BoosterTitle0");
        case ServerItemIndex::BoosterCandyPack: return GetText("BoosterTitle1");
        case ServerItemIndex::BoosterHBomb: return GetText("BoosterTitle3");
        case ServerItemIndex::BoosterVBomb: return GetText("BoosterTitle4");
        // Coins and every item not named above share this text.
        default: return GetText("GoldType");
    }
}

bool LocalizeUtil::IsChineseChannel() { return GetSysLanguage() == "Chinese"; }

// GetText looks up lower-cased keys, so pass the key in lower case. Load the XML first: an entry
// put into an empty map keeps LoadLocalizeXML from reading the resource.
void LocalizeUtil::SetContentByKey(const std::string& key, const std::string& value) {
    dictionary[key] = value;
}
