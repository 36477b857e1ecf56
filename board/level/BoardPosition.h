#pragma once
// Small value types of cell positions.
#include <cstddef>
#include <cstdint>
#include <functional>

// A cell position (x, y): the key of the generator, rail and cell-move maps.
struct BoardPosition {
    int32_t y = 0;
    int32_t x = 0;

    BoardPosition() = default;
    BoardPosition(int32_t posX, int32_t posY) : y(posY), x(posX) {}

    bool operator==(const BoardPosition& other) const { return x == other.x && y == other.y; }
    bool operator!=(const BoardPosition& other) const { return !(*this == other); }
};

template <>
struct std::hash<BoardPosition> {
    std::size_t operator()(const BoardPosition& p) const noexcept {
        return std::hash<int64_t>()((static_cast<int64_t>(p.x) << 32) ^ static_cast<uint32_t>(p.y));
    }
};

// A plain pair of 32-bit integers.
struct int2 {
    int32_t x = 0;
    int32_t y = 0;

    int2() = default;
    int2(int32_t valueX, int32_t valueY) : x(valueX), y(valueY) {}

    bool operator==(const int2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const int2& other) const { return !(*this == other); }
};
