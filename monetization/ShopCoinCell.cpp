/*
 * Fills the texts of two kinds of shop cell, taking words from LocalizeUtil and video counts from
 * RechargeManager. A label that is not set is skipped, so a cell may leave some of them out.
 */
#include "monetization/ShopCoinCell.h"

#include <string>

#include "core/LocalizeUtil.h"

namespace {

void SetLocalized(const engine::Ref<engine::Text>& label, const char* key) {
    if (engine::Text* t = label.Get()) t->SetText(LocalizeUtil::GetText(key));
}

}  // namespace

void ShopCoinCell::Start() {
    // Of the two title objects, btnTitle is shown and btnTitleAndroid hidden, with no platform
    // check.
    if (engine::GameObject* go = btnTitle.Get()) go->SetActive(true);
    if (engine::GameObject* go = btnTitleAndroid.Get()) go->SetActive(false);
    SetLocalized(watchAd, "WatchAd");
    RefreshView();
    SetLocalized(textPopular, "TextPopular");
    SetLocalized(textBest, "TextBest");
    SetLocalized(textMore, "TextMore");
}

void ShopCoinCell::RefreshView() {
    engine::Text* t = adCount.Get();
    if (!t) return;
    t->SetText("(" + std::to_string(RechargeManager::GetAlreadyWatchCount(Product())) + "/" +
               std::to_string(RechargeManager::GetNeedWatchCount(Product())) + ")");
}

void ShopAdCoin::Start() { SetLocalized(watchAd, "WatchAd"); }

VEX_REGISTER_COMPONENT(ShopCoinCell);
VEX_REGISTER_COMPONENT(ShopAdCoin);
