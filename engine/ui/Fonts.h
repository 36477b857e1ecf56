#pragma once
// The one text face of the engine (DejaVu Sans, regular and bold), opened through SDL_ttf on
// first use. Measurement works without a window; when the face file cannot be opened, widths
// are estimated from the character count so that layout still behaves.
#include <string>
#include <string_view>

struct _TTF_Font;

namespace engine {

class Fonts {
public:
    // Folder-independent default: the system's DejaVu Sans.
    static void SetFontPath(const std::string& regular, const std::string& bold);

    // Width in pixels of one line of UTF-8 text at the pixel size.
    static float Measure(std::string_view text, float pixelSize, bool bold = false);
    // Distance between two baselines at the pixel size (line spacing 1).
    static float LineHeight(float pixelSize);

    // The opened face at a whole pixel size, or null when no face file is readable.
    static _TTF_Font* Face(int pixelSize, bool bold);
    static bool Available();

    // Closes every opened face (the window front end calls it before TTF_Quit).
    static void CloseAll();
};

}  // namespace engine
