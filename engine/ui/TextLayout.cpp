/*
 * Breaks text into styled runs with positions inside a box. The text is split into rich runs, the
 * runs into words, blanks and breaks, and these are placed on lines as measured pieces; line
 * heights, truncation and alignment then fix the coordinates, and neighbouring pieces of one style
 * merge into one run. The preferred sizes come from the same layout with limits lifted. A separate
 * pass moves finished runs to suit the widths they have at the drawn scale.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

enum class TokenKind { Word, Space, Break };

// A piece of text in a single style. `joinable` marks a word that the next run may continue;
// blanks, breaks and characters that break anywhere leave it false.
struct Token {
    TokenKind kind;
    std::string text;
    int style;            // index into the run list
    bool joined = false;  // goes on the word before it: a style change inside a word
    bool joinable = false;
};

// Length in bytes of the UTF-8 sequence that starts with `c`.
size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// Scripts written without blanks break between any two characters.
bool BreaksAnywhere(std::string_view ch) {
    if (ch.size() < 3) return false;
    unsigned char c0 = static_cast<unsigned char>(ch[0]);
    unsigned cp = ch.size() == 3 ? ((c0 & 0x0F) << 12) | ((ch[1] & 0x3F) << 6) | (ch[2] & 0x3F) : 0x20000;
    return cp >= 0x2E80;
}

std::vector<Token> Tokenize(const std::vector<RichRun>& runs) {
    std::vector<Token> tokens;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        std::string word;
        bool wordStartsRun = false;
        auto flush = [&] {
            if (!word.empty()) {
                // With "ab" in one run and "cd" in the next, "cd" is joined to "ab". A blank or
                // break between them, or one at the start of the second run, prevents it.
                bool joined = wordStartsRun && !tokens.empty() && tokens.back().joinable;
                tokens.push_back({TokenKind::Word, word, static_cast<int>(r), joined, true});
            }
            word.clear();
        };
        for (size_t i = 0; i < s.size();) {
            size_t n = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
            std::string_view ch(s.data() + i, n);
            if (ch == "\n") {
                flush();
                tokens.push_back({TokenKind::Break, "", static_cast<int>(r)});
            } else if (ch == "\r") {
                // dropped: "\r\n" breaks once
            } else if (ch == " " || ch == "\t") {
                flush();
                tokens.push_back({TokenKind::Space, " ", static_cast<int>(r)});
            } else if (BreaksAnywhere(ch)) {
                flush();
                tokens.push_back({TokenKind::Word, std::string(ch), static_cast<int>(r)});
            } else {
                if (word.empty()) wordStartsRun = i == 0;
                word.append(ch);
            }
            i += n;
        }
        flush();
    }
    return tokens;
}

struct Piece {
    std::string text;
    int style;
    float width;
    bool space;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;  // without trailing blanks
    float height = 0;
};

}  // namespace

TextLayoutResult TextLayout::Layout(const std::string& text, const TextSettings& st) {
    TextLayoutResult result;
    std::vector<RichRun> runs;
    if (st.richText) runs = RichText::Parse(text);
    else runs.push_back(RichRun{text, std::nullopt, false, false, std::nullopt});

    // A run's own size wins over the label's, while bold and italic add up: either source turns
    // them on.
    auto sizeOf = [&](int style) { return runs[style].size.value_or(st.fontSize); };
    auto measure = [&](const std::string& s, int style) {
        return Fonts::Measure(s, sizeOf(style), runs[style].bold || st.bold, st.font, runs[style].italic || st.italic);
    };
    auto lineHeightOf = [&](float size) { return Fonts::LineHeight(size, st.font) * st.lineSpacing; };

    std::vector<Line> lines(1);
    // Blanks count only once a word follows them, so trailing ones do not shift centred or
    // right-aligned lines.
    auto trimmedWidth = [](const Line& line) {
        float w = 0, pending = 0;
        for (const Piece& p : line.pieces) {
            if (p.space) {
                pending += p.width;
            } else {
                w += pending + p.width;
                pending = 0;
            }
        }
        return w;
    };
    auto lineWidth = [](const Line& line) {
        float w = 0;
        for (const Piece& p : line.pieces) w += p.width;
        return w;
    };
    auto hasWord = [](const Line& line) {
        return std::any_of(line.pieces.begin(), line.pieces.end(), [](const Piece& p) { return !p.space; });
    };
    bool wrapped = false;  // the current line began by a wrap: leading blanks are dropped

    const std::vector<Token> tokens = Tokenize(runs);
    bool wholeWord = false;  // the word being placed fits a line and is kept in one piece
    for (size_t ti = 0; ti < tokens.size(); ++ti) {
        const Token& t = tokens[ti];
        Line& line = lines.back();
        if (t.kind == TokenKind::Break) {
            lines.emplace_back();
            wrapped = false;
            continue;
        }
        if (t.kind == TokenKind::Space) {
            // Blanks at the start of a wrapped line vanish, but after an explicit break they stay
            // as indentation.
            if (wrapped && !hasWord(line)) continue;
            line.pieces.push_back({" ", t.style, measure(" ", t.style), true});
            continue;
        }
        float w = measure(t.text, t.style);
        // A word split by style changes wraps as a whole.
        float whole = w;
        if (!t.joined) {
            for (size_t tj = ti + 1; tj < tokens.size() && tokens[tj].joined; ++tj)
                whole += measure(tokens[tj].text, tokens[tj].style);
            // When the whole word fits a line, its first part makes room for all of it and the
            // later parts follow unchecked. In a box of 100 with 60 used, parts of 30 and 20 both
            // go to the next line, although the first alone would fit.
            wholeWord = !(st.wrap && st.width > 0) || whole <= st.width + 0.01f;
        } else if (wholeWord) {
            line.pieces.push_back({t.text, t.style, w, false});
            continue;
        }
        if (st.wrap && st.width > 0 && hasWord(line) && lineWidth(line) + whole > st.width + 0.01f) {
            while (!line.pieces.empty() && line.pieces.back().space) line.pieces.pop_back();
            lines.emplace_back();
            wrapped = true;
        }
        // Taken afresh because adding a line may have moved the vector's elements, leaving `line`
        // dangling.
        Line* cur = &lines.back();
        if (st.wrap && st.width > 0 && w > st.width + 0.01f) {
            // A word wider than the box breaks between characters.
            std::string part;
            for (size_t i = 0; i < t.text.size();) {
                size_t n = std::min(SequenceLength(static_cast<unsigned char>(t.text[i])), t.text.size() - i);
                std::string next = part + t.text.substr(i, n);
                // A line takes at least one character before it breaks, so a box narrower than a
                // character still gets through the word.
                if (!part.empty() && lineWidth(*cur) + measure(next, t.style) > st.width + 0.01f) {
                    cur->pieces.push_back({part, t.style, measure(part, t.style), false});
                    lines.emplace_back();
                    cur = &lines.back();
                    wrapped = true;
                    part = t.text.substr(i, n);
                } else {
                    part = next;
                }
                i += n;
            }
            if (!part.empty()) cur->pieces.push_back({part, t.style, measure(part, t.style), false});
            continue;
        }
        cur->pieces.push_back({t.text, t.style, w, false});
    }

    // Line heights and the block's size.
    float total = 0;
    for (Line& line : lines) {
        float size = st.fontSize;
        bool any = false;
        for (const Piece& p : line.pieces) {
            // The first piece replaces the default size, so a line of only small text is lower
            // than the label's font size. An empty line keeps the default.
            size = any ? std::max(size, sizeOf(p.style)) : sizeOf(p.style);
            any = true;
        }
        line.height = lineHeightOf(size);
        line.width = trimmedWidth(line);
        total += line.height;
    }
    // The list starts with one line, which would otherwise give empty text a height.
    if (text.empty()) {
        lines.clear();
        total = 0;
    }

    int a = static_cast<int>(st.alignment);
    // The alignment is read as a 3 by 3 grid: value 5 gives factors 1 and 0.5, putting all spare
    // width on the left and half the spare height above.
    float hFactor = (a % 3) * 0.5f;
    float vFactor = (a / 3) * 0.5f;

    // Lines that do not fit are dropped when the box truncates.
    size_t shown = lines.size();
    if (st.truncate) {
        float used = 0;
        shown = 0;
        for (const Line& line : lines) {
            // Stops at the first line that does not fit, even if that is the very first. Three
            // lines of 20 in a box of 50 leave two shown and a total of 40.
            if (used + line.height > st.height + 0.01f) break;
            used += line.height;
            ++shown;
        }
        total = used;
    }

    // Negative when the text is taller than the box: 50 in 30 with a factor of 0.5 starts at -10
    // and overflows equally at both ends.
    float y = (st.height - total) * vFactor;
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        float x = (st.width - line.width) * hFactor;
        result.width = std::max(result.width, line.width);
        // Adjacent pieces of one style are drawn as one run.
        LaidRun* open = nullptr;
        int openStyle = -1;
        float cursor = x;
        for (const Piece& p : line.pieces) {
            if (open && openStyle == p.style) {
                open->text += p.text;
                open->width += p.width;
            } else {
                const RichRun& run = runs[p.style];
                LaidRun r;
                r.text = p.text;
                r.x = cursor;
                r.y = y;
                r.width = p.width;
                r.fontSize = sizeOf(p.style);
                // The run's own height leaves out lineSpacing, which only affects the distance
                // between lines.
                r.height = Fonts::LineHeight(r.fontSize, st.font);
                r.bold = run.bold || st.bold;
                r.italic = run.italic || st.italic;
                r.font = st.font;
                // A tag's colour keeps the label's fading: alpha 0.5 in both gives 0.25.
                r.color = run.color ? Color(run.color->r, run.color->g, run.color->b, run.color->a * st.color.a) : st.color;
                result.runs.push_back(r);
                // Must be set after every push_back, which may move the runs. It starts null on
                // each line, so runs never merge across lines.
                open = &result.runs.back();
                openStyle = p.style;
            }
            cursor += p.width;
        }
        y += line.height;
    }
    // Blank-only runs draw nothing.
    result.runs.erase(std::remove_if(result.runs.begin(), result.runs.end(),
                                     [](const LaidRun& r) {
                                         return r.text.find_first_not_of(' ') == std::string::npos;
                                     }),
                      result.runs.end());
    result.lineCount = static_cast<int>(shown);
    result.height = total;
    return result;
}

// Truncation has to be off, as callers may pass a height of 0, which would drop every line.
float TextLayout::PreferredWidth(const std::string& text, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    return Layout(text, s).width;
}

// Wrapping stays as set, but a width of 0 disables it in Layout.
float TextLayout::PreferredHeight(const std::string& text, const TextSettings& settings) {
    TextSettings s = settings;
    s.truncate = false;
    return Layout(text, s).height;
}

// Replaces the laid-out widths with those measured at the drawn size, so that runs sharing a line
// still meet. A line with a single run is left as it is.
void TextLayout::PlaceRunsForScale(TextLayoutResult& layout, float scale, TextAnchor alignment) {
    if (scale <= 0) return;
    const float hFactor = (static_cast<int>(alignment) % 3) * 0.5f;
    std::vector<LaidRun>& runs = layout.runs;
    std::vector<float> xs;
    for (size_t i = 0; i < runs.size();) {
        size_t end = i + 1;
        while (end < runs.size() && runs[end].y == runs[i].y) ++end;
        if (end - i > 1) {
            const float start = runs[i].x;
            const float laidWidth = runs[end - 1].x + runs[end - 1].width - start;
            float x = start, laidEnd = start;
            xs.clear();
            for (size_t k = i; k < end; ++k) {
                // A blank between two runs (no run of its own) keeps its laid-out room.
                x += runs[k].x - laidEnd;
                xs.push_back(x);
                // Read before r.width is overwritten, since the next gap is measured between
                // laid-out positions.
                laidEnd = runs[k].x + runs[k].width;
                LaidRun& r = runs[k];
                r.width = Fonts::DrawnWidth(r.text, r.fontSize * scale, r.bold, r.font, r.italic) / scale;
                x += r.width;
            }
            // Spreads the difference by alignment. Runs at 0 and 55, laid 50 and 45 wide but drawn
            // 48 and 44, go to 0 and 53 and end at 97; centred, both then move by 1.5.
            const float shift = (laidWidth - (x - start)) * hFactor;
            for (size_t k = i; k < end; ++k) runs[k].x = xs[k - i] + shift;
        }
        i = end;
    }
}

}  // namespace engine
