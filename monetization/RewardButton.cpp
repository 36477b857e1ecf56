/*
 * Writes the reward count on the button's label and, on a press, registers a finish listener and
 * then asks for a rewarded video. The listener holds an engine::Ref and checks it, so a button
 * gone by then is skipped.
 */
#include "monetization/RewardButton.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"

VEX_REGISTER_COMPONENT(RewardButton);

void RewardButton::Start() {
    engine::Transform* label = transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    engine::Text* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text) text->SetText("+" + std::to_string(rewardCount));
}

void RewardButton::ShowRewardVideo() {
    engine::Ref<RewardButton> self(this);
    OrvikAdManager::SetAdsFinishedListener([self] {
        if (RewardButton* b = self.Get()) b->VideoCompleted();
    });
    OrvikAdManager::ShowRewardedAd("", true);
}
