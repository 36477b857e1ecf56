#pragma once
// A rescue figure lying under a patch of cells: its anchor is the top-left cell of the patch.
#include <string>

#include "board/level/RescueGingerManSize.h"
#include "engine/Behaviour.h"

class RescueGingerMan : public engine::Behaviour {
public:
    RescueGingerManSize size = RescueGingerManSize::Null;
    int anchorX = 0, anchorY = 0;
    // The animator trigger the rescue played ("Rotation" lies the figure down when it is wide).
    std::string trigger;

    int Width() const { return RescueGingerManSizeWidth(size); }
    int Height() const { return RescueGingerManSizeHeight(size); }
    // Rows run down from the anchor: (anchorX + j, anchorY - i).
    bool Covers(int x, int y) const {
        return x >= anchorX && x < anchorX + Width() && y <= anchorY && y > anchorY - Height();
    }
    static std::string Key(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }
};
