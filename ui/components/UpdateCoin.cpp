/*
 * Rewrites the label from the player's data in each LateUpdate; a hold, or an object without a
 * text component, leaves it untouched.
 */
#include "ui/components/UpdateCoin.h"

#include "core/PlayerDataManager.h"
#include "core/Utils.h"
#include "engine/TypeRegistry.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(UpdateCoin);

void UpdateCoin::Start() { text = GetComponent<engine::Text>(); }

void UpdateCoin::LateUpdate() {
    engine::Text* label = text.Get();
    if (!label || UIManager::holdOnUpdateCoin) return;
    label->SetText(Utils::GetCurrencyNumberString(PlayerDataManager::Instance()->coin));
}
