#pragma once
// A level for the editor's screens and timings: one sub-board that uses every layer the
// editor draws, and the editor scene opened on it.
#include <memory>

class MapData;

namespace maptoolgallery {

// A level whose sub-board holds chips of every kind, obstacles of each drawing layer, tiles,
// walls, directions (some locked), both kinds of generators, gates, tutorial cells, a safe
// marker, linked rails with their pieces, a tunnel, a ribbon with a knot, yarn with a button,
// bring-down ends, a rescue figure and two holes.
std::shared_ptr<MapData> EveryLayerLevel();

// Loads the editor scene beside the first-load scene with `level` as MapData::main and builds
// its grid at once; false when the scene does not load.
bool OpenEditorOn(std::shared_ptr<MapData> level);

}  // namespace maptoolgallery
