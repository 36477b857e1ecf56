/*
 * Turns marked-up text into styled runs in one pass from left to right. Parse carries the current
 * style and a stack of open tags, each saved with the style in force before it, so a closing tag
 * restores a style instead of working out what to undo. Text joins the last run while the style is
 * unchanged and starts a new run when it differs. Strip goes through the same pass, so both agree
 * on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};

constexpr NamedColor kNames[] = {
    {"aqua", 0x00FFFF},  {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},  {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},  {"navy", 0x000080},    {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},   {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},  {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

// Returns -1 for a character that is not a hex digit; ParseColor rules that out for the whole
// value before it does sums with the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes off one pair of like quotes. A lone or mismatched quote stays in the value, which then
// fails to parse as a colour or a size.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Style {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    std::optional<float> size;
};

bool SameStyle(const RichRun& run, const Style& s) {
    // Presence is compared first, so *run.color is read only when both colours are set.
    return run.color.has_value() == s.color.has_value() && (!s.color || *run.color == *s.color) &&
           run.bold == s.bold && run.italic == s.italic && run.size == s.size;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    std::string_view hex = value.front() == '#' ? value.substr(1) : value;
    bool allHex = !hex.empty();
    for (char c : hex) allHex = allHex && HexDigit(c) >= 0;
    // Two digits per channel: FF8000 gives 1, 128/255 and 0, with alpha 1 unless a fourth pair
    // follows. Other lengths, such as five digits, fall through to the names and fail there.
    if (allHex && (hex.size() == 6 || hex.size() == 8)) {
        auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        return Color(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f);
    }
    if (allHex && (hex.size() == 3 || hex.size() == 4)) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
        auto nib = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
        return Color(nib(0), nib(1), nib(2), hex.size() == 4 ? nib(3) : 1.0f);
    }
    // Looks up the value with any # still on it, so "#red" is no colour.
    std::string name = Lower(value);
    for (const auto& n : kNames) {
        if (name == n.name)
            return Color(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1.0f);
    }
    return std::nullopt;
}

std::vector<RichRun> RichText::Parse(std::string_view text) {
    std::vector<RichRun> runs;
    std::vector<std::pair<std::string, Style>> stack;  // open tags with the style before them
    Style style;

    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty() && SameStyle(runs.back(), style)) {
            runs.back().text.append(piece);
            return;
        }
        runs.push_back(RichRun{std::string(piece), style.color, style.bold, style.italic, style.size});
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            size_t next = text.find('<', i);
            if (next == std::string_view::npos) next = text.size();
            append(text.substr(i, next - i));
            i = next;
            continue;
        }
        size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (!tag.empty() && tag.front() == '/') {
            std::string name = Lower(tag.substr(1));
            // Only the innermost open tag can be closed: in "<b><i>x</b>" the last tag does not
            // match i, so it stays as text and both styles run on.
            if (!stack.empty() && stack.back().first == name) {
                style = stack.back().second;
                stack.pop_back();
                handled = true;
            }
        } else {
            size_t eq = tag.find('=');
            std::string name = Lower(tag.substr(0, eq));
            std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
            // Saved before the tag changes anything, because this is what its closing tag brings
            // back. In a blue colour tag nested in a red one, the closing tag returns to red.
            Style before = style;
            if (name == "color" && eq != std::string_view::npos) {
                if (auto c = ParseColor(value)) {
                    style.color = c;
                    handled = true;
                }
            } else if (name == "b" && eq == std::string_view::npos) {
                style.bold = true;
                handled = true;
            } else if (name == "i" && eq == std::string_view::npos) {
                style.italic = true;
                handled = true;
            } else if (name == "size" && eq != std::string_view::npos) {
                std::string v(Unquote(value));
                char* end = nullptr;
                float n = std::strtof(v.c_str(), &end);
                // The number must fill the whole value: "20px" stops at the p and is refused. The
                // last two tests turn away zero, negative sizes and the "inf" and "nan" that
                // strtof accepts.
                if (!v.empty() && end && *end == '\0' && n > 0 && std::isfinite(n)) {
                    style.size = n;
                    handled = true;
                }
            }
            if (handled) stack.emplace_back(name, before);
        }
        if (!handled) {
            // Only the bracket is text: a real tag may start right after it ("HP<50% <b>").
            append(text.substr(i, 1));
            ++i;
            continue;
        }
        i = close + 1;
    }
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const RichRun& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace engine
