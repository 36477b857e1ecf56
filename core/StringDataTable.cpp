/*
 * Fills a key-to-text map from XML for one language and answers look-ups by copying entries out.
 * Load fetches the resource text and LoadXML parses it, choosing the text column through
 * LanguageCodeName. Loading does not clear the map, so a second load only adds keys that are new.
 */
#include "core/StringDataTable.h"

#include "core/Utils.h"
#include "engine/Log.h"
#include "engine/platform/Xml.h"

std::string LanguageCodeName(LanguageCode code) {
    switch (code) {
        case LanguageCode::en: return "en";
        case LanguageCode::kr: return "kr";
        case LanguageCode::jp: return "jp";
        case LanguageCode::ch: return "ch";
        case LanguageCode::de: return "de";
        case LanguageCode::fr: return "fr";
        case LanguageCode::ru: return "ru";
    }
    // Reached only by a value outside the enumerators, such as a cast 9.
    return "en";
}

bool StringDataTable::Load(std::string_view strFileName, LanguageCode lang) {
    return LoadXML(Utils::GetResourcesStringFile(strFileName), lang);
}

bool StringDataTable::LoadXML(std::string_view text, LanguageCode lang) {
    if (text.empty()) return false;
    engine::XmlDocument doc;
    if (!doc.LoadText(text, "Table/StrIndex")) return false;
    engine::XmlElement table = doc.Find("table");
    const std::string column = LanguageCodeName(lang);
    for (const engine::XmlElement& entry : table.Children("StrIndex")) {
        StringData data;
        if (engine::XmlElement index = entry.Child("Index")) data.m_strIndex = index.Text();
        // An entry without this language's column is still stored, with m_strData unset.
        if (engine::XmlElement value = entry.Child(column)) data.m_strData = value.Text();
        if (!data.m_strIndex) {
            engine::Log::Error("Vexmarrow StringDataTable: an entry without Index is skipped");
            continue;
        }
        // Copied before data is moved into the map, since the log line below still needs it.
        std::string key = *data.m_strIndex;
        if (!m_Table.emplace(key, std::move(data)).second)
            engine::Log::Error("Vexmarrow StringDataTable: repeated Index " + key + " keeps its first entry");
    }
    return true;
}

bool StringDataTable::LookupData(std::string_view strIndex, StringData& rData) const {
    auto it = m_Table.find(strIndex);
    // rData stays untouched on a miss.
    if (it == m_Table.end()) return false;
    rData = it->second;
    return true;
}
