#include <gtest/gtest.h>

#include <string>

#include "board/MatchColourGrid.h"
#include "board/level/MapBoardData.h"

namespace {

// The copy holds the chip colours of the sub-board's cells that the chip grid has, and "no
// colour" everywhere else: whatever the sizes of the sub-board and of its chip grid.
struct GridSizes {
    int width, height;         // the sub-board's size
    int chipsW, chipsH;        // its chip grid's
};

class MatchColourGridTest : public ::testing::TestWithParam<GridSizes> {};

TEST_P(MatchColourGridTest, CopiesEveryChipTheSubBoardHasAndNothingElse) {
    const GridSizes c = GetParam();
    MapBoardData data;
    data.width = c.width;
    data.height = c.height;
    data.chips.Resize(c.chipsW, c.chipsH, -1);
    for (int x = 0; x < c.chipsW; ++x)
        for (int y = 0; y < c.chipsH; ++y) data.chips(x, y) = (x * 7 + y * 3) % 6;
    const MatchColourGrid grid(data);
    const int none = grid.At(-1, -1);
    EXPECT_EQ(grid.Width(), std::clamp(c.width, 0, MapData::MaxWidth));
    EXPECT_EQ(grid.Height(), std::clamp(c.height, 0, MapData::MaxHeight));
    for (int x = -MatchColourGrid::Pad; x < MapData::MaxWidth + MatchColourGrid::Pad; ++x) {
        for (int y = -MatchColourGrid::Pad; y < MapData::MaxHeight + MatchColourGrid::Pad; ++y) {
            SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
            const bool copied = grid.Inside(x, y) && data.chips.InRange(x, y);
            EXPECT_EQ(grid.At(x, y), copied ? data.chips(x, y) : none);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchColourGridTest,
                         ::testing::Values(GridSizes{9, 9, 9, 9},    // the full board
                                           GridSizes{7, 5, 7, 5},    // a smaller one
                                           GridSizes{9, 9, 7, 5},    // chips for part of it only
                                           GridSizes{5, 4, 9, 9},    // more chips than cells
                                           GridSizes{12, 11, 9, 9},  // a size past the largest board
                                           GridSizes{9, 9, 0, 0},    // no chip grid
                                           GridSizes{0, 0, 9, 9}));  // no cells

}  // namespace
