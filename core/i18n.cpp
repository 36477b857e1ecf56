/*
 * Fills a text component with the string looked up by m_tag, on waking and again at each
 * ChangeTextByFormat call. Awake must find the text component first, because the change call
 * reaches it only through m_text. The colour lookup stands apart from this path and uses a table
 * built at its first use.
 */
#include "core/i18n.h"

#include "core/LocalizeUtil.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(i18n);

void i18n::Awake() {
    m_text = GetComponent<engine::Text>();
    ChangeTextByFormat(std::any());
}

void i18n::ChangeTextByFormat(std::any obj) {
    engine::Text* text = m_text.Get();
    // The font is set before the tag is tested, so a label without a tag still gets the Arabic
    // font.
    if (auto font = GetTextFont(); font && text) text->font = *font;
    if (m_tag.empty()) return;
    param = std::move(obj);
    if (!text) {
        engine::Log::Error("content missing " + m_tag);
        return;
    }
    // Both stores give the red-packet text.
    text->SetText(LocalizeUtil::GetText(m_tag));
}

std::optional<std::string> i18n::GetTextFont() {
    if (engine::Device::GetSystemLanguage() != engine::SystemLanguage::Arabic) return std::nullopt;
    // The name is filled in once and shared by all labels; a value set earlier is kept.
    if (!arabicFont) arabicFont = ArabicFontName;
    return arabicFont;
}

const std::map<i18n::ColorType, engine::Color>& i18n::GetColorDic() {
    static const std::map<ColorType, engine::Color> colors = {
        {ColorType::COLOR_WHITE, GetColor(255, 255, 255)},
        {ColorType::COLOR_WHITE_ASH, GetColor(247, 247, 237)},
        {ColorType::COLOR_PASTEL_YELLOW, GetColor(253, 233, 164)},
        {ColorType::COLOR_COIR_BROWNNESS, GetColor(200, 187, 160)},
        {ColorType::COLOR_ONDINE, GetColor(114, 222, 50)},
        {ColorType::COLOR_LIGHT_GRASS_GREEN, GetColor(106, 152, 75)},
        {ColorType::COLOR_CROCI, GetColor(253, 110, 14)},
        {ColorType::COLOR_LIGHT_RED, GetColor(222, 50, 50)},
        {ColorType::COLOR_LIGHT_GRAY, GetColor(167, 167, 155)},
        {ColorType::COLOR_LIGHT_YELLOW, GetColor(244, 225, 145)},
        {ColorType::COLOR_DARK_YELLOW, GetColor(253, 110, 14)},
        {ColorType::COLOR_BLUE, GetColor(30, 144, 255)},
        {ColorType::COLOR_PURPLE, GetColor(117, 1, 189)},
        {ColorType::COLOR_DARK_GRASS, GetColor(139, 255, 120)},
        {ColorType::COLOR_LIGHT_PURPLE, GetColor(255, 120, 244)},
        {ColorType::COLOR_LITTLE_YELLOW, GetColor(253, 241, 193)},
        {ColorType::COLOR_CITY_MONSTER_1, GetColor(185, 193, 216)},
        {ColorType::COLOR_BROWN, GetColor(106, 50, 16)},
    };
    return colors;
}

engine::Color i18n::GetColor(ColorType type) const {
    const auto& colors = GetColorDic();
    auto it = colors.find(type);
    // A value outside the table, such as 18 cast from an integer, gives white instead of failing.
    return it == colors.end() ? GetColor(255, 255, 255) : it->second;
}
