#pragma once
// The pointer binding of an editor cell: a press of either button applies the palette key to
// the cell (the right one clears it), and so does entering the cell while the left button is
// held, so that a drag paints every cell it passes once.
#include "engine/Behaviour.h"
#include "engine/ui/EventSystem.h"

namespace vantrel::qm::maptool {

class MapToolCellInput : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerEnterHandler {
public:
    template <class F>
    static void DescribeFields(F&) {}
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
};

}  // namespace vantrel::qm::maptool
