/*
 * Declares a label component whose described fields are set from outside and whose text component
 * is found on waking. ChangeTextByFormat can then be called again to refresh the label. The font
 * name is shared by all labels, while the tag, colour type and last argument belong to each one.
 */
#pragma once
// A label placed on screen templates that shows the red-packet text of its tag.
#include <any>
#include <map>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"

namespace engine {
class Text;
}

class i18n : public engine::Behaviour {
public:
    // Keys of the colour table in GetColorDic; a new entry needs a row there too, or GetColor
    // returns white for it.
    enum class ColorType : int {
        COLOR_WHITE = 0,
        COLOR_WHITE_ASH = 1,
        COLOR_PASTEL_YELLOW = 2,
        COLOR_COIR_BROWNNESS = 3,
        COLOR_ONDINE = 4,
        COLOR_LIGHT_GRASS_GREEN = 5,
        COLOR_CROCI = 6,
        COLOR_LIGHT_RED = 7,
        COLOR_LIGHT_GRAY = 8,
        COLOR_LIGHT_YELLOW = 9,
        COLOR_DARK_YELLOW = 10,
        COLOR_BLUE = 11,
        COLOR_PURPLE = 12,
        COLOR_DARK_GRASS = 13,
        COLOR_LIGHT_PURPLE = 14,
        COLOR_LITTLE_YELLOW = 15,
        COLOR_CITY_MONSTER_1 = 16,
        COLOR_BROWN = 17,
    };
    enum class FromConfig : int { RedPack = 0, UI = 1 };

    static constexpr const char* ArabicFontName = "arabicfont";

    std::string m_tag;
    ColorType m_colorType = ColorType::COLOR_WHITE;
    engine::SystemLanguage m_editor = engine::SystemLanguage::English;
    int m_arabicLineWrapping = 0;
    FromConfig m_fConfig = FromConfig::UI;
    engine::Ref<engine::Text> m_text;
    // The last argument given to ChangeTextByFormat (kept, not used for formatting).
    std::any param;

    // Empty until the first GetTextFont call on an Arabic device, which sets it to ArabicFontName.
    static inline std::optional<std::string> arabicFont;

    void ChangeTextByFormat(std::any obj);
    // The Arabic font on an Arabic device, else none (the text keeps its font).
    static std::optional<std::string> GetTextFont();
    void AdjustFont() {}
    engine::Color GetColor(ColorType type) const;
    // Takes channels from 0 to 255 and returns them as fractions with full alpha: 114, 222, 50
    // becomes about 0.45, 0.87, 0.20. The parameters are floats, so the division keeps its
    // fraction.
    static engine::Color GetColor(float r, float g, float b) { return engine::Color(r / 255, g / 255, b / 255, 1); }

    template <class F>
    static void DescribeFields(F& f) {
        // m_text and param are left out because they are filled at run time.
        f.Field("m_tag", &i18n::m_tag);
        f.Field("m_colorType", &i18n::m_colorType);
        f.Field("m_editor", &i18n::m_editor);
        f.Field("m_arabicLineWrapping", &i18n::m_arabicLineWrapping);
        f.Field("m_fConfig", &i18n::m_fConfig);
    }

protected:
    void Awake() override;

private:
    static const std::map<ColorType, engine::Color>& GetColorDic();
};
