/*
 * Fills and opens a reward panel that Start hides; every widget reference is tested before use, so
 * an unassigned one is skipped.
 */
#include "monetization/UITapjoyManager.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UITapjoyManager);

void UITapjoyManager::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void UITapjoyManager::Start() {
    if (engine::GameObject* panel = RewardPanel.Get()) panel->SetActive(false);
    if (engine::Text* info = InfoText.Get())
        info->SetText("Congratulations on completing your mission and getting rewards\xEF\xBC\x9A");
    if (engine::Text* confirm = ConfirmButtonText.Get()) confirm->SetText("CONFIRM");
}

void UITapjoyManager::OnDestroy() {
    // Only the registered instance clears the reference, so a duplicate destroyed in Awake does
    // not unregister the surviving one.
    if (Instance.Get() == this) Instance = nullptr;
}

void UITapjoyManager::ShowRewardPanel(const std::string& productName, const std::string& currencyName, int balance) {
    ProName = productName;
    CurrencyName = currencyName;
    CurrencyAmount = balance;
    // The sprite is looked up by currency name; without image data the image keeps the sprite it
    // had.
    if (engine::Image* image = CoinImage.Get(); image && imageData) image->sprite = imageData->GetSprite(currencyName);
    if (engine::Text* count = CoinNum.Get()) count->SetText("X " + std::to_string(balance));
    if (engine::GameObject* panel = RewardPanel.Get()) panel->SetActive(true);
}
