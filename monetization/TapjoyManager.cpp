/*
 * Connects to the offer wall SDK, keeps content requested for one placement and converts the
 * wall's own currency into coins. The listener installed in OnEnable drives it: a successful
 * connection creates the placement, requests content and asks for the balance, and a balance
 * starts a spend whose reply credits the coins. pendingSpend_ links the last two steps, holding
 * the amount from the request until its reply or failure.
 */
#include "monetization/TapjoyManager.h"

#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/Log.h"
#include "monetization/ServicePopups.h"
#include "sdk/WallSdk.h"

// The popup is optional: with no hook installed the coins are still granted, just not shown.
void CreditWallCoins(int amount, int earnedBy) {
    PlayerDataManager::Instance()->RewardServerItem(ServerItemIndex::Coin, amount, static_cast<ItemEarnedBy>(earnedBy),
                                                    -1, false);
    if (servicePopupHooks.showReward) servicePopupHooks.showReward(ServerItemIndex::Coin, amount);
}

void TapjoyManager::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TapjoyManager::OnEnable() {
    engine::Ref<TapjoyManager> self(this);
    sdk::OfferWallSdk::Listener l;
    auto sdkNow = [] { return &sdk::OfferWallSdk::Current(); };
    l.onConnectSuccess = [self] {
        engine::Log::Info("Connect Success");
        if (TapjoyManager* m = self.Get()) m->CreateTapjoyPlacement();
    };
    l.onRequestSuccess = [sdkNow](const std::string& p) { sdkNow()->IsContentAvailable(p); };
    l.onRequestFailure = [sdkNow](const std::string& p) { sdkNow()->RequestContent(p); };
    l.onContentReady = [](const std::string&) {};
    l.onContentShow = [self, sdkNow](const std::string& p) {
        // Showing content requests the next one at once and asks for the balance, which may start
        // a spend through OnBalance.
        sdkNow()->RequestContent(p);
        if (TapjoyManager* m = self.Get()) m->GetCurrencyBalance();
    };
    l.onContentDismiss = [sdkNow](const std::string& p) { sdkNow()->RequestContent(p); };
    l.onGetCurrencyBalanceResponse = [self](const std::string& c, int b) {
        if (TapjoyManager* m = self.Get()) m->OnBalance(c, b);
    };
    l.onSpendCurrencyResponse = [self](const std::string& c, int b) {
        if (TapjoyManager* m = self.Get()) m->OnSpend(c, b);
    };
    l.onSpendCurrencyFailure = [self](const std::string&) {
        // A failed spend must release pendingSpend_, because OnBalance starts a new spend only
        // when it is 0.
        if (TapjoyManager* m = self.Get()) m->CurrencyAmount = m->pendingSpend_ = 0;
    };
    l.onGetCurrencyBalanceFailure = [](const std::string&) {};
    sdk::OfferWallSdk::Current().SetListener(std::move(l));
}

void TapjoyManager::OnDisable() { sdk::OfferWallSdk::Current().SetListener({}); }

// More than a query: while unconnected, each call asks for a connection and answers false. A later
// call sees the result.
bool TapjoyManager::isTapjoyConnect() {
    sdk::OfferWallSdk& wall = sdk::OfferWallSdk::Current();
    if (wall.IsConnected()) return true;
    wall.Connect();
    return false;
}

bool TapjoyManager::IsContentReady(const std::string& placementName) {
    if (!isTapjoyConnect()) return false;
    if (!GetPlacement(placementName)) return false;
    return sdk::OfferWallSdk::Current().IsContentReady(placementName);
}

std::optional<std::string> TapjoyManager::GetPlacement(const std::string& placementName) const {
    // The launch, close, main-menu, pause and level-up placements are looked up by name but
    // never created.
    if (placementName == OfferwallPlacementName && OfferwallPlacement) return placementName;
    return std::nullopt;
}

// Shows the offer wall placement whatever name is passed.
void TapjoyManager::ShowTapjoyPlacement(const std::string& /*placementName*/) {
    if (IsContentReady(OfferwallPlacementName)) sdk::OfferWallSdk::Current().ShowContent(OfferwallPlacementName);
}

void TapjoyManager::GetCurrencyBalance() {
    if (sdk::OfferWallSdk::Current().IsConnected()) sdk::OfferWallSdk::Current().GetCurrencyBalance();
}

void TapjoyManager::CreateTapjoyPlacement() {
    sdk::OfferWallSdk& wall = sdk::OfferWallSdk::Current();
    wall.CreatePlacement(OfferwallPlacementName);
    OfferwallPlacement = true;
    wall.RequestContent(OfferwallPlacementName);
    // Picks up currency that is already on the balance when the connection is made.
    wall.GetCurrencyBalance();
}

void TapjoyManager::OnBalance(const std::string& currency, int balance) {
    CurrencyName = currency;
    CurrencyAmount = balance;
    // While a spend waits for its reply the balance still holds it: spending again would
    // credit the same currency twice.
    if (balance >= 1 && pendingSpend_ == 0) {
        // For example, a balance of 30 sets pendingSpend_ to 30 and spends 30; a second report of
        // 30 before the reply changes nothing here, and the reply then credits 30 once.
        pendingSpend_ = balance;
        sdk::OfferWallSdk::Current().SpendCurrency(balance);
    }
}

void TapjoyManager::OnSpend(const std::string& currency, int /*newBalance*/) {
    CurrencyName = currency;
    // The credit comes from the remembered amount, since the reply carries only the new balance.
    // Clearing it first lets the next balance be spent.
    const int amount = pendingSpend_;
    pendingSpend_ = 0;
    if (amount <= 0) return;  // a reply no spend of ours asked for
    CreditWallCoins(amount, 43);
}

VEX_REGISTER_COMPONENT(TapjoyManager);
