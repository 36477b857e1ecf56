#pragma once
// Where a UI object lands on the screen, in screen pixels through its canvas's camera, and
// whether an object sits under another: what the layout checks of the screens compare.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace testsupport {

inline engine::Rect ScreenRect(engine::RectTransform* rt) {
    engine::Rect r = rt->rect();
    engine::Canvas* canvas = rt->gameObject()->GetComponentInParent<engine::Canvas>(true);
    engine::Camera* cam = canvas ? canvas->rootCanvas()->renderCamera() : nullptr;
    auto at = [&](float x, float y) {
        return engine::RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint(engine::Vector3(x, y, 0)));
    };
    engine::Vector2 a = at(r.x, r.y), b = at(r.x + r.width, r.y + r.height);
    return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

inline engine::Rect ScreenRect(engine::GameObject* go) { return ScreenRect(go->rectTransform()); }

// go is root or one of its descendants.
inline bool IsInside(engine::GameObject* go, engine::GameObject* root) {
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// A player's tap: a press and a release at the middle of a UI object, each followed by a frame.
template <class Frame>
inline void TapCentre(engine::GameObject* go, Frame frame) {
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 p = ScreenRect(go).center();
    engine::Input::QueuePointerDown(p);
    frame();
    engine::Input::QueuePointerUp(p);
    frame();
}

}  // namespace testsupport
