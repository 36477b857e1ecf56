/*
 * Builds one row per achievement kind from a template and redraws the matching rows after a claim.
 * The static instance lets UpdateItemList, which has no object of its own, reach the open view.
 */
#include "redpacket/AchievementView.h"

#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/AchievementItem.h"

VEX_REGISTER_COMPONENT(AchievementView);

void AchievementView::Awake() { instance = this; }

void AchievementView::OnDestroy() {
    // If a newer view has already taken the slot, the old one's end must not clear it.
    if (instance.Get() == this) instance = nullptr;
}

void AchievementView::UpdateItemList(int type, int prizeId) {
    // Raised before the checks, so listeners hear of claims of other types and of claims made with
    // no view open.
    ItemClaimed.Raise(type, prizeId);
    AchievementView* view = instance.Get();
    if (type != 2 || !view) return;
    const int kind = CsvUtil::GetClaimCondition(prizeId);
    if (kind == -1) return;
    for (const engine::Ref<AchievementItem>& row : view->itemList)
        if (AchievementItem* item = row.Get(); item && static_cast<int>(item->achievementEnum) == kind) item->UpdateItemView();
}

void AchievementView::InitView(ENUM_VIEWS eNUM) {
    UIBaseView::InitView(eNUM);
    if (closedByLayer) return;
    if (engine::Text* t = TextTitle.Get()) t->SetText(LocalizeUtil::GetText("achievemenTitle"));
    engine::GameObject* tmpl = ImageItem.Get();
    if (tmpl) {
        engine::Transform* parent = container ? container.Get() : tmpl->transform()->parent();
        // The loop casts plain numbers to the enum, so the kinds from PassLv to LoginDays must
        // stay consecutive.
        for (int kind = static_cast<int>(AchievementEnum::PassLv); kind <= static_cast<int>(AchievementEnum::LoginDays); ++kind) {
            engine::GameObject* go = engine::Instantiate(tmpl, parent);
            if (!go) continue;
            go->SetActive(true);
            if (AchievementItem* row = go->GetComponent<AchievementItem>()) {
                row->InitView(static_cast<AchievementEnum>(kind));
                itemList.emplace_back(row);
            }
        }
        // Hidden after the copying; the copies were switched on one by one.
        tmpl->SetActive(false);
    }
    OrvikAdManager::HideBannerAd(true);
}
