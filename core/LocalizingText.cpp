/*
 * Refresh looks the key up and fills the label; the line spacing is set even when the text stays.
 */
#include "core/LocalizingText.h"

#include "core/ServerDataTable.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(LocalizingText);

void LocalizingText::Refresh() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    std::string value = ServerDataTable::Instance()->GetLangValue(StringKey);
    if (!value.empty()) text->SetText(value);
    text->lineSpacing = 0.8f;
}
