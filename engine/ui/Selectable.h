/*
 * Holds the settings, runtime state and events of the pressable widgets. Settings are public
 * members listed in DescribeFields, where each derived widget first describes the Selectable part
 * and then adds its own. Runtime state such as pointer flags is private and left out of the
 * descriptions. Values that need checks, such as isOn_ and value_, are private too, and code
 * changes them through setters that come with or without a change event. Links to other components
 * are Ref handles, tested for null before use.
 */
#pragma once
// Widgets the player presses: Selectable (interactable flag, selection state and its colour
// or sprite transition), Button (click event), Toggle with ToggleGroup, and Slider.
//
// A selectable is interactable when its own flag is set and every canvas group above it
// allows it. A press on a non-interactable widget is still caught by its graphic (it blocks
// what is behind) but does nothing. The selection state (Normal, Highlighted, Pressed,
// Selected, Disabled) is evaluated every frame; DoStateTransition runs when it changes.
#include <memory>
#include <vector>

#include "engine/FieldKind.h"
#include "engine/Event.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

// One colour per selection state, written to the target graphic's stateTint under the ColorTint
// transition. The tint sits beside the graphic's own colour and doesn't replace it.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    // Applied to all four channels of the chosen colour, alpha too.
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("normalColor", &ColorBlock::normalColor);
        f.Field("highlightedColor", &ColorBlock::highlightedColor);
        f.Field("pressedColor", &ColorBlock::pressedColor);
        f.Field("selectedColor", &ColorBlock::selectedColor);
        f.Field("disabledColor", &ColorBlock::disabledColor);
        f.Field("colorMultiplier", &ColorBlock::colorMultiplier);
        f.Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

// Sprites for the SpriteSwap transition. A null entry means that state shows the image's normal
// sprite, which is why Normal has no entry here.
struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> selectedSprite;
    std::shared_ptr<const Sprite> disabledSprite;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("highlightedSprite", &SpriteState::highlightedSprite);
        f.Field("pressedSprite", &SpriteState::pressedSprite);
        f.Field("selectedSprite", &SpriteState::selectedSprite);
        f.Field("disabledSprite", &SpriteState::disabledSprite);
    }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // SpriteSwap needs the target graphic to be an Image and does nothing on others. None and
    // Animation only keep the tint white.
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    // The numbers are not a priority: Pressed wins over Selected although its number is lower.
    // EvaluateState holds the real order.
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable();
    Selectable(const Selectable& other);
    ~Selectable() override;
    VEX_COMPONENT_CLONE(Selectable)

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    // The state last painted. It can trail a change of the interactable flag until the next
    // Update.
    SelectionState currentSelectionState() const { return state_; }
    // Null when the target graphic is unset or is not an Image.
    Image* image() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    // Asks the event system to select this object and does nothing when there is none. The
    // selected look follows only from OnSelect.
    void Select();

    // The enabled selectables, in the order they were enabled. This is the live list: enabling or
    // disabling a widget while iterating over it invalidates the iterators, so copy it first.
    static const std::vector<Selectable*>& allSelectables();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("interactable", &Selectable::interactable);
        f.Field("transition", &Selectable::transition);
        f.Field("colors", &Selectable::colors);
        f.Field("spriteState", &Selectable::spriteState);
        f.Field("targetGraphic", &Selectable::targetGraphic);
    }

protected:
    // A subclass that overrides these must call the Selectable version: Awake finds the default
    // graphic, OnEnable and OnDisable keep the registry, and Update notices state changes that
    // come without a pointer event, such as a canvas group being blocked.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows a state; the default tints or swaps the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);
    SelectionState EvaluateState() const;
    // Evaluates the state and paints it only if it differs from the one shown.
    void RefreshState(bool instant);

private:
    SelectionState state_ = SelectionState::Normal;
    // False until a state has been painted since the last enable; while false, state_ is not
    // trusted and the next refresh paints.
    bool stateShown_ = false;
    // These three flags are the raw input behind EvaluateState. They are independent, so a widget
    // can be pressed, hovered and selected at once.
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool hasSelection_ = false;
    // The image's sprite from before the first swap. The flag below is needed because null is a
    // valid normal sprite.
    std::shared_ptr<const Sprite> normalSprite_;
    bool normalSpriteKnown_ = false;
};

// Fires onClick for a left click while active and interactable. It keeps no state beyond that of
// Selectable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;
    VEX_COMPONENT_CLONE(Button)

    BoundEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        f.Field("onClick", &Button::onClick);
    }
};

class ToggleGroup;

// An on/off widget, alone or in a ToggleGroup. A click and both setters end in Set, where the
// group may overrule a switch to off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;
    VEX_COMPONENT_CLONE(Toggle)

    Ref<Graphic> graphic;  // shown while on
    BoundEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Also keeps the toggles that the group switches off in turn from firing their events.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        // Described by its member, so a loaded value skips Set. Awake then shows the graphic and
        // Start settles the group.
        f.Field("isOn", &Toggle::isOn_);
        f.Field("graphic", &Toggle::graphic);
        f.Field("group", &Toggle::group_);
        f.Field("onValueChanged", &Toggle::onValueChanged);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on as they change and, unless allowSwitchOff is set, stops the
// last one from going off. It knows only toggles that registered themselves, which they do while
// enabled.
class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    // The member list is not copied: the original's toggles belong to the original, and a toggle
    // joins the group its own reference names.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}
    VEX_COMPONENT_CLONE(ToggleGroup)

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns off every registered toggle except t. It doesn't turn t on; Set has done that before
    // the call.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // Gives raw pointers to the toggles that are on at this moment, so they shouldn't be held
    // across frames.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // When switching off is not allowed and none is on, the first toggle goes on.
    void EnsureValidState();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

protected:
    // By then toggles enabled earlier have registered, so the choice of a default can see them.
    void Start() override { EnsureValidState(); }

private:
    // In order of registration, without duplicates. Refs let a destroyed toggle read as null and
    // be skipped.
    std::vector<Ref<Toggle>> toggles_;
};

// Maps a value between two limits to a position along its parent rect and back. Input sets the
// value through Set; UpdateVisuals goes the other way and only moves the anchors.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Each name runs from the minValue end to the maxValue end.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;
    Slider(const Slider&) = default;
    VEX_COMPONENT_CLONE(Slider)

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    // Rounds after limiting, so 2.6 in a range of 0 to 10 is stored as 3 and a drag moves in
    // steps.
    bool wholeNumbers = false;
    BoundEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float GetValue() const { return value_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Without the threshold the handle follows the pointer from its first movement and doesn't
    // jump after a dead zone.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        f.Field("fillRect", &Slider::fillRect);
        f.Field("handleRect", &Slider::handleRect);
        f.Field("direction", &Slider::direction);
        f.Field("minValue", &Slider::minValue);
        f.Field("maxValue", &Slider::maxValue);
        f.Field("wholeNumbers", &Slider::wholeNumbers);
        // Set directly on loading, without limits or event; Awake brings it into range.
        f.Field("value", &Slider::value_);
        f.Field("onValueChanged", &Slider::onValueChanged);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& e);
    float value_ = 0;
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
// Stops each including file from instantiating this template again; the one definition must exist
// elsewhere or linking fails.
extern template FieldInfo MakeFieldOf<Ref<Button>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
