/*
 * Finds font files, opens them through SDL_ttf and measures text with them. A request goes from a
 * family name through Resolve to a regular and a bold file, then through Face and OpenFile to a
 * face cached by file and size; Measure keeps a cache of widths on top. Both caches sit in one
 * static FontState and are emptied together, since width keys contain face addresses. Setting a
 * family or font path closes the open faces, so a pointer from Face must not be kept across such a
 * call. Without a usable face, sizes are estimated from the pixel size.
 */
#include "engine/ui/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A file that is not found leaves an empty path, which OpenFile turns into a null face so that
// Face moves on to its next choice.
FontFamily DefaultBody() {
    return {Fonts::FindFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
            Fonts::FindFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};
}

// The CJK face holds Latin letters and digits too, so a Chinese text draws whole in it; it has
// no bold cut.
FontFamily DefaultCjk() {
    const std::string file = Fonts::FindFontFile("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    return {file, file};
}

FontFamily DefaultDisplay() {
    return {Fonts::FindFontFile("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"),
            Fonts::FindFontFile("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")};
}

struct FontState {
    FontFamily body;
    std::map<std::string, FontFamily> families;  // lower-case name
    bool defaultsMade = false;
    bool initTried = false;
    std::set<std::string> missingLogged;
    std::map<std::tuple<std::string, int>, TTF_Font*> faces;  // file, size
    // Widths measured by a face, by face, slant and text: text is laid out every frame.
    // Emptied whenever the faces close.
    std::unordered_map<std::string, int> widths;
};

// The defaults are looked up on first use, before a setter can write, so SetFontPath and SetFamily
// replace them and are not overwritten later.
FontState& FontStore() {
    static FontState state;
    if (!state.defaultsMade) {
        state.defaultsMade = true;
        state.body = DefaultBody();
        FontFamily display = DefaultDisplay();
        state.families["comfortaa"] = display;
        state.families["display"] = display;
        state.families["dejavusans"] = state.body;
        state.families["cjk"] = DefaultCjk();
    }
    return state;
}

bool EnsureInit() {
    // Fetched before the atexit call below: exit handlers and static destructors run in reverse
    // order, so CloseAll still finds the state alive.
    auto& s = FontStore();
    static bool closeAtExit = false;
    if (!closeAtExit) {
        closeAtExit = true;
        std::atexit([] { Fonts::CloseAll(); });  // the faces live for the whole run
    }
    // The front end may shut the text engine down at the end of a run: open it again then.
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        // Text is measured again and again, so a failing start is logged on the first attempt and
        // stays quiet after that.
        if (!s.initTried) Log::Error(std::string("Fonts: text engine unavailable: ") + TTF_GetError());
        s.initTried = true;
        return false;
    }
    s.initTried = true;
    // Faces opened before a shutdown are stale, so they are forgotten rather than closed, and the
    // widths keyed by their addresses go with them.
    s.faces.clear();
    s.widths.clear();
    return true;
}

// Rounds to a whole size from 1 to 512: 12.5 gives 13, 0.3 gives 1 and 600 gives 512.
int ClampSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
}

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length; 0 marks a byte that cannot start a
        // sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte. For C3 A9, C3 & 1F is 3, and (3 << 6)
        // | 29 gives E9, the letter é.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence decoding resumes at the very next byte, so a valid character
        // behind a bad lead byte is not swallowed.
        i += ok ? len : 1;
    }
    return out;
}

// A failed open is cached as null too, so a missing file is not tried again until the caches are
// emptied. The log takes one line per file, whatever the sizes asked for.
TTF_Font* OpenFile(const std::string& file, int size) {
    auto& s = FontStore();
    auto key = std::make_tuple(file, size);
    auto it = s.faces.find(key);
    if (it != s.faces.end()) return it->second;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!font && s.missingLogged.insert(file).second)
        Log::Error("Fonts: cannot open \"" + file + "\": " + TTF_GetError());
    s.faces[key] = font;
    return font;
}

}  // namespace

// Returns the known path if it exists, else the first file of the same name under the font
// directories, system ones before the user's, else an empty string. The error_code overloads keep
// an unreadable directory from throwing; an error ends the search of that root and the next one is
// tried.
std::string Fonts::FindFontFile(const std::string& knownPath) {
    std::error_code ec;
    if (fs::is_regular_file(knownPath, ec)) return knownPath;
    std::string name = fs::path(knownPath).filename().string();
    std::vector<fs::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}

// Changes the fallback face and the "dejavusans" entry together, so that name keeps meaning the
// body font. Clearing missingLogged lets a bad new path be reported again.
void Fonts::SetFontPath(const std::string& regular, const std::string& bold) {
    CloseAll();
    auto& s = FontStore();
    s.body = FontFamily{regular, bold};
    s.families["dejavusans"] = s.body;
    s.missingLogged.clear();
}

// Names are stored in lower case because Resolve looks them up that way.
void Fonts::SetFamily(const std::string& name, const FontFamily& files) {
    CloseAll();
    FontStore().families[Lower(name)] = files;
    FontStore().missingLogged.clear();
}

FontFamily Fonts::Resolve(std::string_view family) {
    auto& s = FontStore();
    if (!family.empty()) {
        auto it = s.families.find(Lower(family));
        if (it != s.families.end()) return it->second;
    }
    return s.body;
}

// Tries the family's bold file, its regular file, then the body's bold and regular. A bold request
// may thus return a regular face, and null means that none of them opened. The pointer belongs to
// the cache, so callers must not close it.
_TTF_Font* Fonts::Face(int pixelSize, bool bold, std::string_view family) {
    if (!EnsureInit()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    FontFamily f = Resolve(family);
    TTF_Font* font = bold ? OpenFile(f.bold, pixelSize) : nullptr;
    if (!font) font = OpenFile(f.regular, pixelSize);
    if (!font) {
        // A family whose files are gone draws in the body face.
        const FontFamily& body = FontStore().body;
        if (bold && body.bold != f.bold) font = OpenFile(body.bold, pixelSize);
        if (!font && body.regular != f.regular) font = OpenFile(body.regular, pixelSize);
    }
    return font;
}

bool Fonts::Available() { return Face(16, false) != nullptr; }

float Fonts::Measure(std::string_view text, float pixelSize, bool bold, std::string_view family, bool italic) {
    if (text.empty() || pixelSize <= 0) return 0;
    int size = ClampSize(pixelSize);
    if (TTF_Font* font = Face(size, bold, family)) {
        auto& widths = FontStore().widths;
        // The address bytes have a fixed length and the slant takes one character, so two
        // different requests cannot form the same key.
        std::string key(reinterpret_cast<const char*>(&font), sizeof font);
        key += italic ? 'i' : 'r';
        key.append(text);
        // The cached width is for the whole size and is scaled to the requested one: 100 at size
        // 13 becomes about 103.1 for 13.4.
        if (auto it = widths.find(key); it != widths.end()) return it->second * (pixelSize / size);
        std::string copy(text);
        int w = 0, h = 0;
        // The face is shared by all its users, so the italic style is set for this one measurement
        // and the old style put back.
        int old = TTF_GetFontStyle(font);
        if (italic) TTF_SetFontStyle(font, old | TTF_STYLE_ITALIC);
        int rc = TTF_SizeUTF8(font, copy.c_str(), &w, &h);
        if (italic) TTF_SetFontStyle(font, old);
        if (rc == 0) {
            // Bounds the memory used by changing text: a full cache is dropped whole and fills
            // again.
            if (widths.size() >= 8192) widths.clear();
            widths.emplace(std::move(key), w);
            return w * (pixelSize / size);
        }
    }
    // Estimate for when no face is at hand or measuring failed: 10 characters at 20 pixels give
    // 110, or 120 in bold. It counts code points, not bytes.
    return static_cast<float>(CodePoints(text).size()) * pixelSize * (bold ? 0.6f : 0.55f);
}

// The factor between the whole size a face is opened at and the size asked for. Differences under
// 5% are ignored: 13.4 over 13 is 1.03 and gives 1, while 1.4 over 1 gives 1.4.
float Fonts::DrawStretch(float pixelSize) {
    if (pixelSize <= 0) return 1;
    float k = pixelSize / ClampSize(pixelSize);
    return std::fabs(k - 1) < 0.05f ? 1 : k;
}

// Measures at the rounded size and then applies DrawStretch, so for 13.4 it gives the plain width
// at 13, where Measure would scale it up.
float Fonts::DrawnWidth(std::string_view text, float pixelSize, bool bold, std::string_view family, bool italic) {
    if (text.empty() || pixelSize <= 0) return 0;
    return Measure(text, static_cast<float>(ClampSize(pixelSize)), bold, family, italic) * DrawStretch(pixelSize);
}

float Fonts::LineHeight(float pixelSize, std::string_view family) {
    if (pixelSize <= 0) return 0;
    int size = ClampSize(pixelSize);
    if (TTF_Font* font = Face(size, false, family)) return TTF_FontLineSkip(font) * (pixelSize / size);
    return pixelSize * 1.17f;
}

// Lists each missing character once, in order of first appearance. Broken UTF-8 counts as missing,
// and without a face everything but line breaks and tabs does.
std::vector<char32_t> Fonts::MissingGlyphs(std::string_view text, std::string_view family, bool bold) {
    std::vector<char32_t> out;
    std::set<char32_t> seen;
    TTF_Font* font = Face(32, bold, family);
    for (char32_t cp : CodePoints(text)) {
        if (cp == U'\n' || cp == U'\r' || cp == U'\t') continue;
        if (!seen.insert(cp).second) continue;
        bool has = font && cp != 0xFFFD && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
        if (!has) out.push_back(cp);
    }
    return out;
}

// Once the text engine has shut down the faces can no longer be closed, so their pointers are just
// dropped. The widths must go too, since a face opened later may get an old address and would
// match stale entries.
void Fonts::CloseAll() {
    auto& s = FontStore();
    for (auto& [key, font] : s.faces)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    s.faces.clear();
    s.widths.clear();
}

}  // namespace engine
