// A goal whose code names a colour or a level of a block shows that very piece: the icon of each
// such code, drawn as the HUD loads it, looks more like its own board piece than like any other
// piece of its family. Shared copies of one drawing fail here, as one of the pair matches the
// wrong piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/SpriteArt.h"
#include "screens/hud/CPanelGameUI.h"

namespace {

struct GoalPiece {
    const char* goalCode;
    const char* boardSprite;  // the piece as the board draws it
};

constexpr int kGoalIconSide = 48;

std::optional<engine::Bitmap> DrawGoalArt(const std::string& resourcePath) {
    auto sprite = engine::Resources::LoadSprite(resourcePath);
    if (!sprite) return std::nullopt;
    engine::Bitmap out;
    if (!engine::SpriteArt::Render(sprite->file, kGoalIconSide, kGoalIconSide, out)) return std::nullopt;
    return out;
}

// Circular mean hue (0..360) of the clearly coloured, opaque pixels; nullopt when there are none.
std::optional<double> GoalArtHue(const engine::Bitmap& b) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const auto c = b.At(x, y);
            if (c.a < 200) continue;
            const double r = c.r / 255.0, g = c.g / 255.0, bl = c.b / 255.0;
            const double mx = std::max({r, g, bl}), mn = std::min({r, g, bl});
            if (mx < 0.25 || (mx - mn) / mx < 0.35) continue;
            double h;
            if (mx == r) h = std::fmod((g - bl) / (mx - mn), 6.0);
            else if (mx == g) h = (bl - r) / (mx - mn) + 2;
            else h = (r - g) / (mx - mn) + 4;
            h *= 60 * M_PI / 180;
            sx += std::cos(h);
            sy += std::sin(h);
            ++n;
        }
    if (n == 0) return std::nullopt;
    double deg = std::atan2(sy, sx) * 180 / M_PI;
    return deg < 0 ? deg + 360 : deg;
}

double HueGap(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// The picture's solid part (soft shadows left out), cropped to its bounds and sampled onto a
// small grid over grey, so that an icon drawn smaller or off-centre still lines up with its piece.
std::vector<double> GoalArtShape(const engine::Bitmap& b) {
    constexpr int kGrid = 16;
    int x0 = b.width(), y0 = b.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.At(x, y).a >= 100) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    std::vector<double> grid;
    if (x1 < 0) return grid;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            double r = 0, g = 0, bl = 0;
            int n = 0;
            for (int y = y0 + (y1 - y0 + 1) * gy / kGrid; y < y0 + (y1 - y0 + 1) * (gy + 1) / kGrid; ++y)
                for (int x = x0 + (x1 - x0 + 1) * gx / kGrid; x < x0 + (x1 - x0 + 1) * (gx + 1) / kGrid; ++x) {
                    const auto c = b.At(x, y);
                    r += (c.r * c.a + 128.0 * (255 - c.a)) / 255.0;
                    g += (c.g * c.a + 128.0 * (255 - c.a)) / 255.0;
                    bl += (c.b * c.a + 128.0 * (255 - c.a)) / 255.0;
                    ++n;
                }
            n = std::max(n, 1);
            grid.insert(grid.end(), {r / n, g / n, bl / n});
        }
    return grid;
}

struct DrawnFamily {
    std::vector<engine::Bitmap> icons, pieces;
};

DrawnFamily DrawFamily(const std::vector<GoalPiece>& family) {
    DrawnFamily drawn;
    for (const auto& g : family) {
        auto icon = DrawGoalArt(CPanelGameUI::GetCollectIconSpritePath(g.goalCode));
        auto piece = DrawGoalArt(g.boardSprite);
        EXPECT_TRUE(icon.has_value()) << "no icon for goal " << g.goalCode;
        EXPECT_TRUE(piece.has_value()) << "no board sprite " << g.boardSprite;
        if (!icon || !piece) return {};
        drawn.icons.push_back(std::move(*icon));
        drawn.pieces.push_back(std::move(*piece));
    }
    return drawn;
}

// Pieces that differ by colour: each icon's hue is nearest to its own piece's.
TEST(GoalIconArt, ColourGoalsShowTheColourOfTheirPiece) {
    const std::vector<std::vector<GoalPiece>> families = {
        {{"O11.1", "Art/Board/Blocks/soda_red_3"},
         {"O11.2", "Art/Board/Blocks/soda_orange_3"},
         {"O11.3", "Art/Board/Blocks/soda_yellow_3"},
         {"O11.4", "Art/Board/Blocks/soda_green_3"},
         {"O11.5", "Art/Board/Blocks/soda_blue_3"},
         {"O11.6", "Art/Board/Blocks/soda_purple_3"}},
        {{"O13.1", "Art/Board/Blocks/number_red_1"},
         {"O13.2", "Art/Board/Blocks/number_orange_1"},
         {"O13.3", "Art/Board/Blocks/number_yellow_1"},
         {"O13.4", "Art/Board/Blocks/number_green_1"},
         {"O13.5", "Art/Board/Blocks/number_blue_1"},
         {"O13.6", "Art/Board/Blocks/number_purple_1"}},
    };
    for (const auto& family : families) {
        const DrawnFamily drawn = DrawFamily(family);
        ASSERT_EQ(drawn.icons.size(), family.size());
        std::vector<double> pieceHues;
        for (const auto& p : drawn.pieces) {
            auto h = GoalArtHue(p);
            ASSERT_TRUE(h.has_value());
            pieceHues.push_back(*h);
        }
        for (size_t i = 0; i < family.size(); ++i) {
            auto h = GoalArtHue(drawn.icons[i]);
            ASSERT_TRUE(h.has_value()) << family[i].goalCode << " has no colour";
            size_t nearest = 0;
            for (size_t j = 1; j < pieceHues.size(); ++j)
                if (HueGap(*h, pieceHues[j]) < HueGap(*h, pieceHues[nearest])) nearest = j;
            EXPECT_EQ(nearest, i) << family[i].goalCode << " (hue " << *h << ") looks like "
                                  << family[nearest].boardSprite;
        }
    }
}

// Pieces that differ by level or by drawing: each icon is nearest, picture to picture, to its
// own piece, judged where the pieces of the family differ from one another (a backing the icon
// adds under all of them does not count).
TEST(GoalIconArt, VariantGoalsShowTheirOwnVariant) {
    const std::vector<std::vector<GoalPiece>> families = {
        {{"O2.1", "Art/Board/Blocks/crunky_1"},
         {"O2.2", "Art/Board/Blocks/crunky_2"},
         {"O2.3", "Art/Board/Blocks/crunky_3"}},
        {{"B1", "Art/Board/rock_candy_1"}, {"B2", "Art/Board/rock_candy_2"}},
        {{"O13.0", "Art/Board/Blocks/number_block_1"},
         {"O13.1", "Art/Board/Blocks/number_red_1"},
         {"O13.4", "Art/Board/Blocks/number_green_1"},
         {"O13.6", "Art/Board/Blocks/number_purple_1"}},
    };
    for (const auto& family : families) {
        const DrawnFamily drawn = DrawFamily(family);
        ASSERT_EQ(drawn.icons.size(), family.size());
        std::vector<std::vector<double>> icons, pieces;
        for (const auto& b : drawn.icons) icons.push_back(GoalArtShape(b));
        for (const auto& b : drawn.pieces) pieces.push_back(GoalArtShape(b));
        const size_t cells = pieces[0].size();
        std::vector<double> spread(cells, 0);
        for (size_t k = 0; k < cells; ++k) {
            double lo = pieces[0][k], hi = pieces[0][k];
            for (const auto& q : pieces) lo = std::min(lo, q[k]), hi = std::max(hi, q[k]);
            spread[k] = hi - lo;
        }
        for (size_t i = 0; i < family.size(); ++i) {
            ASSERT_EQ(icons[i].size(), cells) << family[i].goalCode << " draws nothing";
            size_t nearest = 0;
            double best = std::numeric_limits<double>::max();
            for (size_t j = 0; j < pieces.size(); ++j) {
                double d = 0;
                for (size_t k = 0; k < cells; ++k) d += spread[k] * (icons[i][k] - pieces[j][k]) * (icons[i][k] - pieces[j][k]);
                if (d < best) best = d, nearest = j;
            }
            EXPECT_EQ(nearest, i) << family[i].goalCode << " looks like " << family[nearest].boardSprite;
        }
    }
}

}  // namespace
