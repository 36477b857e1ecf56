#pragma once
// The line bombs: a full row (ColorHBomb) or column (ColorVBomb) through the bomb, crushed
// outward one step every 0.04 s.
#include "board/chips/Chip.h"

class ColorLineBomb : public Chip {
public:
    static constexpr float stepTime = 0.04f;
    void ShowCreateEffect() override;
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
    void OnClick() override { Chip::OnClick(); }

protected:
    explicit ColorLineBomb(bool horizontal);
    engine::Routine DestroyChipFunction() override;

private:
    bool horizontal_;
};

class ColorHBomb : public ColorLineBomb {
public:
    ColorHBomb() : ColorLineBomb(true) {}
};

class ColorVBomb : public ColorLineBomb {
public:
    ColorVBomb() : ColorLineBomb(false) {}
};
