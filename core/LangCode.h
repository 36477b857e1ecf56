#pragma once
// The two-letter code of a language in the names of the language tables ("LangEN", "LangFR");
// English for a language without a table of its own.
#include <string>

#include "engine/platform/Device.h"

inline std::string LangCodeOf(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::French: return "FR";
        case SystemLanguage::German: return "GE";
        case SystemLanguage::Italian: return "IT";
        case SystemLanguage::Japanese: return "JP";
        case SystemLanguage::Korean: return "KR";
        case SystemLanguage::Portuguese: return "PO";
        case SystemLanguage::Spanish: return "SP";
        case SystemLanguage::ChineseSimplified: return "CH";
        default: return "EN";
    }
}
