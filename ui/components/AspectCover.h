#pragma once
// A picture that fills its parent's rectangle at its own aspect: centred, as large as needed to
// cover the parent, the overflow cut by the screen. A background drawn for one screen shape
// keeps its round shapes round on any other.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class AspectCover : public engine::Behaviour {
public:
    // The size that covers `parent` at the aspect width / height of `picture`.
    static engine::Vector2 CoverSize(engine::Vector2 parent, engine::Vector2 picture);
    // Sizes the rectangle now (the picture or the parent may have changed).
    void Fit();

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
};
