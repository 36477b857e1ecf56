#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/platform/Files.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Texture.h"
#include "tools/level-report/LevelReport.h"

namespace levelreport {
namespace {

using engine::Bitmap;
using engine::DrawColor;

constexpr DrawColor kBackground{255, 255, 255, 255};
constexpr DrawColor kInk{40, 40, 48, 255};
constexpr DrawColor kGrid{226, 228, 234, 255};
constexpr DrawColor kEpisodeLine{200, 204, 214, 255};
constexpr DrawColor kWinColour{33, 102, 192, 255};
constexpr DrawColor kMovesColour{226, 112, 20, 255};
constexpr DrawColor kHardColour{196, 30, 58, 255};
constexpr DrawColor kQuickColour{128, 40, 170, 255};

// A line of the given thickness, stamped as small squares along its length.
void Line(Bitmap& b, float x0, float y0, float x1, float y1, float width, DrawColor c) {
    const float dx = x1 - x0, dy = y1 - y0;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        b.StampRect(x0 + dx * t - width / 2, y0 + dy * t - width / 2, width, width, c);
    }
}

enum class Align { Left, Centre, Right };

// Text through the engine's body face, blended in `c`; `y` is the top of the line. Without a
// readable face the plot keeps its lines and loses only its labels.
void Text(Bitmap& b, const std::string& text, float x, float y, int size, DrawColor c, Align align = Align::Left,
          bool bold = false) {
    TTF_Font* font = engine::Fonts::Face(size, bold);
    if (!font || text.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return;
    int left = static_cast<int>(std::lround(x));
    if (align == Align::Centre) left -= s->w / 2;
    if (align == Align::Right) left -= s->w;
    const int top = static_cast<int>(std::lround(y));
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            const uint8_t alpha = p[col * 4 + 3];
            if (alpha == 0) continue;
            b.StampRect(static_cast<float>(left + col), static_cast<float>(top + row), 1, 1,
                        DrawColor{c.r, c.g, c.b, static_cast<uint8_t>(alpha * c.a / 255)});
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// A step between gridlines that gives about `target` of them up to `top`.
int NiceStep(double top, int target) {
    const double raw = top / std::max(1, target);
    for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500})
        if (step >= raw) return step;
    return 1000;
}

}  // namespace

Bitmap DrawPlot(const std::vector<LevelSummary>& levels) {
    constexpr int kWidth = 1600, kHeight = 640;
    constexpr float left = 90, right = kWidth - 90, top = 90, bottom = kHeight - 90;
    Bitmap b(kWidth, kHeight);
    b.Fill(kBackground);

    const int firstLevel = levels.empty() ? 1 : levels.front().level;
    const int lastLevel = levels.empty() ? 1 : levels.back().level;
    const int span = std::max(1, lastLevel - firstLevel + 1);
    double maxMoves = 1;
    for (const LevelSummary& s : levels) maxMoves = std::max(maxMoves, s.movesLeft);
    const int movesStep = NiceStep(maxMoves, 5);
    const double movesTop = std::ceil(maxMoves / movesStep) * movesStep;

    // Each level owns a slot of the x axis; its points sit in the slot's middle.
    auto xOf = [&](int level) { return left + (right - left) * ((level - firstLevel) + 0.5f) / span; };
    auto yOfRate = [&](double rate) { return static_cast<float>(bottom - (bottom - top) * rate); };
    auto yOfMoves = [&](double moves) { return static_cast<float>(bottom - (bottom - top) * moves / movesTop); };

    Text(b, "Bot win rate and moves left per level", kWidth / 2.0f, 18, 24, kInk, Align::Centre, true);

    // Horizontal grid at every 10 % of the win rate.
    for (int pct = 0; pct <= 100; pct += 10) {
        const float y = yOfRate(pct / 100.0);
        Line(b, left, y, right, y, 1, kGrid);
        Text(b, std::to_string(pct) + "%", left - 10, y - 9, 15, kWinColour, Align::Right);
    }
    for (double m = 0; m <= movesTop + 0.001; m += movesStep)
        Text(b, std::to_string(static_cast<int>(m)), right + 10, yOfMoves(m) - 9, 15, kMovesColour);

    // Episode boundaries with their numbers; labels thin out so that they never overlap. A
    // short run also gets its level numbers.
    const bool levelTicks = span <= 60;
    const int episodes = EpisodeOf(lastLevel) - EpisodeOf(firstLevel) + 1;
    const int labelEvery = episodes <= 20 ? 1 : episodes <= 40 ? 5 : 10;
    if (levelTicks) {
        const int every = span <= 30 ? 1 : 5;
        for (int level = firstLevel; level <= lastLevel; ++level) {
            const float x = xOf(level);
            Line(b, x, bottom, x, bottom + 5, 1, kInk);
            if (level % every == 0 || every == 1) Text(b, std::to_string(level), x, bottom + 8, 13, kInk, Align::Centre);
        }
    }
    for (int e = EpisodeOf(firstLevel); e <= EpisodeOf(lastLevel); ++e) {
        const int first = (e - 1) * kLevelsPerEpisode + 1;
        const float x = first < firstLevel ? left : left + (right - left) * (first - firstLevel) / span;
        Line(b, x, top, x, bottom, 1, kEpisodeLine);
        Line(b, x, bottom, x, bottom + (levelTicks ? 28 : 8), 2, kInk);
        if (e == EpisodeOf(firstLevel) || e % labelEvery == 0) {
            if (levelTicks)
                Text(b, "episode " + std::to_string(e), x + 6, bottom + 28, 15, kInk);
            else
                Text(b, std::to_string(e), x, bottom + 12, 15, kInk, Align::Centre);
        }
    }
    const std::string axis = levelTicks ? "level"
                                        : "episode (" + std::to_string(kLevelsPerEpisode) + " levels each), levels " +
                                              std::to_string(firstLevel) + "-" + std::to_string(lastLevel);
    Text(b, axis, (left + right) / 2, bottom + 52, 17, kInk, Align::Centre);
    Text(b, "win rate", 12, top - 34, 16, kWinColour, Align::Left, true);
    Text(b, "moves left", kWidth - 12, top - 34, 16, kMovesColour, Align::Right, true);

    // Axes.
    Line(b, left, top, left, bottom, 2, kInk);
    Line(b, right, top, right, bottom, 2, kInk);
    Line(b, left, bottom, right, bottom, 2, kInk);

    // The two series. A short run joins its levels' points by lines; a long one shows each
    // level as a light dot and joins the episodes' means, which the eye can follow. Red rings
    // mark the hard levels; a level never won has no moves left to show.
    const bool longRun = span > 120;
    const float dot = longRun ? 2.0f : std::clamp((right - left) / span * 0.6f, 2.5f, 7.0f);
    auto tint = [](DrawColor c) { return DrawColor{c.r, c.g, c.b, 110}; };
    if (!longRun) {
        for (size_t i = 1; i < levels.size(); ++i) {
            const LevelSummary& p = levels[i - 1];
            const LevelSummary& s = levels[i];
            if (p.level != s.level - 1) continue;
            if (p.wins > 0 && s.wins > 0)
                Line(b, xOf(p.level), yOfMoves(p.movesLeft), xOf(s.level), yOfMoves(s.movesLeft), 1.5f, kMovesColour);
            Line(b, xOf(p.level), yOfRate(p.WinRate()), xOf(s.level), yOfRate(s.WinRate()), 2, kWinColour);
        }
    }
    for (const LevelSummary& s : levels) {
        const float x = xOf(s.level);
        if (s.wins > 0)
            b.StampEllipse(x, yOfMoves(s.movesLeft), dot * 0.8f, dot * 0.8f, longRun ? tint(kMovesColour) : kMovesColour);
        // A level won in fewer than five moves: a violet tick down from the plot's top edge.
        if (TooQuick(s)) Line(b, x, top, x, top + 14, 2.5f, kQuickColour);
        if (s.info.hard) b.StampEllipse(x, yOfRate(s.WinRate()), dot + 3, dot + 3, kHardColour);
        b.StampEllipse(x, yOfRate(s.WinRate()), dot, dot, longRun && !s.info.hard ? tint(kWinColour) : kWinColour);
    }
    if (longRun) {
        // Per episode: wins over plays, and the mean moves left of its won levels.
        struct Mean {
            int plays = 0, wins = 0, wonLevels = 0;
            double moves = 0;
        };
        std::map<int, Mean> means;
        for (const LevelSummary& s : levels) {
            Mean& m = means[EpisodeOf(s.level)];
            m.plays += s.plays;
            m.wins += s.wins;
            if (s.wins > 0) ++m.wonLevels, m.moves += s.movesLeft;
        }
        auto xOfEpisode = [&](int e) { return xOf((e - 1) * kLevelsPerEpisode + 1 + kLevelsPerEpisode / 2); };
        const Mean* prev = nullptr;
        int prevEpisode = 0;
        for (const auto& [e, m] : means) {
            const float x = xOfEpisode(e), y = yOfRate(m.plays ? static_cast<double>(m.wins) / m.plays : 0);
            const float ym = yOfMoves(m.wonLevels ? m.moves / m.wonLevels : 0);
            if (prev && prevEpisode == e - 1) {
                const float px = xOfEpisode(prevEpisode);
                Line(b, px, yOfRate(prev->plays ? static_cast<double>(prev->wins) / prev->plays : 0), x, y, 3.5f,
                     kWinColour);
                Line(b, px, yOfMoves(prev->wonLevels ? prev->moves / prev->wonLevels : 0), x, ym, 3, kMovesColour);
            }
            b.StampEllipse(x, y, 5, 5, kWinColour);
            b.StampEllipse(x, ym, 4, 4, kMovesColour);
            prev = &m;
            prevEpisode = e;
        }
    }

    // Legend in one row between the title and the plot, so that it hides no point.
    const char* const entries[] = {
        longRun ? "win rate (left axis; dots: levels, line: episodes)" : "win rate (left axis)",
        "moves left of the wins (right axis)", "hard level", "won in fewer than 5 moves"};
    float rowWidth = 0;
    for (const char* e : entries) rowWidth += engine::Fonts::Measure(e, 16) + 62 + 24;
    float lx = (kWidth - rowWidth) / 2;
    const float ly = top - 28;
    for (int i = 0; i < 4; ++i) {
        if (i == 0) {
            Line(b, lx + 4, ly, lx + 40, ly, 3, kWinColour);
            b.StampEllipse(lx + 22, ly, 5, 5, kWinColour);
        } else if (i == 1) {
            Line(b, lx + 4, ly, lx + 40, ly, 2, kMovesColour);
            b.StampEllipse(lx + 22, ly, 4, 4, kMovesColour);
        } else if (i == 2) {
            b.StampEllipse(lx + 22, ly, 8, 8, kHardColour);
            b.StampEllipse(lx + 22, ly, 5, 5, kWinColour);
        } else {
            Line(b, lx + 22, ly - 8, lx + 22, ly + 6, 2.5f, kQuickColour);
        }
        Text(b, entries[i], lx + 52, ly - 10, 16, kInk);
        lx += engine::Fonts::Measure(entries[i], 16) + 62 + 24;
    }
    return b;
}

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!engine::EncodeBitmapPng(bitmap, bytes)) {
        error = "the plot cannot be encoded as PNG";
        return false;
    }
    if (!engine::Files::WriteBytes(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace levelreport
