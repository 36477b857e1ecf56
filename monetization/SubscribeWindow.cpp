/*
 * Runs the VIP window, which sells the subscription and hands a subscriber the daily reward. Show
 * creates the window or returns the open one, and the static instance lets outside calls reach it.
 * For a subscriber, DayCheck blocks the reward button and starts a time sync; UpdateButtonState
 * must follow to unblock it through ButtonState. ButtonBuy serves both cases: it collects the
 * reward for a subscriber and starts a store purchase for others. A successful purchase leads back
 * into DayCheck.
 */
#include "monetization/SubscribeWindow.h"

#include "core/DataManager.h"
#include "core/InternetSyn.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/Application.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/RectTransform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "monetization/AppEventManager.h"
#include "monetization/IAPManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PurchasePacks.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

void Say(const engine::Ref<engine::Text>& t, const char* key) {
    if (engine::Text* text = t.Get()) text->SetText(LocalizeUtil::GetText(key));
}

}  // namespace

SubscribeWindow* SubscribeWindow::Show(std::function<void()> onClose) {
    // One window at a time: a second call gets the open one, which keeps the onClose it was made
    // with.
    if (SubscribeWindow* open = instance.Get()) return open;
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(TemplatePath);
    PopupManager* popups = PopupManager::Instance();
    engine::Transform* parent = popups->ParentPopupGroup.Get();
    if (!parent) parent = popups->transform();
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
    auto* window = go ? go->GetComponent<SubscribeWindow>() : nullptr;
    if (!window) {
        engine::Log::Error(std::string("SubscribeWindow: the template ") + TemplatePath + " does not load");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    go->transform()->SetAsLastSibling();
    window->m_PopupType = PopupType::PopopVip;
    window->onClose_ = std::move(onClose);
    // Set here as well as in Start, so that a second Show before Start has run still finds this
    // window.
    instance = window;
    return window;
}

// A window on the popup stack closes through the base class. One shown beside the stack, as Show
// does it, has to play the sound, turn itself off and destroy itself here.
void SubscribeWindow::OnEventClose() {
    if (IsOpenInStack()) {
        Popup::OnEventClose();
        return;
    }
    SoundSFX::Play(SFXIndex::PopupHideAfterClick);
    // Moved to a local and cleared first, so a repeated close cannot run it twice. It is called
    // last, when the window is already turned off and can be replaced by whatever the callback
    // opens.
    std::function<void()> after = std::move(onClose_);
    onClose_ = nullptr;
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
    if (after) after();
}

void SubscribeWindow::Start() {
    // No opening tween: the window is laid out at once.
    instance = this;
    // The coin bar stays usable above the window's dim, as over the shops.
    UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    InitUI();
    OrvikAdManager::HideBannerAd(true);
}

// Undoes what Start set up: the banner returns and the coin bar leaves its raised layer. The layer
// is lowered only while this window is still the registered one, so a window that has taken its
// place keeps the bar raised.
void SubscribeWindow::OnDisable() {
    Popup::OnDisable();
    OrvikAdManager::ShowBannerAd();
    // The spin loops without end, so it has to be stopped by hand.
    spin_.Kill();
    if (instance.Get() == this) {
        instance = nullptr;
        // The manager is checked for null because it may already be gone when the window is
        // disabled.
        if (UIManager* ui = UIManager::instance.Get()) ui->SetCoinCurrencyMenuLayer(false);
    }
}

void SubscribeWindow::InitUI() {
    if (engine::GameObject* spinner = rotateImg.Get()) spinner->SetActive(false);
    Say(TitleText, "VipTitle");
    Say(RemoveAdText, "RemoveInterstitial");
    Say(InfoText, "three_day_free");
    Say(RestoreText, "RestoreBuy");
    Say(RuleText, "SubscripeRule1");
    Say(PolicyText, "Policy");
    Say(AgreementText, "Agreement");
    // The three lists run in parallel and the shortest sets the limit. With the default lists, the
    // first line is the localized "everyday", the localized "GoldType" and then "  +30".
    for (size_t i = 0; i < rewardTextList.size() && i < rewardNumList.size() && i < nameStrList.size(); ++i)
        if (engine::Text* t = rewardTextList[i].Get())
            t->SetText(LocalizeUtil::GetText("everyday") + " " + LocalizeUtil::GetText(nameStrList[i]) + "  +" +
                       std::to_string(rewardNumList[i]));
    // This has to come last: for a subscriber, DayCheck replaces the InfoText set above.
    if (IAPManager::Instance()->isSubscribedOwned()) DayCheck();
    else Say(BuyText, "SureBuy");
}

// Puts the button into its waiting state, with the spinner turning, and asks for a time sync. The
// reward stays locked until ButtonState runs, so it cannot be collected before the sync has
// reported back.
void SubscribeWindow::DayCheck() {
    Say(InfoText, "subscribedAlready");
    isRewardBtnCanClick = false;
    Say(BuyText, "OwnBuy");
    if (engine::GameObject* spinner = rotateImg.Get()) {
        spinner->SetActive(true);
        // DayCheck can run again on an open window, after a purchase or through SynTimeLegal, so
        // an earlier spin is stopped before a new one starts.
        spin_.Kill();
        // One full turn every 3 seconds; linear easing keeps the speed even where one loop meets
        // the next.
        spin_ = engine::Tweens::LocalRotate(spinner->transform(), {0, 0, -360}, 3.0f, engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1);
    }
    if (startTimeSync) startTimeSync();
    else std::make_shared<InternetSyn>()->synTimeLegal();
}

// Ends the waiting state. The click flag is set even when today's reward was already taken;
// ButtonBuy checks that separately, and here only the button's text tells the two cases apart.
void SubscribeWindow::ButtonState() {
    isRewardBtnCanClick = true;
    spin_.Kill();
    if (engine::GameObject* spinner = rotateImg.Get()) spinner->SetActive(false);
    Say(BuyText, DataManager::IsTodayReceiveSubscribeReward() ? "hadReceive" : "sign_label_1");
}

void SubscribeWindow::SynTimeLegal() {
    if (SubscribeWindow* w = instance.Get()) w->DayCheck();
}

void SubscribeWindow::UpdateButtonState() {
    if (SubscribeWindow* w = instance.Get()) w->ButtonState();
}

void SubscribeWindow::ButtonBuy() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    IAPManager* iap = IAPManager::Instance();
    if (iap->isSubscribedOwned()) {
        // A press does nothing while the time sync is pending or once today's reward has been
        // taken.
        if (DataManager::IsTodayReceiveSubscribeReward() || !isRewardBtnCanClick) return;
        // The day is marked right after the grant, with no wait between, so a second press finds
        // it taken. ButtonState comes after the mark because it reads it to choose the text.
        CollectReward();
        DataManager::SetTodaySubscribeRewardReceive();
        ButtonState();
        return;
    }
    // The window may be closed while the store is still working. A purchase that succeeds then is
    // still recorded as a payment, at the product's listed price, though no window is left to
    // update.
    engine::Ref<SubscribeWindow> self = this;
    bool started = iap->BuyVip(
        [self](const sdk::StorePurchase& e) {
            if (SubscribeWindow* w = self.Get()) w->OnPurchaseSuccess(e);
            else IAPManager::RecordPayment(IAPManager::PriceDollar(IAPManager::StoreProductType::Vip));
        },
        [self](sdk::StorePurchaseFailure r) {
            if (SubscribeWindow* w = self.Get()) w->OnPurchaseFailed(r);
        });
    // The loading display is for a purchase that really started; the success and failure handlers
    // take it down.
    if (started) UIManager::Instance()->ShowLoading();
}

// Grants the rewards at once and lets PopIn merely show them, so closing the window during the
// animation loses nothing. The shorter of the two lists sets the count. The coin event reports the
// change in balance: going from 100 to 130 coins gives 30 earned and 130 in total.
void SubscribeWindow::CollectReward() {
    if (engine::GameObject* box = reawrdContainer.Get()) box->SetActive(true);
    PlayerDataManager* player = PlayerDataManager::Instance();
    int before = player->Coin();
    size_t n = std::min(rewardKeyList.size(), rewardNumList.size());
    for (size_t i = 0; i < n; ++i) {
        player->RewardServerItem(rewardKeyList[i], rewardNumList[i], ItemEarnedBy::Vip, -1, false);
        int index = static_cast<int>(i);
        bool last = i + 1 == n;
        StartCoroutine([this, index, last] { return PopIn(index, last); });
    }
    AppEventManager::m_TempBox().coinProductType = AppEventEnums::CoinPurchasedProductType::Vip;
    AppEventManager::Instance()->SendAppEventCoinEarned(PurchaseGid(), before, player->Coin() - before, player->Coin(),
                                                        ItemEarnedBy::Purchased_with_Real_Money);
}

engine::Routine SubscribeWindow::PopIn(int index, bool last) {
    co_await engine::WaitSeconds{delayTime * static_cast<float>(index)};
    SoundSFX::Play(SFXIndex::BuyBooster);
    engine::GameObject* box = reawrdContainer.Get();
    engine::GameObject* item = nullptr;
    if (box && rewardItem.Get()) {
        item = engine::Instantiate(rewardItem.Get(), box->transform(), false);
        item->SetActive(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(item->transform()))
            if (static_cast<size_t>(index) < posList.size()) rect->SetAnchoredPosition(posList[static_cast<size_t>(index)]);
        if (auto* image = item->GetComponent<engine::Image>())
            if (static_cast<size_t>(index) < rewardImg.size()) image->sprite = engine::Sprite::Named(rewardImg[static_cast<size_t>(index)]);
        if (engine::Transform* t = item->transform()->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<engine::Text>())
                text->SetText("x" + std::to_string(rewardNumList[static_cast<size_t>(index)]));
        item->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        if (liziEffect.Get()) {
            engine::GameObject* burst = engine::Instantiate(liziEffect.Get(), box->transform(), false);
            burst->SetActive(true);
            // The burst copies the item's position, so the two stay together even when posList has
            // no slot for this index.
            burst->transform()->SetLocalPosition(item->transform()->localPosition());
            engine::Object::Destroy(burst, 0.5f);
        }
        engine::Tweens::Scale(item->transform(), 1.8f, 0.3f).SetEase(engine::Ease::OutSine);
    }
    co_await engine::WaitSeconds{0.3f};
    if (item) engine::Tweens::Scale(item->transform(), 0.9f, 0.3f).SetEase(engine::Ease::InSine);
    co_await engine::WaitSeconds{0.3f};
    if (item) engine::Tweens::Scale(item->transform(), 1.5f, 0.3f).SetEase(engine::Ease::OutSine);
    co_await engine::WaitSeconds{0.3f};
    if (item) engine::Object::Destroy(item, 1.3f);
    // Only the last item hides the container, since earlier ones would cut off those still
    // showing. The next CollectReward turns it on again.
    if (last) {
        co_await engine::WaitSeconds{1.3f};
        if (engine::GameObject* b = reawrdContainer.Get()) b->SetActive(false);
    }
}

// Reports the purchase, records the payment and moves the window to its subscriber state. The
// events carry the unchanged coin balance and zero coins gained.
void SubscribeWindow::OnPurchaseSuccess(const sdk::StorePurchase& event) {
    purchaseEvent = event;
    UIManager::Instance()->HideLoading();
    PlayerDataManager* player = PlayerDataManager::Instance();
    int before = player->Coin();
    AppEventManager* events = AppEventManager::Instance();
    AppEventManager::m_TempBox().coinProductType = AppEventEnums::CoinPurchasedProductType::Vip;
    int gid = PurchaseGid();
    events->SendAppEventCoinPurchased(gid, before, 0, 0, priceDollarForLog);
    events->SendAppEventPurchased(gid, before, 0, 0, priceDollarForLog);
    // PayCount is read before RecordPayment is called, so the check sees the count as it stood
    // before this payment.
    if (player->PayCount == 0) events->SendAppEventFirstTimePurchase(gid, before, 0, 0, priceDollarForLog, 0);
    events->SendAppEventPurchaseFunnelConfirmed(AppEventEnums::PurchaseTypeOfPopup::Vip, before, 0, priceDollarForLog,
                                                SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
    IAPManager::RecordPayment(priceDollarForLog);
    // Nothing is granted now: the first daily reward waits for the time sync.
    DayCheck();
}

void SubscribeWindow::OnPurchaseFailed(sdk::StorePurchaseFailure reason) {
    UIManager::Instance()->HideLoading();
    // A cancel by the player is logged and shows no popup; any other failure opens the
    // purchase-failed popup instead.
    if (reason == sdk::StorePurchaseFailure::UserCancelled) {
        AppEventManager::Instance()->SendAppEventPurchaseFunnelCanceled(
            AppEventEnums::PurchaseTypeOfPopup::Vip, 0, priceDollarForLog,
            SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
        return;
    }
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

void SubscribeWindow::Restore() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    IAPManager::Instance()->RestorePurchases();
}

// Both page addresses come from the settings, so they can change without touching this code.
void SubscribeWindow::ClickPolicy() { engine::Application::OpenURL(engine::Settings::GetString("store.privacyPolicyUrl")); }

void SubscribeWindow::ClickAgreement() { engine::Application::OpenURL(engine::Settings::GetString("store.termsUrl")); }

VEX_REGISTER_COMPONENT(SubscribeWindow);
