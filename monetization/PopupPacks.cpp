#include "monetization/PopupPacks.h"

#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventManager.h"
#include "monetization/IAPManager.h"
#include "monetization/SubscribeWindow.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

using Step = AppEventEnums::PurchaseReachedStep;
using engine::PlayerPrefs;

namespace {

void SetPrettyPrice(const engine::Ref<engine::Text>& label, IAPManager::StoreProductType type) {
    engine::Text* t = label.Get();
    if (!t) return;
    // Without a store the template's price stays.
    if (std::optional<sdk::StoreProduct> p = IAPManager::Instance()->GetProduct(static_cast<int>(type)))
        t->SetText(IAPManager::GetPrettyLocalizedPriceString(p->localizedPriceString));
}

void GrantAll(const std::vector<PackReward>& rewards) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    for (const auto& r : rewards) player->RewardServerItem(r.kind, r.count, ItemEarnedBy::Package_Product, -1, false);
}

}  // namespace

// ---- booster packs ----

const BoosterPackInfo& PopupBoosterPack::Info() const {
    const BoosterPackInfo* info = FindBoosterPack(static_cast<BoosterPackType>(boosterPackType));
    return info ? *info : BoosterPackTable()[1];
}

void PopupBoosterPack::Start() {
    AppEventManager::m_TempBox().coinCategory = AppEventEnums::CoinCategory::Null;
    purchaseReachedStep = Step::PopupOpened;
    if (!DontDestroy) StartPopupTween();
    UIManager* ui = UIManager::Instance();
    ui->SetCoinCurrencyMenuLayer(true);
    SetPrettyPrice(textRatedPrice, Info().product);
    if (engine::Image* image = ImageRewardBoosterType.Get())
        if (auto sprite = ui->GetServerRewardItemTypeSprite(Info().booster)) image->sprite = sprite;
    if (engine::Text* t = TextRewardBoosterCount.Get()) t->SetText(std::to_string(rewardBoosterCount));
    if (engine::Text* t = TextRewardCoinCount.Get()) t->SetText(std::to_string(rewardCoinCount));
    AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(Info().purchasePopupType);
}

void PopupBoosterPack::OnPressButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Ref<PopupBoosterPack> self = this;
    bool started = IAPManager::Instance()->BuyProduct(
        static_cast<int>(Info().product),
        [self](const sdk::StorePurchase& e) {
            if (PopupBoosterPack* p = self.Get()) p->OnPurchaseSuccess(&e);
            else IAPManager::DefaultDeliveryGrant(static_cast<IAPManager::StoreProductType>(IAPManager::ProductIndex(e.productId)));
        },
        [self](sdk::StorePurchaseFailure r) {
            if (PopupBoosterPack* p = self.Get()) p->OnPurchaseFailed(r);
        });
    if (started) UIManager::Instance()->ShowLoading();
}

void PopupBoosterPack::OnPurchaseSuccess(const sdk::StorePurchase* event) {
    if (event) purchaseEvent = *event;
    UIManager* ui = UIManager::Instance();
    ui->HideLoading();
    const BoosterPackInfo info = Info();
    GrantAll({{info.booster, rewardBoosterCount}, {ServerItemIndex::Coin, rewardCoinCount}});
    AppEventManager::m_TempBox().coinProductType = info.coinPurchaseProductType;
    PlayerDataManager* player = PlayerDataManager::Instance();
    if (event) IAPManager::RecordPayment(priceDollar);
    player->EnabledDoubleShopCoin = true;
    ui->ShowDoubleShopCoinAlarm(true);
    purchaseReachedStep = Step::Purchased;
    OnEventClose();
    PlayerPrefs::SetInt(std::string("BuyBoosterV2") + info.name, 1);
    player->SavePayInfo();
}

void PopupBoosterPack::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    UIManager::Instance()->HideLoading();
    if (reason == sdk::StorePurchaseFailure::UserCancelled) {
        purchaseReachedStep = Step::ClickedPurchaseButton;
        return;
    }
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

void PopupBoosterPack::OnEventClose() {
    Popup::OnEventClose();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
    // After a purchase too: the kind's store follows.
    PopupManager::Instance()->Open(PopupType::PopupInGameItemStore);
}

// ---- starter pack ----

PopupStarterPack::PopupStarterPack() {
    for (const auto& r : StarterPackRewards()) {
        rewardType.push_back(static_cast<int>(r.kind));
        rewardCount.push_back(r.count);
    }
}

void PopupStarterPack::Start() {
    AppEventManager::m_TempBox().coinCategory = AppEventEnums::CoinCategory::Null;
    purchaseReachedStep = Step::PopupOpened;
    if (!DontDestroy) StartPopupTween();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    SetPrettyPrice(textRatedPrice, IAPManager::StoreProductType::StarterPack);
    for (size_t i = 0; i < textRewardCount.size() && i < rewardCount.size(); ++i)
        if (engine::Text* t = textRewardCount[i].Get()) t->SetText("x" + std::to_string(rewardCount[i]));
    AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(AppEventEnums::PurchaseTypeOfPopup::Starter_Pack_Popup);
}

void PopupStarterPack::OnPressButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Ref<PopupStarterPack> self = this;
    bool started = IAPManager::Instance()->BuyProduct(
        static_cast<int>(IAPManager::StoreProductType::StarterPack),
        [self](const sdk::StorePurchase& e) {
            if (PopupStarterPack* p = self.Get()) p->OnPurchaseSuccess(e);
            else IAPManager::DefaultDeliveryGrant(IAPManager::StoreProductType::StarterPack);
        },
        [self](sdk::StorePurchaseFailure r) {
            if (PopupStarterPack* p = self.Get()) p->OnPurchaseFailed(r);
        });
    UIManager* ui = UIManager::Instance();
    if (started) ui->ShowLoading();
    else ui->HideLoading();
}

void PopupStarterPack::OnPurchaseSuccess(const sdk::StorePurchase& event) {
    purchaseEvent = event;
    UIManager* ui = UIManager::Instance();
    ui->HideLoading();
    std::vector<PackReward> rewards;
    for (size_t i = 0; i < rewardType.size() && i < rewardCount.size(); ++i)
        rewards.push_back({static_cast<ServerItemIndex>(rewardType[i]), rewardCount[i]});
    GrantAll(rewards);
    AppEventManager::m_TempBox().coinProductType = AppEventEnums::CoinPurchasedProductType::Starter_Pack_1;
    IAPManager::RecordPayment(StarterPackPriceDollar);
    PlayerDataManager* player = PlayerDataManager::Instance();
    player->EnabledDoubleShopCoin = true;
    ui->ShowDoubleShopCoinAlarm(true);
    purchaseReachedStep = Step::Purchased;
    PlayerPrefs::SetInt("StarterPack_BUY", 1);
    player->SavePayInfo();
    OnEventClose();
}

void PopupStarterPack::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    UIManager::Instance()->HideLoading();
    if (reason == sdk::StorePurchaseFailure::UserCancelled) {
        purchaseReachedStep = Step::ClickedPurchaseButton;
        return;
    }
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

void PopupStarterPack::OnEventClose() {
    Popup::OnEventClose();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
}

// ---- offers after a won level ----

bool OpenPurchaseOfferAfterWin(int currentLevel, int lastPlayedLevel, std::function<void()> then) {
    if (currentLevel == 2 && PlayerPrefs::GetInt("StarterPack_BUY", 0) == 0) {
        Popup* pack = PopupManager::Instance()->Open(PopupType::PopupStarterPack, true, [then] {
            if (then) then();
        });
        if (pack) return true;
    }
    if (lastPlayedLevel % 5 == 0 && !IAPManager::Instance()->isSubscribedOwned()) {
        if (SubscribeWindow::Show(then)) return true;
    }
    return false;
}

VEX_REGISTER_COMPONENT(PopupBoosterPack);
VEX_REGISTER_COMPONENT(PopupStarterPack);
