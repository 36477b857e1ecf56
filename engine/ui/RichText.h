#pragma once
// Rich-text markup of the Text widget: <color=...>...</color>, <b>, <i> and <size=N>.
// A colour is "#RRGGBB", "#RRGGBBAA", "#RGB", the same hex digits without "#" (the game's
// texts use both forms), or a colour name (red, green, blue, white, black, yellow, cyan,
// magenta, grey, gray, orange, purple, brown, lime, aqua, navy, teal, olive, silver, maroon,
// fuchsia, darkblue, lightblue); it may be quoted. A tag that does not parse, or a closing
// tag without its opening one, stays in the text as written. Unclosed tags run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct RichRun {
    std::string text;
    std::optional<Color> color;  // none: the widget's own colour
    bool bold = false;
    bool italic = false;
    std::optional<float> size;   // none: the widget's font size
};

class RichText {
public:
    // Splits marked-up text into runs of one style; adjacent runs differ in style.
    static std::vector<RichRun> Parse(std::string_view text);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    // A colour value as a tag holds it; nullopt when it is not one.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
