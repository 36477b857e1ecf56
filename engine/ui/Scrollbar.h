#pragma once
// A scroll bar: a handle that slides along its parent's rect. `value` (0..1) is where the
// handle stands along the direction, `size` (0..1) how much of the track it covers. Dragging
// the handle moves it with the pointer (keeping where it was grabbed); pressing the track
// beside the handle jumps it there. A ScrollRect that names the bar keeps its size and value
// in step with the view and follows the bar when the player moves it.
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;
    VEX_COMPONENT_CLONE(Scrollbar)

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    BoundEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }

    // The value the player set since the last call (drag or press); false when none.
    bool TakePlayerChange(float& value);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    // Places the handle for the value and size.
    void UpdateVisuals();

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        f.Field("handleRect", &Scrollbar::handleRect);
        f.Field("direction", &Scrollbar::direction);
        f.Field("value", &Scrollbar::value_);
        f.Field("size", &Scrollbar::size_);
        f.Field("onValueChanged", &Scrollbar::onValueChanged);
    }

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    RectTransform* Track() const;
    // The pointer's place along the track as a fraction; false when it is off the track's plane.
    bool PointerFraction(const PointerEventData& e, float& out) const;
    float value_ = 0;
    float size_ = 0.2f;
    float grab_ = 0;  // where along the handle it was grabbed (fraction of the track)
    bool playerChanged_ = false;
};

}  // namespace engine
