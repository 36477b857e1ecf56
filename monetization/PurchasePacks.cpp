/*
 * Holds the fixed contents of the bundle products and two small helpers that supply values for
 * purchase events. The booster pack table is one static list, and both lookups walk it row by row,
 * so the pointers they return lead into that list and must not be freed. A lookup that matches no
 * row gives null, which callers have to check.
 */
#include "monetization/PurchasePacks.h"

#include "board/level/MapData.h"
#include "core/SceneControlManager.h"

using P = AppEventEnums::PurchaseTypeOfPopup;
using C = AppEventEnums::CoinPurchasedProductType;
using S = IAPManager::StoreProductType;

const std::vector<BoosterPackInfo>& BoosterPackTable() {
    // Built on the first call and kept until the program ends. CandyPack is the row whose product,
    // popup and event values carry the Bomb name.
    static const std::vector<BoosterPackInfo> table = {
        {BoosterPackType::CandyPack, "CandyPack", S::BoosterPackBomb, PopupType::PopupBoosterPackCandyPack,
         P::BoosterPackBomb, C::BoosterPackBomb, ServerItemIndex::BoosterCandyPack},
        {BoosterPackType::Hammer, "Hammer", S::BoosterPackHammer, PopupType::PopupBoosterPackHammer,
         P::BoosterPackHammer, C::BoosterPackHammer, ServerItemIndex::BoosterHammer},
        {BoosterPackType::HBomb, "HBomb", S::BoosterPackHBomb, PopupType::PopupBoosterPackHBomb, P::BoosterPackHBomb,
         C::BoosterPackHBomb, ServerItemIndex::BoosterHBomb},
        {BoosterPackType::VBomb, "VBomb", S::BoosterPackVBomb, PopupType::PopupBoosterPackVBomb, P::BoosterPackVBomb,
         C::BoosterPackVBomb, ServerItemIndex::BoosterVBomb},
    };
    return table;
}

const BoosterPackInfo* FindBoosterPack(BoosterPackType type) {
    for (const auto& row : BoosterPackTable())
        if (row.type == type) return &row;
    return nullptr;
}

const BoosterPackInfo* FindBoosterPackByProduct(IAPManager::StoreProductType product) {
    for (const auto& row : BoosterPackTable())
        if (row.product == product) return &row;
    return nullptr;
}

const std::vector<PackReward>& StarterPackRewards() {
    static const std::vector<PackReward> rewards = {
        {ServerItemIndex::Coin, 50},        {ServerItemIndex::BoosterHammer, 1}, {ServerItemIndex::BoosterCandyPack, 1},
        {ServerItemIndex::BoosterHBomb, 1}, {ServerItemIndex::BoosterVBomb, 1},
    };
    return rewards;
}

int PurchaseGid() {
    // The scene is tested first, so a map left over from a game is not reported elsewhere.
    if (SceneControlManager::Instance()->CurrentSceneType != SceneType::Game || !MapData::main) return -1;
    return MapData::main->gid;
}

int SecondsSince(const engine::DateTime& t) {
    // The cast drops the fraction: 2.9 seconds gives 2.
    return static_cast<int>((engine::DateTime::Now() - t).TotalSeconds());
}
