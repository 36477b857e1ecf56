#pragma once
// The text faces of the engine, opened through SDL_ttf on first use:
// - the body face, DejaVu Sans (regular and bold), for every text that names no other;
// - the display face, Comfortaa (regular and bold): rounded, for titles and numbers. A Text
//   chooses it by its font name ("Comfortaa", or "Display");
// - the CJK face, WenQuanYi Zen Hei ("CJK"): the Chinese red-packet mode's texts, Latin
//   letters and digits included.
// Face files are looked for at their Debian paths, then under the usual font folders. An
// unknown family name draws in the body face. Italic is the slanted form SDL_ttf makes.
// Measurement works without a window; when no face file can be opened, widths are estimated
// from the character count so that layout still behaves.
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

struct FontFamily {
    std::string regular;  // file paths
    std::string bold;
};

class Fonts {
public:
    // The body face's files (regular, bold).
    static void SetFontPath(const std::string& regular, const std::string& bold);
    // Adds or replaces a family under a name (names are matched without regard to case).
    static void SetFamily(const std::string& name, const FontFamily& files);
    // The files a family name draws with (the body face for an unknown or empty name).
    static FontFamily Resolve(std::string_view family);

    // Width in pixels of one line of UTF-8 text at the pixel size.
    static float Measure(std::string_view text, float pixelSize, bool bold = false, std::string_view family = {},
                         bool italic = false);
    // How a run's picture, rendered with the whole-pixel face nearest the pixel size, is
    // stretched to that size: not at all when the two are within 5%, so that text is drawn
    // pixel for pixel.
    static float DrawStretch(float pixelSize);
    // Width in pixels of one line of UTF-8 text as drawn at the pixel size: the whole-pixel
    // face's width, stretched as DrawStretch says.
    static float DrawnWidth(std::string_view text, float pixelSize, bool bold = false, std::string_view family = {},
                            bool italic = false);
    // Distance between two baselines at the pixel size (line spacing 1).
    static float LineHeight(float pixelSize, std::string_view family = {});

    // The opened face at a whole pixel size, or null when no face file is readable.
    static _TTF_Font* Face(int pixelSize, bool bold, std::string_view family = {});
    static bool Available();

    // Code points of the UTF-8 text that the family's face has no glyph for (line breaks and
    // tabs are not asked for), in text order without repeats. When the face cannot be opened
    // at all, every code point is reported.
    static std::vector<char32_t> MissingGlyphs(std::string_view text, std::string_view family = {},
                                               bool bold = false);

    // A face file by name: the known path when it exists, else the first match under the
    // system and user font folders; empty when there is none.
    static std::string FindFontFile(const std::string& knownPath);

    // Closes every opened face (the window front end calls it before TTF_Quit).
    static void CloseAll();
};

}  // namespace engine
