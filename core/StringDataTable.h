#pragma once
// The game UI string table: the XML resource "Table/StrIndex", one text per LanguageCode.
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Languages of the game UI string table; the member names are the XML element names of the
// language columns and the suffixes of the localized sprite atlases.
enum class LanguageCode : int { en = 0, kr = 1, jp = 2, ch = 3, de = 4, fr = 5, ru = 6 };

std::string LanguageCodeName(LanguageCode code);

// One entry: the text of the loaded language (may be absent) and its key.
struct StringData {
    std::optional<std::string> m_strData;
    std::optional<std::string> m_strIndex;
};

class StringDataTable {
public:
    // Key (case-sensitive) to entry.
    std::map<std::string, StringData, std::less<>> m_Table;

    // Reads the resource (a missing one gives no entries) in one language.
    bool Load(std::string_view strFileName, LanguageCode lang);
    // False for an empty text or one that is not XML. An entry without an Index is skipped
    // and a repeated Index keeps its first entry, each with one log line.
    bool LoadXML(std::string_view text, LanguageCode lang);
    bool LookupData(std::string_view strIndex, StringData& rData) const;
};
