/*
 * Fills the rows of the booster store and carries out a purchase. SetPopup looks up the packs of
 * one booster and gives each found record to a row through SetItem; the row keeps its own copy,
 * and OnPressBuyItem works from that copy alone. Coins and boosters change in PlayerDataManager,
 * while the HUD gets just the flight effect. The coin display raised by SetPopup is lowered again
 * when the store closes.
 */
#include "screens/hud/PopupInGameItemStore.h"

#include <string>

#include "board/BoosterRules.h"
#include "board/level/MapData.h"
#include "board/spawn/SpawnString.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "monetization/OrvikAdManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(ItemsInGameStore);
VEX_REGISTER_COMPONENT(PopupInGameItemStore);

namespace {

constexpr int kCategoryInGameItem = 1;

// A text of the table, else the template's own text (kept as the format).
std::string TextOr(std::string_view key, const std::string& fallback) {
    std::string text = LocalizeUtil::GetText(key);
    return text.empty() ? fallback : text;
}

// The five boosters the store sells go by their member names; anything else is "None".
const char* BoosterName(BoosterType type) {
    // Depends on the enum's order: whatever lies between Hammer and VBomb counts as sold here.
    return type >= BoosterType::Hammer && type <= BoosterType::VBomb ? booster_rules::MemberName(type) : "None";
}

// Hammer has no case of its own and uses the default, as would any booster added without a case.
SpawnStringEffectType FlightOf(BoosterType type) {
    switch (type) {
        case BoosterType::CandyPack: return SpawnStringEffectType::SuccessBuyCandyPack;
        case BoosterType::HBomb: return SpawnStringEffectType::SuccessBuyBoosterHBomb;
        case BoosterType::VBomb: return SpawnStringEffectType::SuccessBuyBoosterVBomb;
        default: return SpawnStringEffectType::SuccessBuyMagicHammer;
    }
}

// An index that matches no entry, such as -1, switches them all off.
void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& objs, int index) {
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (engine::GameObject* o = objs[i].Get()) o->SetActive(static_cast<int>(i) == index);
}

}  // namespace

// ---- a row ----

void ItemsInGameStore::SetItem(const PacketDataSpecItemData& _itemData, BoosterType _boosterType,
                               int _buyingItemListIndex) {
    // Sets the whole look of a row from one record. Each optional part is tested first, so a
    // template may leave parts out.
    buyingItemListIndex = _buyingItemListIndex;
    itemData = _itemData;
    hasItemData = true;
    boosterType = _boosterType;
    // The enum value is the index, so the icons must be listed in the order of BoosterType.
    ShowOnly(ObjsBoosterIcon, static_cast<int>(boosterType));
    // Marks 0 and 1 give -1, meaning no badge and no glow; mark 2 lights entry 1 and mark 3 entry
    // 2. Entry 0 is never lit.
    const int badge = itemData.mark > 1 ? itemData.mark - 1 : -1;
    ShowOnly(ObjsMark, badge);
    ShowOnly(ObjsMarkBG, badge);
    if (engine::GameObject* glow = ObjLabelEffect.Get()) glow->SetActive(badge >= 0);
    if (engine::Text* discount = TextDiscount.Get()) {
        // A rate of 0 hides the text; a rate of 30 reads "-30%" with the fallback format.
        discount->gameObject()->SetActive(itemData.sale_rate > 0);
        if (itemData.sale_rate > 0)
            discount->SetText(Format(TextOr("TextDiscount", "-{0}%"), std::to_string(itemData.sale_rate)));
    }
    // OnPressBuyItem makes the same choice. The two must stay alike, or the player would pay
    // another price than the row shows.
    const bool sale = itemData.onsale == 1;
    if (engine::Text* count = TextCount.Get()) count->SetText(std::to_string(sale ? itemData.sale_cnt : itemData.normal_cnt));
    if (engine::Text* cost = TextCost.Get()) cost->SetText(std::to_string(sale ? itemData.sale_price : itemData.normal_price));
    // The label's own text is the fallback, so a missing translation leaves it unchanged.
    if (engine::Text* best = textBest.Get()) best->SetText(TextOr("TextBest", best->text));
    if (engine::Text* popular = textPopular.Get()) popular->SetText(TextOr("TextPopular", popular->text));
}

// The order is: check the coins, report the event, take the coins, grant the boosters, show the
// flight, close. A row that never got a record ignores the press.
void ItemsInGameStore::OnPressBuyItem() {
    if (!hasItemData) return;
    const bool sale = itemData.onsale == 1;
    itemPrice = sale ? itemData.sale_price : itemData.normal_price;
    itemCount = sale ? itemData.sale_cnt : itemData.normal_cnt;
    PlayerDataManager* player = PlayerDataManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    // Having exactly the price is enough: 100 coins buy a pack for 100.
    if (player->coin < itemPrice) {
        popups->OpenPopupShopCoin();
        return;
    }
    CoinConsumed event;
    event.price = itemPrice;
    event.gid = MapData::main ? MapData::main->gid : 0;
    // Both balances are worked out before DecreaseCoin changes player->coin: 500 coins and a price
    // of 120 give 500 and 380.
    event.coinBefore = player->coin;
    event.coinAfter = player->coin - itemPrice;
    event.category = kCategoryInGameItem;
    // The index counts from 0 and the name from 1, so the third row is "Pack 3".
    event.itemName = Format("{0} Pack {1} : {2} Items", std::string(BoosterName(boosterType)),
                            std::to_string(buyingItemListIndex + 1), std::to_string(itemCount));
    event.iid = itemData.iid;
    if (sendCoinConsumed) sendCoinConsumed(event);
    else engine::Log::Info("CoinConsumed " + event.itemName + " price " + std::to_string(event.price));
    // If the coins cannot be taken, no boosters are granted and the store stays open.
    if (!player->DecreaseCoin(itemPrice)) return;
    // The purchase grants the boosters now; the flight only shows them arriving.
    player->IncreaseBoosterData(boosterType, itemCount, ItemEarnedBy::Purchased_with_Coins);
    if (CPanelGameUI* hud = CPanelGameUI::Instance.Get())
        hud->ThrowPurchasedBoosterItemEffect(FlightOf(boosterType), static_cast<int>(boosterType), itemCount,
                                             ItemEarnedBy::Purchased_with_Coins);
    // Closing the store through its own OnEventClose also hides the coin display, hence the
    // return. If another popup is current, that one is left alone and just the coin display is
    // hidden.
    if (popups->CurrentPopupType == PopupType::PopupInGameItemStore) {
        if (Popup* top = popups->CurrentPopup()) {
            top->OnEventClose();
            return;
        }
    }
    UIManager::Instance()->HideCoinCurrentMenuLayer();
}

// ---- the store ----

void PopupInGameItemStore::SetPopup(BoosterType boosterType, bool isTutorial) {
    // In the tutorial the coin display is not raised.
    if (!isTutorial) UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    const std::string n = std::to_string(static_cast<int>(boosterType));
    if (engine::Text* title = TextTitle.Get()) title->SetText(LocalizeUtil::GetText("BoosterTitle" + n));
    if (engine::Text* desc = TextDesc.Get()) desc->SetText(LocalizeUtil::GetText("BoosterDes" + n));
    listItems.clear();
    const auto& lists = PlayerDataManager::Instance()->dicBoosterItemList;
    // The lists are keyed by the server's item index, not by the BoosterType value. Without a list
    // or a base row, the popup shows title and description alone.
    auto list = lists.find(static_cast<int>(ServerDataTable::GetBoosterItemIndex(boosterType)));
    ItemsInGameStore* base = ObjBaseItem.Get();
    if (list == lists.end() || !base) return;
    const auto& shop = ServerDataTable::Instance()->m_dicTableItemShop;
    for (std::size_t k = 0; k < list->second.size(); ++k) {
        auto record = shop.find(list->second[k]);
        // A pack missing from the shop table is skipped, but k still counts it, so pack numbers
        // follow the player's list and may have gaps.
        if (record == shop.end()) continue;
        ItemsInGameStore* row = base;
        // The first pack uses the base row itself; later ones get a clone under the same parent.
        if (k > 0) row = engine::Instantiate(base, base->transform()->parent(), false);
        if (!row) continue;
        row->SetItem(record->second, boosterType, static_cast<int>(k));
        listItems.push_back(row);
    }
}

void PopupInGameItemStore::OnEventClose() {
    Popup::OnEventClose();
    UIManager::Instance()->HideCoinCurrentMenuLayer();
}

void PopupInGameItemStore::OnEnable() {
    Popup::OnEnable();
    // Tied to enabling and disabling, so the ad also goes away when the popup is switched off
    // without OnEventClose.
    OrvikAdManager::ShowNativeAd();
}

void PopupInGameItemStore::OnDisable() { OrvikAdManager::HideNativeAd(); }
