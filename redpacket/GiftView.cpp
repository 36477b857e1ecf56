/*
 * Fills the gift view with the player's progress through the levels each time it is initialised.
 */
#include "redpacket/GiftView.h"

#include <algorithm>
#include <string>

#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(GiftView);

void GiftView::InitView(ENUM_VIEWS eNUM) {
    eNUM_ = eNUM;
    UIBaseView::InitView(eNUM);
    if (closedByLayer) return;
    if (engine::Text* t = TextTitle.Get()) t->SetText(LocalizeUtil::GetText("gift_title"));
    if (engine::Text* t = TextButton.Get()) t->SetText(LocalizeUtil::GetText("Redeem"));
    PlayerDataManager* player = PlayerDataManager::Instance();
    // One less than CurrentLevelNo and never below 0: level 36 gives 35, shown as "35/700" with
    // the bar at 0.05. Without a player manager it is 0.
    const int passed = std::max(0, (player ? player->CurrentLevelNo : 1) - 1);
    if (engine::Text* t = TextProgress.Get()) t->SetText(std::to_string(passed) + "/" + std::to_string(kAllLevels));
    if (engine::Image* bar = imgPercent.Get()) bar->SetFillAmount(static_cast<float>(passed) / kAllLevels);
}
