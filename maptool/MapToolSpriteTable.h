#pragma once
// What the editor draws for every key: the palette keys, the chip and block codes of the
// level text and the rescue-figure sizes. Each key is drawn with the board's own art where the
// game has it (data/Art/Board, data/Art/Chips), so that the editor shows what the game shows;
// the editor's own marks (cells, generators, markers, arrows, rails, the eraser) are in
// data/Art/MapTool.
#include <map>
#include <string>
#include <vector>

namespace vantrel::qm::maptool {

struct MapToolSpriteInfo {
    std::string path;     // the sprite, by resource path
    std::string name;     // the sprite's name, which the image object takes ("H" for a straight ribbon)
    float turn = 0;       // degrees, anticlockwise: one drawing serves its turned forms
    std::string overlay;  // a second sprite drawn over the first (the mark on a digging block)
};

// Key to sprite: every key the editor draws.
const std::map<std::string, MapToolSpriteInfo>& MapToolSpriteKeys();

// The ribbon names by the number after "RBN" (1 to 10): the shapes the board's ribbon draws.
const std::vector<std::string>& MapToolRibbonNames();

}  // namespace vantrel::qm::maptool
