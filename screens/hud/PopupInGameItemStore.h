#pragma once
// The in-level booster store (popup 12): the packs of one booster as rows with count, price,
// discount and badge from the in-game shop table. Buying a row takes the coins, adds the
// boosters, flies them into the booster's HUD button and closes the store; too few coins
// send the player to the coin shop and leave the store open.
#include <functional>
#include <string>
#include <vector>

#include "core/PacketDataSpec.h"
#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class ItemsInGameStore : public engine::Behaviour {
public:
    BoosterType boosterType = BoosterType::NONE;
    engine::Ref<engine::GameObject> ButtonBuy;
    int buyingItemListIndex = 0;
    int itemCount = 0;
    int itemPrice = 0;
    PacketDataSpecItemData itemData;
    bool hasItemData = false;
    engine::Ref<engine::GameObject> ObjLabelEffect;
    std::vector<engine::Ref<engine::GameObject>> ObjsBoosterIcon;
    std::vector<engine::Ref<engine::GameObject>> ObjsMark;
    std::vector<engine::Ref<engine::GameObject>> ObjsMarkBG;
    engine::Ref<engine::Text> TextCost;
    engine::Ref<engine::Text> TextCount;
    engine::Ref<engine::Text> TextDiscount;
    engine::Ref<engine::Text> textPopular;
    engine::Ref<engine::Text> textBest;

    // What the coin-consumed analytics event carries.
    struct CoinConsumed {
        int price = 0, gid = 0, coinBefore = 0, coinAfter = 0, category = 0;
        std::string itemName;
        int iid = 0;
    };
    // Where that event goes (the analytics builders once they offer it; logged until then).
    static inline std::function<void(const CoinConsumed&)> sendCoinConsumed;

    void SetItem(const PacketDataSpecItemData& _itemData, BoosterType _boosterType, int _buyingItemListIndex);
    void OnPressBuyItem();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ButtonBuy", &ItemsInGameStore::ButtonBuy);
        f.Field("ObjLabelEffect", &ItemsInGameStore::ObjLabelEffect);
        f.Field("ObjsBoosterIcon", &ItemsInGameStore::ObjsBoosterIcon);
        f.Field("ObjsMark", &ItemsInGameStore::ObjsMark);
        f.Field("ObjsMarkBG", &ItemsInGameStore::ObjsMarkBG);
        f.Field("TextCost", &ItemsInGameStore::TextCost);
        f.Field("TextCount", &ItemsInGameStore::TextCount);
        f.Field("TextDiscount", &ItemsInGameStore::TextDiscount);
        f.Field("textPopular", &ItemsInGameStore::textPopular);
        f.Field("textBest", &ItemsInGameStore::textBest);
        f.Method("OnPressBuyItem", &ItemsInGameStore::OnPressBuyItem);
    }
};

class PopupInGameItemStore : public Popup {
public:
    std::vector<engine::Ref<ItemsInGameStore>> listItems;
    engine::Ref<ItemsInGameStore> ObjBaseItem;
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> TextDesc;

    void SetPopup(BoosterType boosterType, bool isTutorial);
    void OnEventClose() override;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("ObjBaseItem", &PopupInGameItemStore::ObjBaseItem);
        f.Field("TextTitle", &PopupInGameItemStore::TextTitle);
        f.Field("TextDesc", &PopupInGameItemStore::TextDesc);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
