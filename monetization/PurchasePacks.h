#pragma once
// What each bundle product holds, shared by the pack popups and the purchase manager (which
// grants a bundle the store delivers with no popup waiting for it).
#include <vector>

#include "engine/platform/DateTime.h"

#include "core/ServerItemIndex.h"
#include "monetization/AppEventTypes.h"
#include "monetization/IAPManager.h"
#include "ui/PopupType.h"

struct PackReward {
    ServerItemIndex kind = ServerItemIndex::None;
    int count = 0;
};

// The booster packs, by pack type (CandyPack 0, Hammer 1, HBomb 2, VBomb 3).
enum class BoosterPackType : int { CandyPack = 0, Hammer = 1, HBomb = 2, VBomb = 3 };

struct BoosterPackInfo {
    BoosterPackType type;
    const char* name;  // the member name, as the "BuyBoosterV2" keys write it
    IAPManager::StoreProductType product;
    PopupType popup;
    AppEventEnums::PurchaseTypeOfPopup purchasePopupType;
    AppEventEnums::CoinPurchasedProductType coinPurchaseProductType;
    ServerItemIndex booster;
};

// One row per pack type, in pack type order.
const std::vector<BoosterPackInfo>& BoosterPackTable();
// The row of a pack type or of a product; null for none.
const BoosterPackInfo* FindBoosterPack(BoosterPackType type);
const BoosterPackInfo* FindBoosterPackByProduct(IAPManager::StoreProductType product);

// The contents of a booster pack: its booster, then its coins.
constexpr int BoosterPackBoosterCount = 3;
constexpr int BoosterPackCoinCount = 100;
constexpr float BoosterPackPriceDollar = 1.99f;

// The starter pack's default contents and logged price.
const std::vector<PackReward>& StarterPackRewards();
constexpr float StarterPackPriceDollar = 2.9f;

// The seasonal pack's logged price.
constexpr float SeasonalPackPriceDollar = 4.99f;

// The level of the Game scene for the purchase events; -1 elsewhere.
int PurchaseGid();
// Whole seconds from t to now.
int SecondsSince(const engine::DateTime& t);

// The VIP subscription's logged price.
constexpr float VipPriceDollar = 9.99f;
