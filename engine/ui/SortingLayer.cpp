/*
 * Keeps one global list of layer names and turns a name into its distance from "Default" in that
 * list. SetLayers replaces the list, so values fetched earlier may no longer fit.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"

namespace engine {

namespace {

struct Layers {
    std::vector<std::string> names{"Default"};
    std::set<std::string> unknownLogged;
};

Layers& L() {
    static Layers layers;
    return layers;
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    auto& l = L();
    l.names = names;
    if (std::find(l.names.begin(), l.names.end(), "Default") == l.names.end()) l.names.insert(l.names.begin(), "Default");
    l.unknownLogged.clear();
}

const std::vector<std::string>& SortingLayer::layers() { return L().names; }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    auto& l = L();
    auto def = std::find(l.names.begin(), l.names.end(), "Default");
    if (name.empty() || name == "Default") return 0;
    auto it = std::find(l.names.begin(), l.names.end(), name);
    if (it == l.names.end()) {
        // insert reports true only for a name not seen before, which limits the log to one line
        // per name.
        if (l.unknownLogged.insert(name).second) Log::Error("SortingLayer: unknown layer \"" + name + "\" sorts as Default");
        return 0;
    }
    // With Back, Default, Front, "Back" gives -1 and "Front" 1.
    return static_cast<int>(it - def);
}

}  // namespace engine
