#pragma once
// Named sorting layers of sprites, particles, lines and canvases, drawn in the order of the
// list (the first at the back). "Default" is always in the list; a name not in it sorts as
// "Default" and is logged once.
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // The layers from back to front; "Default" is added at the front when missing.
    static void SetLayers(const std::vector<std::string>& namesBackToFront);
    static const std::vector<std::string>& layers();
    // Position of the layer, relative to "Default" (0): negative behind it, positive in front.
    static int GetLayerValueFromName(const std::string& name);
};

}  // namespace engine
