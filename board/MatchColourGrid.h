#pragma once
// A copy of a sub-board's colour grid with a two-square border that equals no chip colour, for
// the searches over a resting board: their line tests need no range checks, and a trial swap
// can be tried on the copy before the board is touched.
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"

class MatchColourGrid {
public:
    static constexpr int Pad = 2;
    static constexpr int Stride = MapData::MaxHeight + 2 * Pad;

    explicit MatchColourGrid(const MapBoardData& data)
        : w_(std::clamp(data.width, 0, MapData::MaxWidth)), h_(std::clamp(data.height, 0, MapData::MaxHeight)) {
        colours_.fill(kNoColour);
        // Made every frame: a column of the grid at a time (both are stored column by column).
        const int columns = std::min(w_, data.chips.Width()), rows = std::min(h_, data.chips.Height());
        for (int x = 0; x < columns && rows > 0; ++x) {
            const int32_t* column = &data.chips(x, 0);
            std::copy(column, column + rows, colours_.begin() + static_cast<std::ptrdiff_t>(Index(x, 0)));
        }
    }

    // Same part and same colours.
    bool operator==(const MatchColourGrid& o) const { return w_ == o.w_ && h_ == o.h_ && colours_ == o.colours_; }

    // The part of the sub-board the run scan reads.
    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    int At(int x, int y) const { return colours_[Index(x, y)]; }
    // Only inside the sub-board.
    void Set(int x, int y, int colour) { colours_[Index(x, y)] = colour; }

    // Whether the run scan through (cx, cy) can reach two squares of colour `id` on one line.
    // The scan ends a run at the first square of the colour grid that differs from the centre
    // chip's colour, so without two such squares on a line the cell holds no match. A cell
    // standing outside the sub-board is left to the scan.
    bool RunOfThreePossible(int cx, int cy, int id) const {
        if (!Inside(cx, cy)) return true;
        if (id == kNoColour) return false;
        const size_t c = Index(cx, cy);
        auto same = [&](int offset) { return colours_[static_cast<size_t>(static_cast<int>(c) + offset)] == id; };
        auto upTo2 = [&](int step) { return same(step) ? (same(2 * step) ? 2 : 1) : 0; };
        return upTo2(Stride) + upTo2(-Stride) >= 2 || upTo2(1) + upTo2(-1) >= 2;
    }

private:
    static constexpr int kNoColour = std::numeric_limits<int>::min();
    static size_t Index(int x, int y) { return static_cast<size_t>((x + Pad) * Stride + y + Pad); }

    int w_ = 0, h_ = 0;
    std::array<int, (MapData::MaxWidth + 2 * Pad) * Stride> colours_;
};
