#pragma once
// Rescue-figure footprints, width by height in cells: part of the level data, so that the level
// model reads them without the game's helpers.
enum class RescueGingerManSize {
    Null = 0,
    Size1x2 = 1,
    Size2x1 = 2,
    Size2x4 = 3,
    Size4x2 = 4,
    Size3x6 = 5,
    Size6x3 = 6,
    Size4x8 = 7,
    Size8x4 = 8,
};

struct RescueGingerManFootprint {
    RescueGingerManSize size;
    int w;
    int h;
};

inline constexpr RescueGingerManFootprint kRescueGingerManFootprints[] = {
    {RescueGingerManSize::Size1x2, 1, 2}, {RescueGingerManSize::Size2x1, 2, 1}, {RescueGingerManSize::Size2x4, 2, 4},
    {RescueGingerManSize::Size4x2, 4, 2}, {RescueGingerManSize::Size3x6, 3, 6}, {RescueGingerManSize::Size6x3, 6, 3},
    {RescueGingerManSize::Size4x8, 4, 8}, {RescueGingerManSize::Size8x4, 8, 4},
};

// The footprint of w by h cells; Null when no figure has it.
constexpr RescueGingerManSize RescueGingerManSizeOf(int w, int h) {
    for (const RescueGingerManFootprint& e : kRescueGingerManFootprints)
        if (e.w == w && e.h == h) return e.size;
    return RescueGingerManSize::Null;
}

// Width and height of a footprint in cells; 0 for Null.
constexpr int RescueGingerManSizeWidth(RescueGingerManSize size) {
    for (const RescueGingerManFootprint& e : kRescueGingerManFootprints)
        if (e.size == size) return e.w;
    return 0;
}
constexpr int RescueGingerManSizeHeight(RescueGingerManSize size) {
    for (const RescueGingerManFootprint& e : kRescueGingerManFootprints)
        if (e.size == size) return e.h;
    return 0;
}
