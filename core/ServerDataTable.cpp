#include "core/ServerDataTable.h"

using engine::SystemLanguage;

std::string ServerDataTable::GetLangCode(SystemLanguage language) {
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
