#pragma once
// A scroll view: the content rect moves inside the viewport (the viewport field, else this
// object's rect) when dragged along the enabled axes. After a drag the content keeps its
// velocity with inertia (slowing by decelerationRate per second) and, when dragged past an
// end, springs back with elastic movement or is stopped at the end with clamped movement.
// onValueChanged reports the normalized position whenever the content or the view moved;
// normalized position 0 is the left / bottom end, 1 the right / top end. StopMovement()
// ends the inertia. Movement runs in LateUpdate on unscaled time.
// Scroll bars (horizontalScrollbar, verticalScrollbar) show the view's place and share of the
// content after every move, and scroll the view when the player moves them.
#include "engine/Event.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    ~ScrollRect() override = default;
    VEX_COMPONENT_CLONE(ScrollRect)

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    BoundEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity_ = Vector2(); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("content", &ScrollRect::content);
        f.Field("viewport", &ScrollRect::viewport);
        f.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
        f.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
        f.Field("horizontal", &ScrollRect::horizontal);
        f.Field("vertical", &ScrollRect::vertical);
        f.Field("movementType", &ScrollRect::movementType);
        f.Field("elasticity", &ScrollRect::elasticity);
        f.Field("inertia", &ScrollRect::inertia);
        f.Field("decelerationRate", &ScrollRect::decelerationRate);
        f.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        f.Field("onValueChanged", &ScrollRect::onValueChanged);
    }

    RectTransform* viewRect() const;
    // Bounds of the content and of the view in the view's local space.
    Rect contentBounds() const;
    Rect viewBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content (anchored position); derived lists add their own work.
    virtual void SetContentAnchoredPosition(Vector2 position);
    Vector2 CalculateOffset(Vector2 delta) const;
    static float RubberDelta(float overStretching, float viewSize);
    void UpdateBounds();
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis) const;
    // Notifies listeners when something moved since the last check.
    void ReportIfMoved();
    // Follows a bar the player moved, then puts both bars in step with the view.
    void SyncScrollbars();

    Rect viewBounds_;
    Rect contentBounds_;

private:
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Rect prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

// Smooth approach of `target` as a critically damped spring (the standard smooth-damp).
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine
