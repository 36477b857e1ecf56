#pragma once
// The arithmetic of the level map: 30-level blocks, segments of six balls with level 1 at the
// bottom, the lock above the block and where the lobby scrolls to on a show. List positions
// count from the top of the map list (0 is the highest segment); item indices are segment
// numbers (0 holds levels 1 to 6).
#include <algorithm>
#include <cmath>
#include <optional>

namespace lobbymap {

inline constexpr int kCellNum = 6;
inline constexpr int kBlock = 30;

// cur raised to the next multiple of 30 (cur itself when it is one).
inline int BlockEnd30(int cur) { return ((cur / kBlock) - (cur % kBlock == 0 ? 1 : 0)) * kBlock + kBlock; }
inline int BlockEnd(int cur, int maxLevel) { return std::min(BlockEnd30(cur), maxLevel); }
inline int Rows(int cur, int maxLevel) {
    return static_cast<int>(std::ceil(BlockEnd(cur, maxLevel) / static_cast<float>(kCellNum)));
}
// The block's segments and one above it.
inline int Count(int cur, int maxLevel) { return Rows(cur, maxLevel) + 1; }
// 1-based segment of the current level.
inline int CurRow(int cur) { return cur % kCellNum != 0 ? static_cast<int>(std::ceil(cur / static_cast<float>(kCellNum))) : cur / kCellNum; }
// Place of the current level in its segment, 1 to 6.
inline int PlaceInSegment(int cur) { return cur % kCellNum == 0 ? kCellNum : cur % kCellNum; }
// First level of the segment that carries the lock.
inline int LockBegin(int cur) { return BlockEnd30(cur) + 1; }
inline int SegmentBegin(int k) { return kCellNum * k + 1; }
// Balls a segment shows: its levels up to the last level, none for a segment wholly above it.
inline int ShownBalls(int beginLevel, int maxLevel) { return std::clamp(maxLevel - beginLevel + 1, 0, kCellNum); }

// The list item (segment) a list position shows.
inline int ItemOfPosition(int position, int count) { return count - 1 - position; }

struct ScrollRequest {
    int position = 0;  // list position, from the top
    float factor = 0.7f;
};

// Where the show scrolls the map (ratio: screen width / height); none when it stays where the
// refill put it.
inline std::optional<ScrollRequest> ShowScroll(int cur, int maxLevel, float ratio) {
    const int rows = Rows(cur, maxLevel), curRow = CurRow(cur), c = PlaceInSegment(cur);
    const bool wide = ratio >= 0.75f;
    switch (c) {
        case 1:
        case 2:
            if (wide) return std::nullopt;
            return ScrollRequest{rows + 2 - curRow, 0.7f};
        case 3: return std::nullopt;
        case 4:
            if (!wide) return std::nullopt;
            return ScrollRequest{rows + 1 - curRow, 0.7f};
        case 5: return ScrollRequest{rows + 1 - curRow, 0.7f};
        default:
            if (wide) return ScrollRequest{rows - curRow, 3.0f};
            return ScrollRequest{rows + 1 - curRow, 0.7f};
    }
}

}  // namespace lobbymap
