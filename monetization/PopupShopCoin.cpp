/*
 * Fills the coin shop from the coin table, sells its rows for money or for watched videos, and
 * pays out the coins. Start has InitViewMain fill the cells and record the table id behind the
 * shown rows in listCoinItemIndex; the buy and video routes look their row up there, so it has to
 * be filled before either can work. Both routes end in OnPurchaseSuccess, which gets a null event
 * for videos and finds the row through buyingItemIndex. ShopType decides whether the coins are
 * doubled, and OnEventClose settles the coin bar and reports how far an unfinished purchase got.
 */
#include "monetization/PopupShopCoin.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "monetization/AppEventManager.h"
#include "monetization/IAPManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PeriodEventData.h"
#include "monetization/PurchasePacks.h"
#include "monetization/ShopCoinCell.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

using Step = AppEventEnums::PurchaseReachedStep;
using PopupKind = AppEventEnums::PurchaseTypeOfPopup;

namespace {

// Gives null for a null cell as well as for a path that isn't there, so the helpers below quietly
// skip parts a cell's template lacks.
engine::GameObject* Child(engine::GameObject* cell, const char* path) {
    engine::Transform* t = cell ? cell->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetText(engine::GameObject* cell, const char* path, const std::string& text) {
    if (engine::GameObject* go = Child(cell, path))
        if (auto* label = go->GetComponent<engine::Text>()) label->SetText(text);
}

void SetActive(engine::GameObject* cell, const char* path, bool on) {
    if (engine::GameObject* go = Child(cell, path)) go->SetActive(on);
}

// The buy button's label: its first text below it.
engine::Text* PriceLabel(engine::GameObject* cell) {
    engine::GameObject* button = Child(cell, "Button_Buy");
    return button ? button->GetComponentInChildren<engine::Text>() : nullptr;
}

}  // namespace

void PopupShopCoin::Start() {
    // The conversion-rate event measures from here, while the other funnel events use the shared
    // PurchaseFunnelStepElapsedTime.
    openedAt_ = engine::DateTime::Now();
    if (engine::Image* dim = ImageBackBlocking.Get()) {
        dim->gameObject()->SetActive(true);
        // Cleared to transparent first, so that the fade to DimAlpha starts from nothing.
        dim->color = engine::Color(0, 0, 0, 0);
        engine::Tweens::Fade(dim, DimAlpha, DimFadeSeconds);
    }
    if (!DontDestroy) StartPopupTween();
    // Has to come before the popup-shown event below, which reports this kind. Other shop types
    // keep the value the field already has.
    if (ShopType() == CoinShopType::DoubleCoin) purchaseTypeOfPopup = static_cast<int>(PopupKind::Double_Coin_Store);
    purchaseReachedStep = Step::PopupOpened;
    InitViewMain();
    // Runs after InitViewMain because it moves only as many cells as listCoinItemIndex has
    // entries.
    SetViewMainNewUser();
    AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(static_cast<PopupKind>(purchaseTypeOfPopup));
    UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    if (ShopType() == CoinShopType::Regular) adCompletedStepReached = AppEventEnums::AdCompletedStepReached::Popup_Opened;
    if (engine::Text* t = title.Get()) t->SetText(LocalizeUtil::GetText("CoinShop"));
    if (engine::Text* t = descirb.Get()) t->SetText(LocalizeUtil::GetText("PurchaseDes"));
    if (engine::Text* t = doubleTitle.Get()) t->SetText(LocalizeUtil::GetText("CoinShopDouble"));
    if (engine::Text* t = doubleDes.Get()) t->SetText(LocalizeUtil::GetText("CoinShopDoubleDes"));
}

// k walks the cells and moves on only for rows that are shown. With three rows whose view is 1, 0
// and 1, the first goes to cell 0, the second takes no cell and the third goes to cell 1. Rows
// left over once the cells run out are dropped.
void PopupShopCoin::InitViewMain() {
    // Emptied so that a second run doesn't append the ids after the old ones.
    listCoinItemIndex.clear();
    static const char* const doubledLabels[] = {"Text_X2", "Text_X2_02", "Text_X2_03", "Text_X2_04", "Text_X2_05"};
    IAPManager* iap = IAPManager::Instance();
    size_t k = 0;
    for (const auto& [lid, row] : ServerDataTable::Instance()->m_dicTableCoin) {
        if (row.view == 0) continue;
        if (k >= listItem.size()) break;
        engine::GameObject* cell = listItem[k].Get();
        if (!cell) {
            ++k;
            continue;
        }
        listCoinItemIndex.push_back(lid);
        SetText(cell, "Text_Price2", Utils::GetCurrencyNumberString(row.coin));
        engine::Text* price = PriceLabel(cell);
        // The table's dollar price is a fallback; the localized store price replaces it below when
        // the store knows the product.
        if (price) price->SetText("USD " + Format("{0}", row.price));
        if (ShopType() == CoinShopType::DoubleCoin) {
            // There are five doubled labels, one name per cell, so the bound keeps k inside the
            // array. A row of 500 coins shows 1,000 worth here, the amount OnPurchaseSuccess
            // grants in this shop.
            if (k < 5) SetText(cell, doubledLabels[k], Utils::GetCurrencyNumberString(row.coin * 2));
            SetActive(cell, "Tween/GroupRateMore", false);
        } else if (row.rate != 0) {
            SetText(cell, "Tween/GroupRateMore/Text_RatePercent", Format("{0}%", static_cast<int>(row.rate)));
            SetActive(cell, "Tween/GroupRateMore", true);
        } else {
            SetActive(cell, "Tween/GroupRateMore", false);
        }
        // The cell sells its row's product, wherever the row lands.
        int product = IAPManager::CoinProductOfRow(lid);
        engine::GameObject* button = Child(cell, "Button_Buy");
        auto* selectable = button ? button->GetComponent<engine::Selectable>() : nullptr;
        // A negative product means the row has nothing to sell, so its button goes dead. The store
        // check below can only switch a button off, never back on.
        if (selectable) selectable->interactable = product >= 0;
        if (std::optional<sdk::StoreProduct> p = iap->GetProduct(product)) {
            if (price) price->SetText(IAPManager::GetPrettyLocalizedPriceString(p->localizedPriceString));
            if (selectable && !p->availableToPurchase) selectable->interactable = false;
        }
        SetActive(cell, "ListBg_MostPopular", row.mark == 1);
        SetActive(cell, "Img_MostPopular", row.mark == 1);
        SetActive(cell, "ListBg_BestValue", row.mark == 2);
        SetActive(cell, "Img_BestValue", row.mark == 2);
        // The cell's videos count toward the product it sells.
        if (auto* shopCell = cell->GetComponent<ShopCoinCell>()) {
            // Set before RefreshView so the refresh works with the new product. A row without a
            // product leaves the cell's own productType as it was.
            if (product >= 0) shopCell->productType = product;
            shopCell->RefreshView();
        }
        cell->SetActive(true);
        ++k;
    }
    // Cells past the shown rows (the free-coin cell aside) stay empty.
    for (size_t i = k; i < listItem.size() && i < 5; ++i)
        if (engine::GameObject* cell = listItem[i].Get()) cell->SetActive(false);
}

// Applies to the regular and step-double shops only; the double-coin shop keeps its layout. Cell 5
// is hidden, and the cells that have a row move to the heights in viewMainPosY while keeping their
// x.
void PopupShopCoin::SetViewMainNewUser() {
    if (ShopType() != CoinShopType::Regular && ShopType() != CoinShopType::StepDoubleCoin) return;
    for (size_t i = 0; i < listItem.size(); ++i) {
        engine::GameObject* cell = listItem[i].Get();
        if (!cell) continue;
        if (i == 5) {
            cell->SetActive(false);
            continue;
        }
        if (i < viewMainPosY.size() && i < listCoinItemIndex.size()) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform())) {
                engine::Vector2 at = rect->anchoredPosition();
                rect->SetAnchoredPosition({at.x, viewMainPosY[i]});
            }
        }
    }
}

void PopupShopCoin::OnPressPurchaseButton(int orderIndex) {
    productType = orderIndex;
    // Position 5 is the free-coin cell, which isn't bought through the store.
    if (orderIndex == 5) return;
    if (orderIndex < 0 || orderIndex >= static_cast<int>(listCoinItemIndex.size())) return;
    buyingItemIndex = listCoinItemIndex[static_cast<size_t>(orderIndex)];
    int product = IAPManager::CoinProductOfRow(buyingItemIndex);
    if (product < 0) return;
    bool started = IAPManager::Instance()->BuyForPopup(
        this, product, [](PopupShopCoin& shop, const sdk::StorePurchase& e) { shop.OnPurchaseSuccess(&e); },
        [](PopupShopCoin& shop, sdk::StorePurchaseFailure r) { shop.OnPurchaseFailed(r); });
    // The loading screen is taken down by the success and failure callbacks, so showing it for a
    // purchase that never started would leave it up.
    if (!started) return;
    UIManager::Instance()->ShowLoading();
    buyingItemListIndex = orderIndex;
    AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(
        static_cast<PopupKind>(purchaseTypeOfPopup), buyingItemIndex, GetPriceDollar(),
        SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// Price of the row last chosen, as held in buyingItemIndex, or 0 when the table has no such row.
float PopupShopCoin::GetPriceDollar() const {
    const auto& table = ServerDataTable::Instance()->m_dicTableCoin;
    auto it = table.find(buyingItemIndex);
    return it == table.end() ? 0.0f : it->second.price;
}

// Grants the coins first, then reports, then updates the payment records, then plays the coin
// effect. Without an event the grant is the same, but the purchase events, the payment record and
// SavePayInfo are skipped.
void PopupShopCoin::OnPurchaseSuccess(const sdk::StorePurchase* event) {
    if (event) purchaseEvent = *event;
    UIManager* ui = UIManager::Instance();
    ui->HideLoading();
    bool doubleShop = ShopType() == CoinShopType::DoubleCoin;
    AppEventManager::m_TempBox().coinProductType = doubleShop ? AppEventEnums::CoinPurchasedProductType::Double_Coin_Pack
                                                              : AppEventEnums::CoinPurchasedProductType::Regular_Coin_Pack;
    PlayerDataManager* player = PlayerDataManager::Instance();
    const auto& table = ServerDataTable::Instance()->m_dicTableCoin;
    auto row = table.find(buyingItemIndex);
    // A row of 1000 coins gives 1000, or 2000 in the double-coin shop; an id missing from the
    // table gives 0.
    int granted = row == table.end() ? 0 : row->second.coin * (doubleShop ? 2 : 1);
    // Read before the grant, because the events report the balance from before it.
    int before = player->Coin();
    player->IncreaseCoin(granted);

    AppEventManager* events = AppEventManager::Instance();
    float price = GetPriceDollar();
    // Reported counting from 1, so the first cell is position 1.
    int position = buyingItemListIndex + 1;
    int gid = PurchaseGid();
    if (event) {
        events->SendAppEventCoinPurchased(gid, before, granted, position, price);
        events->SendAppEventPurchased(gid, before, granted, position, price);
        events->SendAppEventCoinEarned(gid, before, granted, player->Coin(), ItemEarnedBy::Purchased_with_Real_Money);
        // Asked before RecordPayment below, so that this payment can't already count when deciding
        // whether it is the first.
        if (!player->IsPayUser())
            events->SendAppEventFirstTimePurchase(gid, before, granted, position, price, buyingItemIndex);
        events->SendAppEventPurchaseFunnelConfirmed(static_cast<PopupKind>(purchaseTypeOfPopup), before, buyingItemIndex,
                                                    price, SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
    } else {
        // Earned by videos: no money changed hands, so no purchase is reported.
        events->SendAppEventCoinEarned(gid, before, granted, player->Coin(), ItemEarnedBy::Package_Product);
    }

    // A paid purchase updates the purchase records; an unlock by videos is no payment and
    // leaves them, and the double-coin rules that follow the payments, alone.
    if (event) {
        IAPManager::RecordPayment(price);
        // PayCount is read after RecordPayment. A first payment made in the regular shop switches
        // the double-coin offer on, and a payment in the double-coin shop switches it off again.
        if (player->PayCount == 1 && ShopType() == CoinShopType::Regular) {
            player->EnabledDoubleShopCoin = true;
            ui->ShowDoubleShopCoinAlarm(true);
        } else if (doubleShop) {
            player->EnabledDoubleShopCoin = false;
            ui->ShowDoubleShopCoinAlarm(false);
        }
    }
    // Keeps OnEventClose from sending a second conversion event for a purchase reported here.
    purchaseReachedStep = Step::Purchased;
    SendAppEventPurchaseFunnel(before, Step::Purchased);

    // Stays set until OnEventClose clears it.
    UIManager::holdOnUpdateCoin = true;
    engine::Transform* from = nullptr;
    if (buyingItemListIndex >= 0 && buyingItemListIndex < static_cast<int>(listItem.size()))
        if (engine::GameObject* cell = listItem[static_cast<size_t>(buyingItemListIndex)].Get()) from = cell->transform();
    Action after = nullptr;
    // Tested after the payment rules above, so a first regular purchase leads straight to the
    // double shop, while a payment in the double shop has just cleared the flag and leads nowhere.
    // The Ref covers a shop that is gone by the time the effect ends.
    if (player->EnabledDoubleShopCoin)
        after = [self = engine::Ref<PopupShopCoin>(this)] {
            if (PopupShopCoin* shop = self.Get()) shop->OpenDoubleShopCoinAfterPurchased();
        };
    ui->ShowGetCoinEffect(from, {-165, 0}, after, granted);
    if (event) player->SavePayInfo();
}

void PopupShopCoin::OpenDoubleShopCoinAfterPurchased() {
    // Closed first, so that OnEventClose settles the coin bar before the double shop is opened.
    OnEventClose();
    AppEventManager::m_TempBox().adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance()->Open(PopupType::PopupCoinDoubleShop);
}

void PopupShopCoin::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    UIManager::Instance()->HideLoading();
    // Cancelling is the player's choice, so it is reported but opens no failure popup. The step
    // set here is what OnEventClose sends later; other failures leave the step unchanged.
    if (reason == sdk::StorePurchaseFailure::UserCancelled) {
        AppEventManager::Instance()->SendAppEventPurchaseFunnelCanceled(
            static_cast<PopupKind>(purchaseTypeOfPopup), buyingItemIndex, GetPriceDollar(),
            SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
        purchaseReachedStep = Step::ClickedPurchaseButton;
        return;
    }
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

void PopupShopCoin::WatchAdsToUnlock(int orderIndex) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (!CellOf(orderIndex)) return;
    // The position travels with the listener and is written to productType only when the video
    // finishes, since another button may have changed productType meanwhile.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<PopupShopCoin>(this), orderIndex] {
        PopupShopCoin* shop = self.Get();
        if (!shop) return;
        shop->productType = orderIndex;
        shop->PurchaseCompleted();
    };
    OrvikAdManager::ShowRewardedAd("WatchAdsToUnlockCoin", true);
}

// Null for a position without a row or a cell, and for a cell that carries no ShopCoinCell.
ShopCoinCell* PopupShopCoin::CellOf(int orderIndex) const {
    if (orderIndex < 0 || orderIndex >= static_cast<int>(listCoinItemIndex.size()) ||
        orderIndex >= static_cast<int>(listItem.size()))
        return nullptr;
    engine::GameObject* cell = listItem[static_cast<size_t>(orderIndex)].Get();
    return cell ? cell->GetComponent<ShopCoinCell>() : nullptr;
}

void PopupShopCoin::PurchaseCompleted() {
    // productType holds the position of the cell whose videos were watched.
    ShopCoinCell* cell = CellOf(productType);
    if (!cell) return;
    // Until enough videos are watched, only the cell's view is refreshed. Once reached, the two
    // buying fields are set here because no buy button was pressed to set them, and
    // OnPurchaseSuccess finds its row and cell through them.
    if (RechargeManager::IsReach(cell->Product())) {
        buyingItemListIndex = productType;
        buyingItemIndex = listCoinItemIndex[static_cast<size_t>(productType)];
        OnPurchaseSuccess(nullptr);
    }
    cell->RefreshView();
}

void PopupShopCoin::WatchAdsToGetFreeCoin() {
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<PopupShopCoin>(this)] {
        if (PopupShopCoin* shop = self.Get()) shop->WatchFreeCoinVideoCallback();
    };
    OrvikAdManager::ShowRewardedAd("WatchAdsToGetFreeCoin", true);
}

// Pays a fixed amount outside the purchase path: no row is looked up and no purchase step changes.
void PopupShopCoin::WatchFreeCoinVideoCallback() {
    PlayerDataManager::Instance()->IncreaseCoin(FreeCoinCount);
    UIManager::Instance()->ShowGetCoinEffect(freeCoin.Get(), {0, 0}, nullptr, FreeCoinCount);
}

void PopupShopCoin::SendAppEventPurchaseFunnel(int beforeCoin, Step step) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(
        static_cast<PopupKind>(purchaseTypeOfPopup), step, beforeCoin, buyingItemListIndex, GetPriceDollar(),
        SecondsSince(openedAt_));
}

void PopupShopCoin::OnEventClose() {
    Popup::OnEventClose();
    UIManager* ui = UIManager::Instance();
    // Releases the hold that OnPurchaseSuccess set, also when nothing was bought.
    UIManager::holdOnUpdateCoin = false;
    ui->SetCoinCurrencyMenuLayer(false);
    PopupManager* popups = PopupManager::Instance();
    PopupType top = popups->CurrentPopupType;
    bool inGame = SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
    // The item store keeps the coin bar raised in any scene, the two game-over popups only inside
    // a level. Closing over PopupGameOver in a level therefore leaves the bar up, while closing
    // onto plain play hides it.
    if (top == PopupType::PopupInGameItemStore ||
        (inGame && (top == PopupType::PopupGameOver || top == PopupType::PopupGameOverCollectInfo)))
        ui->SetCoinCurrencyMenuLayer(true);
    else if (inGame)
        ui->HideCoinCurrentMenuLayer();  // a running level shows the coin bar only over its stores
    // A purchase has already sent its event, so only a shop left without one reports here, with
    // the last step reached.
    if (purchaseReachedStep != Step::Purchased) SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
    PeriodEventData::CheckAndOpenPopup();
    OrvikAdManager::ShowInterstitialAdProb(false);
}

VEX_REGISTER_COMPONENT(PopupShopCoin);
