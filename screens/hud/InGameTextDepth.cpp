/*
 * Shows a current and a maximum number by handing each of two renderers its sprite from the font,
 * after checking both numbers, so a bad pair changes neither.
 */
#include "screens/hud/InGameTextDepth.h"

#include <string>

#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(InGameTextDepth);

void InGameTextDepth::SetNumber(int currentNumber, int maxNumber) {
    const int size = static_cast<int>(SpritesNumberFont.size());
    if (currentNumber < 1 || maxNumber < 1 || currentNumber > size || maxNumber > size) {
        engine::Log::Error("InGameTextDepth: " + std::to_string(currentNumber) + " / " + std::to_string(maxNumber) +
                           " lies outside the font's 1 to " + std::to_string(size));
        return;
    }
    // The font starts at 1, so the number 12 takes entry 11.
    if (engine::SpriteRenderer* r = SRCurrentNumber.Get()) r->sprite = SpritesNumberFont[static_cast<size_t>(currentNumber - 1)];
    if (engine::SpriteRenderer* r = SRMaxNumber.Get()) r->sprite = SpritesNumberFont[static_cast<size_t>(maxNumber - 1)];
}
