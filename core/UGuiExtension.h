#pragma once
// Text-element helpers of the puzzle screens.
#include <string_view>

#include "core/ServerDataTable.h"

class UGuiExtension {
public:
    // The element shows the language-table text of the key.
    static void SetLangValue(engine::Text* text, std::string_view key) {
        ServerDataTable::Instance()->SetLangValue(text, key);
    }
};
