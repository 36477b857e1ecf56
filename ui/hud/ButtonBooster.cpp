/*
 * Binds a HUD button to one booster and shows its stock. ForceStart stores the type, makes sure a
 * Booster component exists, sets the icon and then refreshes the badges; UpdateTextBoosterCount
 * can be called alone after the stock changes.
 */
#include "ui/hud/ButtonBooster.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ButtonBooster);

namespace {

// The booster's item icon of the UI kit, by its reward-server item number.
const char* IconPath(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer: return "Art/UI/Icons/Items/item_7";
        case BoosterType::CandyPack: return "Art/UI/Icons/Items/item_8";
        case BoosterType::Shuffle: return "Art/UI/Icons/Items/item_16";
        case BoosterType::HBomb: return "Art/UI/Icons/Items/item_17";
        case BoosterType::VBomb: return "Art/UI/Icons/Items/item_18";
        default: return nullptr;
    }
}

}  // namespace

void ButtonBooster::ForceStart(BoosterType type) {
    boosterType = type;
    // Added only when the reference is empty, so a second ForceStart changes the type without
    // stacking another component.
    if (!booster.Get()) booster = gameObject()->AddComponent<Booster>();
    if (engine::Image* icon = ImageIcon.Get())
        if (const char* path = IconPath(type)) icon->sprite = engine::Resources::LoadSprite(path);
    UpdateTextBoosterCount();
}

void ButtonBooster::UpdateTextBoosterCount() {
    const int i = static_cast<int>(boosterType);
    // The type doubles as the index into BoosterCount; a value outside 0 to Max - 1 leaves the
    // badges as they are.
    if (i < 0 || i >= static_cast<int>(BoosterType::Max)) return;
    const int count = PlayerDataManager::Instance()->BoosterCount[static_cast<std::size_t>(i)];
    if (engine::Text* text = TextCount.Get()) text->SetText(std::to_string(count));
    // Exactly one badge is meant for any count: 3 shows the count badge, 0 the buy badge.
    if (engine::GameObject* badge = ObjCount.Get()) badge->SetActive(count > 0);
    if (engine::GameObject* buy = ObjBuy.Get()) buy->SetActive(count <= 0);
}
