#pragma once
// A label: text laid out in its rect with a font size, style, alignment and line spacing;
// rich-text colour tags (see RichText.h) when supportRichText is on. With best fit the font
// size shrinks (between the min and max sizes) until the text fits the rect.
#include <string>

#include "engine/FieldKind.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    Text();
    Text(const Text&) = default;
    VEX_COMPONENT_CLONE(Text)

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    // Width of the text on one line per paragraph; height when wrapped in the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The laid-out runs in the rect (top-left origin, y down), with the best-fit size applied.
    TextLayoutResult Layout() const;
    // The font size used when drawn (the best-fit result, or fontSize).
    int EffectiveFontSize() const;

    template <class F>
    static void DescribeFields(F& f) {
        Graphic::DescribeFields(f);
        f.Field("text", &Text::text);
        f.Field("font", &Text::font);
        f.Field("fontSize", &Text::fontSize);
        f.Field("fontStyle", &Text::fontStyle);
        f.Field("lineSpacing", &Text::lineSpacing);
        f.Field("alignment", &Text::alignment);
        f.Field("supportRichText", &Text::supportRichText);
        f.Field("horizontalOverflow", &Text::horizontalOverflow);
        f.Field("verticalOverflow", &Text::verticalOverflow);
        f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
        f.Field("resizeTextMinSize", &Text::resizeTextMinSize);
        f.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    }

private:
    TextSettings Settings(float width, float height, int size) const;
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<Text>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Ref<Text>>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
