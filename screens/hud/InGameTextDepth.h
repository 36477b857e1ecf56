#pragma once
// A pair of numbers ("current / max") drawn with sprite digits: entry n - 1 of the font
// draws the number n.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/SpriteRenderer.h"

class InGameTextDepth : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> SpritesNumberFont;
    engine::Ref<engine::SpriteRenderer> SRCurrentNumber;
    engine::Ref<engine::SpriteRenderer> SRMaxNumber;

    // Both numbers lie between 1 and the font's size; otherwise logged and nothing changes.
    void SetNumber(int currentNumber, int maxNumber);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SpritesNumberFont", &InGameTextDepth::SpritesNumberFont);
        f.Field("SRCurrentNumber", &InGameTextDepth::SRCurrentNumber);
        f.Field("SRMaxNumber", &InGameTextDepth::SRMaxNumber);
    }
};
