/*
 * Drives the look and input of the pressable widgets. Pointer and selection callbacks set flags in
 * Selectable, RefreshState turns the flags into one state, and DoStateTransition paints it on the
 * target graphic. Button and Toggle act on clicks, while Slider turns a press or drag into a
 * value. Toggles in a group go through the group whenever one is set, so that turning one on turns
 * the others off. Overrides of Awake, OnEnable, OnDisable and Update call the Selectable version,
 * which keeps the registry and the shown state right.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the list doesn't depend on the initialisation
// order of other globals.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}

Color Scaled(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a * k); }

}  // namespace

// ---------------------------------------------------------------- Selectable

Selectable::Selectable() = default;
// Only the settings are copied. Pointer flags, selection and the remembered normal sprite start
// fresh, and the copy enters the registry in its own OnEnable.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable(other.interactable),
      transition(other.transition),
      colors(other.colors),
      spriteState(other.spriteState),
      targetGraphic(other.targetGraphic) {}
// Erasing here as well as in OnDisable leaves no dangling pointer in the registry, whichever way
// the object ends.
Selectable::~Selectable() { std::erase(Registry(), this); }

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    RefreshState(true);
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    // Clears the input flags, since a widget switched off under the pointer would otherwise come
    // back pressed or highlighted.
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    // Back to the normal look while switched off.
    DoStateTransition(SelectionState::Normal, true);
    state_ = SelectionState::Normal;
    // Makes the next RefreshState paint even if the state is Normal again.
    stateShown_ = false;
}

void Selectable::Update() { RefreshState(false); }

bool Selectable::IsInteractable() const { return interactable && GroupInteractable(gameObject()); }

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

// The order of the tests is the priority: a disabled widget never looks pressed, and a selected
// one under the pointer shows Selected, not Highlighted.
Selectable::SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    SelectionState s = EvaluateState();
    // Without stateShown_ a new widget in the Normal state would match the initial state_ and
    // never get its first tint.
    if (stateShown_ && s == state_) return;
    state_ = s;
    stateShown_ = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (transition) {
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            switch (state) {
                case SelectionState::Normal: c = colors.normalColor; break;
                case SelectionState::Highlighted: c = colors.highlightedColor; break;
                case SelectionState::Pressed: c = colors.pressedColor; break;
                case SelectionState::Selected: c = colors.selectedColor; break;
                case SelectionState::Disabled: c = colors.disabledColor; break;
            }
            // The multiplier scales alpha as well as the colour channels: 0.5 turns an opaque
            // white into half-transparent grey.
            g->stateTint = Scaled(c, colors.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap: {
            Image* img = dynamic_cast<Image*>(g);
            if (!img) break;
            // The image's own sprite is remembered once, before the first swap overwrites it.
            // Reading it later could take a pressed or highlighted sprite for the normal one.
            if (!normalSpriteKnown_) {
                normalSprite_ = img->sprite;
                normalSpriteKnown_ = true;
            }
            std::shared_ptr<const Sprite> s;
            switch (state) {
                case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: s = spriteState.pressedSprite; break;
                case SelectionState::Selected: s = spriteState.selectedSprite; break;
                case SelectionState::Disabled: s = spriteState.disabledSprite; break;
                case SelectionState::Normal: break;
            }
            // A state without a sprite of its own, Normal included, shows the remembered one. The
            // tint goes back to white so that no colour from another transition mode remains.
            img->sprite = s ? s : normalSprite_;
            g->stateTint = Color::white();
            break;
        }
        case Transition::None:
        case Transition::Animation:
            g->stateTint = Color::white();
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    }
    // Set even when the widget isn't interactable. EvaluateState tests Disabled first, so the
    // press stays invisible unless the widget becomes interactable while the button is held.
    pointerDown_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState(false);
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    RefreshState(false);
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    RefreshState(false);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

Toggle::Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn_(other.isOn_), group_(other.group_) {}

Toggle::~Toggle() {
    // The group may be gone already, in which case the reference gives null.
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    // A disabled toggle leaves its group, so it no longer counts in AnyTogglesOn and isn't
    // switched by the others.
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() {
    // Settles a group in which several toggles begin on: the first to start turns the other
    // registered ones off without events, and their own Start then finds them off.
    if (ToggleGroup* g = group_.Get(); g && isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one, so that a toggle is never registered in
    // two. An inactive toggle only stores the group and registers in OnEnable.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // The new value must be stored before the group is told. When B goes on while A is on, A is
    // switched off through this same method, and A may stay off only because AnyTogglesOn already
    // sees B.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // Switching off the last toggle of a group that forbids it puts the toggle back on. With
        // notify set, the event still fires, carrying true.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return r.Get() == t || !r.Get(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Works on a copy because value callbacks may register or unregister toggles, which would
    // invalidate iterators into toggles_.
    std::vector<Ref<Toggle>> copy = toggles_;
    for (const auto& r : copy) {
        Toggle* other = r.Get();
        if (!other || other == t) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r.Get() && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r.Get() && r->isOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool saved = allowSwitchOff;
    // Lifted for the length of the loop; otherwise the last toggle to go off would find none on
    // and turn itself back on in Set.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> copy = toggles_;
    for (const auto& r : copy) {
        if (Toggle* t = r.Get()) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& r : toggles_) {
        if (Toggle* t = r.Get()) {
            // Picks the first live toggle in order of registration and fires its value event.
            t->SetIsOn(true);
            return;
        }
    }
}

// ---------------------------------------------------------------- Slider

float Slider::ClampValue(float v) const {
    // The limits may be given in either order: with minValue 10 and maxValue 0, a value of 12
    // becomes 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(Mathf::RoundToInt(v));
    return v;
}

float Slider::normalizedValue() const {
    // An empty range has no position to measure, so the slider rests at its start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (value_ == v) {
        // An unchanged value fires no event but is still drawn, as the limits or direction may
        // have changed.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::Awake() {
    Selectable::Awake();
    // value_ may have been filled in directly as a described field, without passing through Set.
    // It is brought into range here without an event.
    value_ = ClampValue(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // Redrawn every frame because the limits, direction and rects are public and can change
    // without a call to Set.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        Image* img = fill->gameObject()->GetComponent<Image>();
        // A filled image keeps its whole rect and shows the value through fillAmount; any other
        // fill is resized by its anchors. At n = 0.25 the anchors span 0 to 0.25 along x, or 0.75
        // to 1 from right to left.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else if (vertical) {
            if (reverse) amin.y = 1 - n;
            else amax.y = n;
        } else {
            if (reverse) amin.x = 1 - n;
            else amax.x = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        float p = reverse ? 1 - n : n;
        // Equal anchors pin the handle to one point along the slider, while across it they still
        // span the whole parent.
        if (vertical) amin.y = amax.y = p;
        else amin.x = amax.x = p;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The pointer is measured in the handle's parent, or in the fill's when there is no handle, as
    // their anchors are fractions of that rect.
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(), local)) return;
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // With xMin -50 and width 200, a local x of 0 gives 0.25. On a slider from 0 to 10 that means
    // 2.5, or 7.5 when the direction is reversed.
    float n = vertical ? (local.y - r.yMin()) / size : (local.x - r.xMin()) / size;
    n = Mathf::Clamp01(n);
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call comes first, so selection and pressed look are handled even if the slider is
    // inactive or not interactable and its value stays put.
    Selectable::OnPointerDown(e);
    if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
    UpdateDrag(e);
}

}  // namespace engine
