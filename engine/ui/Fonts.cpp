#include "engine/ui/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

struct FontState {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool initTried = false;
    bool missingLogged = false;
    std::map<std::pair<int, bool>, TTF_Font*> faces;
};

FontState& State() {
    static FontState state;
    return state;
}

bool EnsureInit() {
    auto& s = State();
    static bool closeAtExit = false;
    if (!closeAtExit) {
        closeAtExit = true;
        std::atexit([] { Fonts::CloseAll(); });  // the faces live for the whole run
    }
    // The front end may shut the text engine down at the end of a run: open it again then.
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        if (!s.initTried) Log::Error(std::string("Fonts: text engine unavailable: ") + TTF_GetError());
        s.initTried = true;
        return false;
    }
    s.initTried = true;
    s.faces.clear();
    return true;
}

int ClampSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
}

// Code points in a UTF-8 text (the estimate counts characters, not bytes).
int CountCodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void Fonts::SetFontPath(const std::string& regular, const std::string& bold) {
    CloseAll();
    State().regular = regular;
    State().bold = bold;
    State().missingLogged = false;
}

_TTF_Font* Fonts::Face(int pixelSize, bool bold) {
    if (!EnsureInit()) return nullptr;
    auto& s = State();
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = s.faces.find(key);
    if (it != s.faces.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? s.bold : s.regular).c_str(), pixelSize);
    if (!font && bold) font = TTF_OpenFont(s.regular.c_str(), pixelSize);
    if (!font && !s.missingLogged) {
        s.missingLogged = true;
        Log::Error("Fonts: cannot open " + s.regular + ": " + TTF_GetError());
    }
    s.faces[key] = font;
    return font;
}

bool Fonts::Available() { return Face(16, false) != nullptr; }

float Fonts::Measure(std::string_view text, float pixelSize, bool bold) {
    if (text.empty() || pixelSize <= 0) return 0;
    int size = ClampSize(pixelSize);
    if (TTF_Font* font = Face(size, bold)) {
        std::string copy(text);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) == 0) return w * (pixelSize / size);
    }
    return CountCodePoints(text) * pixelSize * (bold ? 0.6f : 0.55f);
}

float Fonts::LineHeight(float pixelSize) {
    if (pixelSize <= 0) return 0;
    int size = ClampSize(pixelSize);
    if (TTF_Font* font = Face(size, false)) return TTF_FontLineSkip(font) * (pixelSize / size);
    return pixelSize * 1.17f;
}

void Fonts::CloseAll() {
    auto& s = State();
    for (auto& [key, font] : s.faces)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    s.faces.clear();
}

}  // namespace engine
