#pragma once
// Lays text out in a box: rich-text runs, line breaks at "\n", word wrap at blanks (a word
// that changes style midway wraps as one word; a word wider than the box, and text without
// blanks such as Chinese, breaks between characters),
// line spacing and the nine alignments. Units are the widget's layout units; the box's
// origin is its top-left corner and y grows downwards.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Same values and order as the Text widget's alignment.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

struct TextSettings {
    float fontSize = 14;
    bool bold = false;         // the whole text in the bold face
    bool italic = false;       // the whole text slanted
    std::string font;          // family name (Fonts.h); empty: the body face
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;          // horizontal overflow: wrap (true) or overflow
    bool truncate = false;     // vertical overflow: drop lines below the box
    float width = 0;           // the box
    float height = 0;
    Color color = Color::white();
};

struct LaidRun {
    std::string text;
    float x = 0, y = 0;        // top-left of the run in the box
    float width = 0, height = 0;
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
    std::string font;
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidRun> runs;
    int lineCount = 0;
    float width = 0;    // widest line
    float height = 0;   // all lines
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::string& text, const TextSettings& settings);
    // Unwrapped width and, for that width, the height: what the text would like to have.
    static float PreferredWidth(const std::string& text, const TextSettings& settings);
    // Height when wrapped in settings.width (unwrapped when wrap is off).
    static float PreferredHeight(const std::string& text, const TextSettings& settings);
    // Runs laid out at the text's own size are drawn at that size times the screen's scale,
    // where a face's hinted widths are not in proportion to it. Each run after the first of its
    // line moves to where the run before it ends as drawn, and the line keeps its alignment,
    // so a colour change inside a line leaves neither a gap nor an overlap. Widths become the
    // drawn ones; lines of one run are left as laid out.
    static void PlaceRunsForScale(TextLayoutResult& layout, float scale, TextAnchor alignment);
};

}  // namespace engine
