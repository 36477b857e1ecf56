#pragma once
// A component's own transform, kept at hand for the per-frame passes: an object keeps its
// transform for life, so the look through the object is paid once. A copy of the component
// belongs to another object and looks again.
#include "engine/Component.h"
#include "engine/GameObject.h"

class OwnTransform {
public:
    OwnTransform() = default;
    OwnTransform(const OwnTransform&) {}
    OwnTransform& operator=(const OwnTransform&) { return *this; }

    [[gnu::always_inline]] engine::Transform* Of(const engine::Component* self) const {
        if (!t_) t_ = self->gameObject()->transform();
        return t_;
    }

private:
    mutable engine::Transform* t_ = nullptr;
};
