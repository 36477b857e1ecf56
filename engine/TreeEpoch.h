#pragma once
// A count of the changes that can alter what a walk up the object tree finds: an object
// given another parent, a component added, an object or component gone. Caches of such walks
// (which canvases are roots) keep the count they were made at and are good while it stands.
#include <cstdint>

namespace engine::detail {

extern uint64_t g_treeEpoch;
inline void TreeChanged() { ++g_treeEpoch; }

}  // namespace engine::detail
