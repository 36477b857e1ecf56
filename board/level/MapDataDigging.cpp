// The digging grid of a Digging level: sub-boards 1 to n - 1 joined into one long board that
// scrolls in line by line.
#include <algorithm>

#include "board/level/MapData.h"

namespace {
constexpr int W = MapData::MaxWidth;
constexpr int H = MapData::MaxHeight;
}  // namespace

// Sub-board 0 is not part of the digging grid, so four sub-boards make three bands: 9 by 27 for
// directions 1 and 2, 27 by 9 for 3 and 4. The max keeps the size at 0 when there are no
// sub-boards. Another direction leaves the old sizes in place.
void MapData::SetWidthDigAndHeightDig() {
    const int bands = std::max(0, SubMapCount() - 1);
    switch (diggingScrollDirection) {
        case 1:
        case 2: widthDig = W; heightDig = H * bands; break;
        case 3:
        case 4: widthDig = W * bands; heightDig = H; break;
        default: break;
    }
}

void MapData::InitForDiggingMode() {
    // Must come first, since each grid below is sized from widthDig and heightDig.
    SetWidthDigAndHeightDig();
    blocksDig.Resize(widthDig, heightDig, IBlockType::None);
    chipsDig.Resize(widthDig, heightDig, 0);
    tunnelDig.Resize(widthDig, heightDig, 0);
    dropDirectionDig.Resize(widthDig, heightDig, DropDirection::Down);
    dropLockDig.Resize(widthDig, heightDig, false);
    rockCandyTileDig.Resize(widthDig, heightDig, 0);
    powerUpsDig.Resize(widthDig, heightDig, 0);
    param1Dig.Resize(widthDig, heightDig, 0);
    param2Dig.Resize(widthDig, heightDig, 0);
    if (diggingScrollDirection < 1 || diggingScrollDirection > 4) return;

    const int n = SubMapCount();
    for (int i = 1; i < n; ++i) {
        const MapBoardData& b = *listBoardData[i];
        for (int x = 0; x < W; ++x) {
            for (int y = 0; y < H; ++y) {
                // Directions 1 and 3 lay the sub-boards in reverse, 2 and 4 in order. With n = 4,
                // sub-board 1 starts at row 18 in direction 1 and at row 0 in direction 2.
                int gx = x, gy = y;
                switch (diggingScrollDirection) {
                    case 1: gy = H * (n - 1 - i) + y; break;
                    case 2: gy = H * (i - 1) + y; break;
                    case 3: gx = W * (n - 1 - i) + x; break;
                    case 4: gx = W * (i - 1) + x; break;
                }
                if (!b.slots.InRange(x, y) || !blocksDig.InRange(gx, gy)) continue;
                blocksDig(gx, gy) = b.blocks(x, y);
                chipsDig(gx, gy) = b.chips(x, y);
                tunnelDig(gx, gy) = b.tunnel(x, y);
                dropDirectionDig(gx, gy) = b.dropDirection(x, y);
                dropLockDig(gx, gy) = b.dropLock(x, y);
                rockCandyTileDig(gx, gy) = b.rockCandyTile(x, y);
                powerUpsDig(gx, gy) = b.powerUps(x, y);
                param1Dig(gx, gy) = b.param1(x, y);
                param2Dig(gx, gy) = b.param2(x, y);
                // Has to follow the block copy, because a cell without a slot becomes DiggingBlank
                // whatever block the sub-board stored there.
                if (!b.slots(x, y)) blocksDig(gx, gy) = IBlockType::DiggingBlank;
            }
        }
    }
}

// Points against the way TransformXYConsiderCurrentLineDataIndex advances: in direction 1 a larger
// line index means a smaller y, while the delta is +1.
int2 MapData::GetDiggingDirectionXYDelta() const {
    switch (diggingScrollDirection) {
        case 1: return int2(0, 1);
        case 2: return int2(0, -1);
        case 3: return int2(1, 0);
        case 4: return int2(-1, 0);
        default: return int2(0, 0);
    }
}

int2 MapData::TransformXYConsiderCurrentLineDataIndex(int x, int y) const {
    const int k = currentLineDataIndex;
    switch (diggingScrollDirection) {
        case 1: return int2(x, heightDig - k);
        case 2: return int2(x, k - 1);
        case 3: return int2(widthDig - k, y);
        case 4: return int2(k - 1, y);
        default: return int2(x, y);
    }
}

// Gives the cell within its sub-board but not which sub-board; row 20 becomes 20 % 9 = 2.
// Coordinates must not be negative, as % would keep the sign.
int2 MapData::TransformXYToBoardDataXY(int digX, int digY) const {
    switch (diggingScrollDirection) {
        case 1:
        case 2: return int2(digX, digY % H);
        case 3:
        case 4: return int2(digX % W, digY);
        default: return int2(digX, digY);
    }
}

// Takes coordinates within one sub-board, not the digging grid. The edge tested is the one the
// line index reaches last in that sub-board, such as row 0 in direction 1, where rows are walked
// downwards from 8.
bool MapData::DigCheckLastLine(int x, int y) const {
    switch (diggingScrollDirection) {
        case 1: return y == 0;
        case 2: return y == H - 1;
        case 3: return x == 0;
        case 4: return x == W - 1;
        default: return false;
    }
}
