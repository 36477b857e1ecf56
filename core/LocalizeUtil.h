#pragma once
// The red-packet and activity text store: the English section of the XML resource
// "LocalizeCN", read on first use. Keys are matched without regard to case (kept and looked
// up lower-cased). A missing key gives "" from every look-up. The format overloads are
// composite formats ("{0}", "{1:F2}") through the game's one formatter.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServerItemIndex.h"

class LocalizeUtil {
public:
    // Lower-cased key to text, ordinal comparison.
    static std::map<std::string, std::string, std::less<>> dictionary;

    static std::string GetText(std::string_view key);
    static std::string GetText(std::string_view key, const std::vector<std::string>& stringArray);
    static std::string GetText(std::string_view key, std::string_view stringValue);
    static std::string GetText(std::string_view key, const char* stringValue) {
        return GetText(key, std::string_view(stringValue ? stringValue : ""));
    }
    static std::string GetText(std::string_view key, const std::string& stringValue) {
        return GetText(key, std::string_view(stringValue));
    }
    static std::string GetText(std::string_view key, float value);

    static std::string GetDescByID(int id);
    static std::string GetItemName(ServerItemIndex item);
    static bool IsChineseChannel();
    // Stores the key as given (not lower-cased), adding or replacing.
    static void SetContentByKey(const std::string& key, const std::string& value);
    static std::string GetSysLanguage() { return "English"; }
    // Fills the store from "LocalizeCN"; nothing when it holds any entry.
    static void LoadLocalizeXML();

    static std::string ToLower(std::string_view text);
};
