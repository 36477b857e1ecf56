#pragma once
// Values the tween shortcuts can animate on any component that offers them: a widget, a
// sprite renderer or a canvas group implements the interfaces it has a value for, and
// Tweens::Fade / ToColor / FillAmount then work on it. A component target also ends its
// tweens when it is destroyed.
#include "engine/Math.h"

namespace engine {

class AlphaAccess {
public:
    virtual ~AlphaAccess() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class ColorAccess {
public:
    virtual ~ColorAccess() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

class FillAccess {
public:
    virtual ~FillAccess() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

}  // namespace engine
