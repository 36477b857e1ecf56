/*
 * Passes presses and left-button drags on an editor cell to MapToolManager, with the cell's own
 * object and the button number; without a manager they have no effect.
 */
#include "maptool/MapToolCellInput.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "maptool/MapToolManager.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolCellInput, "MapToolCellInput");

namespace vantrel::qm::maptool {

void MapToolCellInput::OnPointerDown(engine::PointerEventData& e) {
    if (MapToolManager* m = MapToolManager::instance.Get()) m->OnSelectSlotObject(gameObject(), static_cast<int>(e.button));
}

void MapToolCellInput::OnPointerEnter(engine::PointerEventData&) {
    // Plain hovering must change nothing, so entering counts only during a left drag.
    if (!engine::Input::GetMouseButton(0)) return;
    if (MapToolManager* m = MapToolManager::instance.Get()) m->OnSelectSlotObject(gameObject(), 0);
}

}  // namespace vantrel::qm::maptool
