/*
 * Turns a label's fields into layout settings and leaves measuring and line breaking to
 * TextLayout. Drawing first settles the font size, by search when best fit is on, and then lays
 * the text out in the rect.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Text::Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

TextSettings Text::Settings(float width, float height, int size) const {
    TextSettings s;
    s.fontSize = static_cast<float>(std::max(1, size));
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.richText = supportRichText;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.width = width;
    s.height = height;
    s.color = color;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.font = font;
    return s;
}

int Text::EffectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    Rect r = rt->rect();
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // Truncation is off for the test, since a truncated layout reports only the lines that fit and
    // would pass at any size. The width matters only without wrapping.
    auto fits = [&](int size) {
        TextSettings s = Settings(r.width, r.height, size);
        s.truncate = false;
        TextLayoutResult l = TextLayout::Layout(text, s);
        return l.height <= r.height + 0.01f && (s.wrap || l.width <= r.width + 0.01f);
    };
    if (fits(hi)) return hi;
    if (!fits(lo)) return lo;
    // `lo` always fits and `hi` never does, which the two checks above establish. From 10 to 40
    // with 22 the largest fit, it tries 25, 17, 21, 23 and 22.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

TextLayoutResult Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    TextSettings s = Settings(r.width, r.height, EffectiveFontSize());
    return TextLayout::Layout(text, s);
}

float Text::preferredWidth() const {
    return TextLayout::PreferredWidth(text, Settings(0, 0, resizeTextForBestFit ? resizeTextMaxSize : fontSize));
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0;
    return TextLayout::PreferredHeight(text, Settings(w, 0, resizeTextForBestFit ? resizeTextMaxSize : fontSize));
}

}  // namespace engine
