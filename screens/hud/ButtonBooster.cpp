/*
 * Puts one booster component on the button's own game object and passes the click and the count
 * refresh on to it.
 */
#include "screens/hud/ButtonBooster.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ButtonBooster);

void ButtonBooster::ForceStart(BoosterType type) {
    // The first booster stays: a later call changes nothing, even with another type, so repeated
    // calls do not pile up components.
    if (booster.Get()) return;
    switch (type) {
        case BoosterType::CandyPack: booster = gameObject()->AddComponent<BoosterCandyPack>(); break;
        case BoosterType::Shuffle: booster = gameObject()->AddComponent<BoosterShuffle>(); break;
        case BoosterType::HBomb: booster = gameObject()->AddComponent<BoosterHBomb>(); break;
        case BoosterType::VBomb: booster = gameObject()->AddComponent<BoosterVBomb>(); break;
        // A type without a case of its own, NONE included, becomes a magic hammer.
        default: booster = gameObject()->AddComponent<BoosterMagicHammer>(); break;
    }
}

void ButtonBooster::UseBoosterInterface() {
    // The player event goes with a booster that was used, not with the press.
    if (Booster* b = booster.Get()) b->UseBooster(false);
}

void ButtonBooster::UpdateTextBoosterCount() {
    if (Booster* b = booster.Get()) b->UpdateTextBoosterCount();
}

BoosterType ButtonBooster::boosterType() const {
    Booster* b = booster.Get();
    return b ? b->boosterType : BoosterType::NONE;
}
