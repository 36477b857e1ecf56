/*
 * Runs three purchase popups, for booster, starter and seasonal packs, and picks the offer after a
 * won level. Start fills in prices and rewards, a press on the buy button hands IAPManager the
 * callbacks, and the success callback grants the items, sends the events, records the payment and
 * closes the popup. purchaseReachedStep follows the purchase and tells OnEventClose whether an
 * unfinished funnel still has to be reported. The coin count has to be read before the grant, as
 * the events work with the difference. The booster pack can also be earned by watching videos, and
 * then skips the payment part.
 */
#include "monetization/PopupPacks.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventManager.h"
#include "monetization/IAPManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/ShopCoinCell.h"
#include "monetization/ServicePopups.h"
#include "monetization/ShowRewardView.h"
#include "monetization/SubscribeWindow.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

using Step = AppEventEnums::PurchaseReachedStep;
using PopupKind = AppEventEnums::PurchaseTypeOfPopup;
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

// Runs from the step time in the event manager's shared box, unlike the conversion event, which
// counts from the popup's own openedAt_.
int FunnelSeconds() { return SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime); }

// The purchase events of a paid bundle, after its grant.
void SendPurchaseEvents(PopupKind popup, int before, float price) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    AppEventManager* events = AppEventManager::Instance();
    int gid = PurchaseGid();
    // before is the count ahead of the grant: 500 before and 1500 now gives 1000 gained, which
    // takes in the coins of the whole pack.
    int gained = player->Coin() - before;
    events->SendAppEventCoinPurchased(gid, before, gained, 0, price);
    events->SendAppEventPurchased(gid, before, gained, 0, price);
    events->SendAppEventCoinEarned(gid, before, gained, player->Coin(), ItemEarnedBy::Purchased_with_Real_Money);
    // The pack flows call this ahead of RecordPayment, so this payment is not yet recorded and a
    // PayCount of 0 means it is the first.
    if (player->PayCount == 0) events->SendAppEventFirstTimePurchase(gid, before, gained, 0, price, 0);
    events->SendAppEventPurchaseFunnelConfirmed(popup, before, 0, price, FunnelSeconds());
}

void SendCanceled(PopupKind popup, float price) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelCanceled(popup, 0, price, FunnelSeconds());
}

// A failed pack purchase: a cancel is reported and the funnel goes back to the purchase press;
// any other failure opens the failure popup.
void OnPackPurchaseFailed(sdk::StorePurchaseFailure reason, PopupKind popup, float price,
                          AppEventEnums::PurchaseReachedStep& reached) {
    UIManager::Instance()->HideLoading();
    if (reason == sdk::StorePurchaseFailure::UserCancelled) {
        SendCanceled(popup, price);
        // If the popup is closed after a cancel, OnEventClose reports this step as the one
        // reached. Other failures leave the step as it was.
        reached = AppEventEnums::PurchaseReachedStep::ClickedPurchaseButton;
        return;
    }
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

// Pops the granted items up; the coin labels wait for the coins to fly into the bar.
void PopUp(const std::vector<PackReward>& rewards) {
    // ShowRewardView takes kinds and counts as two lists matched by position, so both are filled
    // in the same pass.
    std::vector<ServerItemIndex> kinds;
    std::vector<int> counts;
    for (const auto& r : rewards) {
        kinds.push_back(r.kind);
        counts.push_back(r.count);
    }
    ShowRewardView::LoadPrefab(kinds, counts);
}

bool HasCoins(const std::vector<PackReward>& rewards) {
    // A coin entry with count 0 does not count: no coins would fly, and a held coin label would
    // wait for nothing.
    for (const auto& r : rewards)
        if (r.kind == ServerItemIndex::Coin && r.count > 0) return true;
    return false;
}

}  // namespace

// ---- booster packs ----

const BoosterPackInfo& PopupBoosterPack::Info() const {
    const BoosterPackInfo* info = FindBoosterPack(static_cast<BoosterPackType>(boosterPackType));
    // An unknown pack type falls back to the second table entry, so callers can use the reference
    // without a test. The table needs at least two entries.
    return info ? *info : BoosterPackTable()[1];
}

void PopupBoosterPack::Start() {
    openedAt_ = engine::DateTime::Now();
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
    if (engine::Text* t = textTitle.Get()) t->SetText(LocalizeUtil::GetText("BoosterPack"));
    if (engine::Text* t = textNow.Get()) t->SetText(LocalizeUtil::GetText("NowOnly"));
    // The video control counts toward this pack's product, whatever its template says.
    if (ShopCoinCell* cell = VideoCell()) {
        // Set ahead of RefreshView, which has to draw the cell for this product.
        cell->productType = static_cast<int>(Info().product);
        cell->RefreshView();
    }
}

void PopupBoosterPack::OnEnable() {
    Popup::OnEnable();
    OrvikAdManager::ShowNativeAd();
}

void PopupBoosterPack::OnDisable() {
    Popup::OnDisable();
    OrvikAdManager::HideNativeAd();
}

void PopupBoosterPack::OnPressButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(Info().purchasePopupType, 0, priceDollar,
                                                                         FunnelSeconds());
    // A store purchase passes &e, a non-null event, which OnPurchaseSuccess takes as the sign of a
    // payment. The loading layer appears only if the purchase started, and both callbacks take it
    // down again.
    bool started = IAPManager::Instance()->BuyForPopup(
        this, static_cast<int>(Info().product),
        [](PopupBoosterPack& p, const sdk::StorePurchase& e) { p.OnPurchaseSuccess(&e); },
        [](PopupBoosterPack& p, sdk::StorePurchaseFailure r) { p.OnPurchaseFailed(r); });
    if (started) UIManager::Instance()->ShowLoading();
}

void PopupBoosterPack::WatchAdsToUnlock() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The slot must be filled before ShowRewardedAd, which empties it into the request. The
    // reference instead of a bare this keeps a video that ends after the popup is gone from
    // reaching a dead object.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<PopupBoosterPack>(this)] {
        if (PopupBoosterPack* p = self.Get()) p->PurchaseCompleted();
    };
    OrvikAdManager::ShowRewardedAd("WatchAdsToUnlockBoosterPack", true);
}

void PopupBoosterPack::PurchaseCompleted() {
    ShopCoinCell* cell = VideoCell();
    IAPManager::StoreProductType product = cell ? cell->Product() : Info().product;
    // A finished video leads here, but the pack is granted only once IsReach holds for the
    // product; until then the cell is just redrawn.
    if (RechargeManager::IsReach(product)) OnPurchaseSuccess(nullptr);
    else if (cell) cell->RefreshView();
}

ShopCoinCell* PopupBoosterPack::VideoCell() const { return gameObject()->GetComponentInChildren<ShopCoinCell>(true); }

void PopupBoosterPack::OnPurchaseSuccess(const sdk::StorePurchase* event) {
    if (event) purchaseEvent = *event;
    UIManager* ui = UIManager::Instance();
    ui->HideLoading();
    PlayerDataManager* player = PlayerDataManager::Instance();
    // Read before GrantAll; afterwards the gained coins could no longer be told from the old ones.
    int before = player->Coin();
    // A copy rather than a reference, so the lines after OnEventClose need nothing from the popup.
    const BoosterPackInfo info = Info();
    const std::vector<PackReward> rewards = {{info.booster, rewardBoosterCount}, {ServerItemIndex::Coin, rewardCoinCount}};
    // The coin bar shows the new count as the coins land.
    if (HasCoins(rewards)) UIManager::holdOnUpdateCoin = true;
    GrantAll(rewards);
    AppEventManager::m_TempBox().coinProductType = info.coinPurchaseProductType;
    // A pack earned by videos is no payment: no purchase events or records, no double-coin offer.
    if (event) {
        SendPurchaseEvents(info.purchasePopupType, before, priceDollar);
        IAPManager::RecordPayment(priceDollar);
        player->EnabledDoubleShopCoin = true;
        ui->ShowDoubleShopCoinAlarm(true);
    } else {
        // Coins are still reported as earned, but under Package_Product instead of the real-money
        // source.
        AppEventManager::Instance()->SendAppEventCoinEarned(PurchaseGid(), before, player->Coin() - before,
                                                            player->Coin(), ItemEarnedBy::Package_Product);
    }
    // Set before OnEventClose, which would otherwise send a second conversion event for an
    // unfinished purchase.
    purchaseReachedStep = Step::Purchased;
    SendAppEventPurchaseFunnel(before, Step::Purchased);
    OnEventClose();
    PlayerPrefs::SetInt(std::string("BuyBoosterV2") + info.name, 1);
    player->SavePayInfo();
    PopUp(rewards);
}

void PopupBoosterPack::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    OnPackPurchaseFailed(reason, Info().purchasePopupType, priceDollar, purchaseReachedStep);
}

void PopupBoosterPack::SendAppEventPurchaseFunnel(int beforeCoin, Step step) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(Info().purchasePopupType, step, beforeCoin, 0,
                                                                          priceDollar, SecondsSince(openedAt_));
}

void PopupBoosterPack::OnEventClose() {
    Popup::OnEventClose();
    // A purchase has already sent its conversion event, so this covers closes without one, with
    // the coin count as it stands.
    if (purchaseReachedStep != Step::Purchased)
        SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
    // After a purchase too: the kind's store follows.
    if (openItemStore) openItemStore(ServerDataTable::GetBoosterTypeFromServerItemIndex(Info().booster));
}

// ---- starter pack ----

PopupStarterPack::PopupStarterPack() {
    // Kinds are stored as int beside their counts and cast back in OnPurchaseSuccess; position
    // ties the two lists together.
    for (const auto& r : StarterPackRewards()) {
        rewardType.push_back(static_cast<int>(r.kind));
        rewardCount.push_back(r.count);
    }
}

void PopupStarterPack::Start() {
    openedAt_ = engine::DateTime::Now();
    AppEventManager::m_TempBox().coinCategory = AppEventEnums::CoinCategory::Null;
    purchaseReachedStep = Step::PopupOpened;
    if (!DontDestroy) StartPopupTween();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    SetPrettyPrice(textRatedPrice, IAPManager::StoreProductType::StarterPack);
    // Stops at the shorter list, so a template with fewer labels than rewards, or more, is filled
    // as far as both reach. A count of 3 reads x3.
    for (size_t i = 0; i < textRewardCount.size() && i < rewardCount.size(); ++i)
        if (engine::Text* t = textRewardCount[i].Get()) t->SetText("x" + std::to_string(rewardCount[i]));
    AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(PopupKind::Starter_Pack_Popup);
}

void PopupStarterPack::OnPressButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(PopupKind::Starter_Pack_Popup, 0,
                                                                         StarterPackPriceDollar, FunnelSeconds());
    bool started = IAPManager::Instance()->BuyForPopup(
        this, static_cast<int>(IAPManager::StoreProductType::StarterPack),
        [](PopupStarterPack& p, const sdk::StorePurchase& e) { p.OnPurchaseSuccess(e); },
        [](PopupStarterPack& p, sdk::StorePurchaseFailure r) { p.OnPurchaseFailed(r); });
    UIManager* ui = UIManager::Instance();
    if (started) ui->ShowLoading();
    else ui->HideLoading();
}

void PopupStarterPack::OnPurchaseSuccess(const sdk::StorePurchase& event) {
    purchaseEvent = event;
    UIManager* ui = UIManager::Instance();
    ui->HideLoading();
    PlayerDataManager* player = PlayerDataManager::Instance();
    int before = player->Coin();
    std::vector<PackReward> rewards;
    // A kind without a count, or a count without a kind, is dropped.
    for (size_t i = 0; i < rewardType.size() && i < rewardCount.size(); ++i)
        rewards.push_back({static_cast<ServerItemIndex>(rewardType[i]), rewardCount[i]});
    // The hold comes before the grant, because the grant itself changes the coin count that the
    // bar would show at once.
    if (HasCoins(rewards)) UIManager::holdOnUpdateCoin = true;
    GrantAll(rewards);
    AppEventManager::m_TempBox().coinProductType = AppEventEnums::CoinPurchasedProductType::Starter_Pack_1;
    SendPurchaseEvents(PopupKind::Starter_Pack_Popup, before, StarterPackPriceDollar);
    IAPManager::RecordPayment(StarterPackPriceDollar);
    // Must be set before OnEventClose, which opens the double-coin shop when it finds this flag.
    player->EnabledDoubleShopCoin = true;
    ui->ShowDoubleShopCoinAlarm(true);
    purchaseReachedStep = Step::Purchased;
    SendAppEventPurchaseFunnel(before, Step::Purchased);
    // Bought before the close, whose offers read it.
    PlayerPrefs::SetInt("StarterPack_BUY", 1);
    if (servicePopupHooks.starterPackBought) servicePopupHooks.starterPackBought();
    player->SavePayInfo();
    OnEventClose();
    PopUp(rewards);
}

void PopupStarterPack::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    OnPackPurchaseFailed(reason, PopupKind::Starter_Pack_Popup, StarterPackPriceDollar, purchaseReachedStep);
}

void PopupStarterPack::SendAppEventPurchaseFunnel(int beforeCoin, Step step) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(PopupKind::Starter_Pack_Popup, step, beforeCoin,
                                                                          0, StarterPackPriceDollar, SecondsSince(openedAt_));
}

void PopupStarterPack::OnEventClose() {
    Popup::OnEventClose();
    if (purchaseReachedStep != Step::Purchased)
        SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
    UIManager* ui = UIManager::Instance();
    // In the lobby only the layer set in Start is undone; in other scenes the coin bar is hidden.
    if (SceneControlManager::Instance()->CurrentSceneType == SceneType::Lobby) ui->SetCoinCurrencyMenuLayer(false);
    else ui->HideCoinCurrentMenuLayer();
    // The flag belongs to the player, not to this purchase: if a booster pack has left it set,
    // closing without buying opens the shop too.
    if (PlayerDataManager::Instance()->EnabledDoubleShopCoin) {
        AppEventManager::m_TempBox().adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Automatic_Popup;
        PopupManager::Instance()->Open(PopupType::PopupCoinDoubleShop);
    }
}

// ---- seasonal pack ----

std::optional<std::string> PeriodEventOldPriceText(const sdk::StoreProduct& product, int discountRate) {
    // 100% off leaves no price to divide back to; outside 0..99 it is no discount at all.
    if (discountRate < 0 || discountRate >= 100) return std::nullopt;
    // The price is what is left after the discount, so it is divided by the remaining share: 8 at
    // 20% off gives 8 / 0.8 = 10, and 0% returns the price itself.
    float before = static_cast<float>(product.localizedPrice) / ((100 - discountRate) / 100.0f);
    return product.isoCurrencyCode + " " + Format("{0}", before);
}

void PopupPeriodEventPack::Start() {
    openedAt_ = engine::DateTime::Now();
    AppEventManager::m_TempBox().coinCategory = AppEventEnums::CoinCategory::Null;
    purchaseReachedStep = Step::PopupOpened;
    if (!DontDestroy) StartPopupTween();
    UIManager* ui = UIManager::Instance();
    ui->SetCoinCurrencyMenuLayer(true);
    if (std::optional<sdk::StoreProduct> p = IAPManager::Instance()->GetProduct(static_cast<int>(StoreProduct()))) {
        if (engine::Text* t = TextRatedPrice.Get())
            t->SetText(IAPManager::GetPrettyLocalizedPriceString(p->localizedPriceString));
        if (engine::Text* t = TextOldPrice.Get()) {
            std::optional<std::string> old = PeriodEventOldPriceText(*p, discountRate);
            // A rate outside 0 to 99 clears the old price, so no template price is left standing
            // as a discount.
            t->SetText(old ? *old : std::string());
        }
    }
    // The two number lists decide how many boosters there are; pictures and labels are checked
    // apart, so a missing one does not stop the other.
    for (size_t i = 0; i < rewardBoosterType.size() && i < rewardBoosterCount.size(); ++i) {
        if (i < ImageRewardBoosterType.size())
            if (engine::Image* image = ImageRewardBoosterType[i].Get())
                if (auto sprite = ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(rewardBoosterType[i])))
                    image->sprite = sprite;
        if (i < TextRewardBoosterCount.size())
            if (engine::Text* t = TextRewardBoosterCount[i].Get()) t->SetText("x" + std::to_string(rewardBoosterCount[i]));
    }
    if (engine::Text* t = TextRewardCoinCount.Get()) t->SetText("x" + std::to_string(rewardCoinCount));
    if (engine::Text* t = TextDiscountRate.Get()) t->SetText(Format("{0}% off", discountRate));
    AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(PopupKind::PeriodEventChristmasPack);
    // Needed before Update, which is called right away so that the countdown has text before the
    // next frame.
    endDateTime = PeriodEventData::GetPeriodEndDateTime(Event());
    Update();
}

std::string PopupPeriodEventPack::RemainTimeText() const {
    double left = (endDateTime - engine::DateTime::Now()).TotalSeconds();
    // Stops at zero once the window has ended, and drops fractions: 59.9 s is formatted as 59.
    return Utils::GetTimeFormat(left > 0 ? static_cast<int>(left) : 0);
}

void PopupPeriodEventPack::Update() {
    if (engine::Text* t = TextRemainTime.Get()) t->SetText(RemainTimeText());
}

void PopupPeriodEventPack::OnPressButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(PopupKind::PeriodEventChristmasPack, 0,
                                                                         priceDollarForLog, FunnelSeconds());
    // A payment that arrives once the pack has closed still brings its contents.
    bool started = IAPManager::Instance()->BuyForPopup(
        this, static_cast<int>(StoreProduct()),
        [](PopupPeriodEventPack& p, const sdk::StorePurchase& e) { p.OnPurchaseSuccess(e); },
        [](PopupPeriodEventPack& p, sdk::StorePurchaseFailure r) { p.OnPurchaseFailed(r); }, DeliveredGrant());
    UIManager* ui = UIManager::Instance();
    if (started) ui->ShowLoading();
    else ui->HideLoading();
}

std::vector<PackReward> PopupPeriodEventPack::Contents() const {
    std::vector<PackReward> rewards;
    for (size_t i = 0; i < rewardBoosterType.size() && i < rewardBoosterCount.size(); ++i)
        rewards.push_back({static_cast<ServerItemIndex>(rewardBoosterType[i]), rewardBoosterCount[i]});
    // Coins come last, and a count of 0 or less adds no entry.
    if (rewardCoinCount > 0) rewards.push_back({ServerItemIndex::Coin, rewardCoinCount});
    return rewards;
}

namespace {

// A paid seasonal pack: its contents, the purchase events, the payment and the bought flag.
void GrantPeriodEventPack(const std::vector<PackReward>& rewards, float price, PeriodEvent event) {
    // Touches no popup, so it serves both the open pack and the payment delivered after closing.
    // Events go first, while the payment is not yet recorded; the bought flag and the save follow
    // it.
    PlayerDataManager* player = PlayerDataManager::Instance();
    int before = player->Coin();
    GrantAll(rewards);
    AppEventManager::m_TempBox().coinProductType = AppEventEnums::CoinPurchasedProductType::PeriodEventChristmasPack;
    SendPurchaseEvents(PopupKind::PeriodEventChristmasPack, before, price);
    IAPManager::RecordPayment(price);
    PeriodEventData::SetBuyPeriodEventPack(event);
    player->SavePayInfo();
}

}  // namespace

IAPManager::SuccessCallback PopupPeriodEventPack::DeliveredGrant() const {
    // Contents, price and event are copied when the buy button is pressed, with no pointer to the
    // popup, so the callback works after it is destroyed and grants what was on offer at the
    // press.
    return [rewards = Contents(), price = priceDollarForLog, event = Event()](const sdk::StorePurchase&) {
        GrantPeriodEventPack(rewards, price, event);
    };
}

void PopupPeriodEventPack::OnPurchaseSuccess(const sdk::StorePurchase& event) {
    purchaseEvent = event;
    UIManager::Instance()->HideLoading();
    // GrantPeriodEventPack reads its own count inside; this one is for the conversion event below,
    // and must also precede the grant.
    int before = PlayerDataManager::Instance()->Coin();
    GrantPeriodEventPack(Contents(), priceDollarForLog, Event());
    purchaseReachedStep = Step::Purchased;
    SendAppEventPurchaseFunnel(before, Step::Purchased);
    OnEventClose();
}

void PopupPeriodEventPack::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    OnPackPurchaseFailed(reason, PopupKind::PeriodEventChristmasPack, priceDollarForLog, purchaseReachedStep);
}

void PopupPeriodEventPack::SendAppEventPurchaseFunnel(int beforeCoin, Step step) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(PopupKind::PeriodEventChristmasPack, step,
                                                                          beforeCoin, 0, priceDollarForLog,
                                                                          SecondsSince(openedAt_));
}

void PopupPeriodEventPack::OnEventClose() {
    Popup::OnEventClose();
    if (purchaseReachedStep != Step::Purchased)
        SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
    // Runs after a purchase as well as after a plain close; for a purchase RecordPayment has been
    // called by then, ahead of the PayCount test inside.
    PeriodEventData::OnEventClosePeriodEventPopup();
}

// ---- offers after a won level ----

bool OpenPurchaseOfferAfterWin(int currentLevel, int lastPlayedLevel, std::function<void()> then) {
    // Returns true when an offer has opened and has been given then; on false, then was not called
    // here, so going on is up to the caller. If the starter pack fails to open, the subscription
    // test below still gets its turn.
    if (currentLevel == 2 && PlayerPrefs::GetInt("StarterPack_BUY", 0) == 0) {
        Popup* pack = PopupManager::Instance()->Open(PopupType::PopupStarterPack, true, [then] {
            if (then) then();
        });
        if (pack) return true;
    }
    // Passes for levels 5, 10, 15 and also for 0. After level 1 with current level 2 the remainder
    // is 1, so a starter pack already bought means no offer.
    if (lastPlayedLevel % 5 == 0 && !IAPManager::Instance()->isSubscribedOwned()) {
        if (SubscribeWindow::Show(then)) return true;
    }
    return false;
}

VEX_REGISTER_COMPONENT(PopupBoosterPack);
VEX_REGISTER_COMPONENT(PopupStarterPack);
VEX_REGISTER_COMPONENT(PopupPeriodEventPack);
