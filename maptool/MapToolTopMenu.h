#pragma once
// The editor's top menu: the level switch. The level and episode lists, saving and test play
// come with the editor's storage.
#include <string>

#include "engine/Behaviour.h"

namespace vantrel::qm::maptool {

class MapToolTopMenu : public engine::Behaviour {
public:
    template <class F>
    static void DescribeFields(F&) {}

    // Builds level gid from the level tables as MapData::main and rebuilds the editor from it.
    // A level that does not build keeps the current one and says so in the message log.
    void ChangeLevel(int gid) { OpenLevel(gid); }
    // The same without a menu object (the level model's editor hook).
    static void OpenLevel(int gid);
    void Reset();
    void RefreshCollect();
};

}  // namespace vantrel::qm::maptool
