#pragma once
// The coin shop (also its double-coins form): one cell per shown coin package of the coin
// table, a free-coins video cell, purchases through the purchase manager.
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventTypes.h"
#include "sdk/StoreSdk.h"
#include "ui/Popup.h"

class ShopCoinCell;

class PopupShopCoin : public Popup {
public:
    enum class CoinShopType : int { Regular = 0, PushOpened = 1, DoubleCoin = 2, StepDoubleCoin = 3, CoinSaleEvent = 4 };
    static constexpr int FreeCoinCount = 9;

    int coinShopType = 0;  // a CoinShopType
    int purchaseTypeOfPopup = 0;  // an AppEventEnums::PurchaseTypeOfPopup
    // The package cells in display order; each holds "Text_Price2", "Button_Buy" (its child text
    // shows the price), "Tween/GroupRateMore/Text_RatePercent" and the four badge objects.
    std::vector<engine::Ref<engine::GameObject>> listItem;
    std::vector<float> viewMainPosY{210, 120, 30, -70, -193};
    engine::Ref<engine::Transform> freeCoin;
    engine::Ref<engine::Text> title, descirb, doubleTitle, doubleDes;
    // Optional: a dimming image of its own, faded in as the shop opens.
    engine::Ref<engine::Image> ImageBackBlocking;
    static constexpr float DimAlpha = 0.5f;
    static constexpr float DimFadeSeconds = 0.5f;

    // The coin table's ids of the shown cells, by position.
    std::vector<int> listCoinItemIndex;
    int buyingItemIndex = -1;
    int buyingItemListIndex = 0;
    int productType = 0;  // the cell position last pressed
    AppEventEnums::PurchaseReachedStep purchaseReachedStep = AppEventEnums::PurchaseReachedStep::PopupOpened;
    AppEventEnums::AdCompletedStepReached adCompletedStepReached = AppEventEnums::AdCompletedStepReached::None;
    std::optional<sdk::StorePurchase> purchaseEvent;

    CoinShopType ShopType() const { return static_cast<CoinShopType>(coinShopType); }

    void OnPressPurchaseButton(int orderIndex);
    void WatchAdsToGetFreeCoin();
    void WatchFreeCoinVideoCallback();
    // Asks for a rewarded video toward the cell's package; only the video's completion counts
    // it (PurchaseCompleted).
    void WatchAdsToUnlock(int orderIndex);
    // One more watched video toward the package of the cell at position productType; grants
    // it at the need, and redraws that cell's progress either way.
    void PurchaseCompleted();
    // The cell component of a shown package position; null past the shown packages.
    ShopCoinCell* CellOf(int orderIndex) const;
    // event is null for a watched-video unlock.
    void OnPurchaseSuccess(const sdk::StorePurchase* event);
    void OnPurchaseFailed(sdk::StorePurchaseFailure reason);
    void OpenDoubleShopCoinAfterPurchased();
    float GetPriceDollar() const;
    void InitViewMain();
    void SetViewMainNewUser();
    void OnEventClose() override;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("coinShopType", &PopupShopCoin::coinShopType);
        f.Field("purchaseTypeOfPopup", &PopupShopCoin::purchaseTypeOfPopup);
        f.Field("listItem", &PopupShopCoin::listItem);
        f.Field("viewMainPosY", &PopupShopCoin::viewMainPosY);
        f.Field("freeCoin", &PopupShopCoin::freeCoin);
        f.Field("title", &PopupShopCoin::title);
        f.Field("descirb", &PopupShopCoin::descirb);
        f.Field("doubleTitle", &PopupShopCoin::doubleTitle);
        f.Field("doubleDes", &PopupShopCoin::doubleDes);
        f.Field("ImageBackBlocking", &PopupShopCoin::ImageBackBlocking);
        f.Method("OnPressPurchaseButton", &PopupShopCoin::OnPressPurchaseButton);
        f.Method("WatchAdsToGetFreeCoin", &PopupShopCoin::WatchAdsToGetFreeCoin);
        f.Method("WatchAdsToUnlock", &PopupShopCoin::WatchAdsToUnlock);
    }

protected:
    void Start() override;

private:
    void SendAppEventPurchaseFunnel(int beforeCoin, AppEventEnums::PurchaseReachedStep step);
    engine::DateTime openedAt_;
};
