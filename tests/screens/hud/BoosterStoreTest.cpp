// The in-level booster store: its rows from the shop table, buying by a click, too few coins.
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/SoundManager.h"
#include "tests/screens/hud/HudFixture.h"
#include "screens/hud/PopupInGameItemStore.h"

namespace {

// Drives the booster store popup on a running level, from the shop table to the coins and the
// board. SetUp puts three pack ids in the hammer's list, removes the vertical bomb's list and only
// then starts the level. A test opens the store through Open, clicks a buy or close button, and
// reads the result from the player's profile, the popup stack and the recorded coin events. The
// table, the booster lists and the coin event hook belong to singletons and statics, so TearDown
// puts them back for the tests that follow.
class BoosterStoreTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        player = PlayerDataManager::Instance();
        ServerDataTable* table = ServerDataTable::Instance();
        // A pointer to the live table, so the packs written through it are the ones the store
        // reads; savedShop is the copy to go back to.
        shop = &table->m_dicTableItemShop;
        savedShop = *shop;
        savedLists = player->dicBoosterItemList;
        ItemsInGameStore::sendCoinConsumed = [this](const ItemsInGameStore::CoinConsumed& e) { events.push_back(e); };
        // Three hammer packs: plain, on sale with a discount and a badge, and one the table lacks.
        PacketDataSpecItemData plain;
        plain.iid = 9101;
        plain.normal_cnt = 3;
        plain.normal_price = 100;
        // Not on sale, so these two must be ignored: a row showing 99 or 1 would have read the
        // sale fields.
        plain.sale_cnt = 99;
        plain.sale_price = 1;
        PacketDataSpecItemData sale;
        sale.iid = 9102;
        sale.mark = 3;
        sale.normal_cnt = 5;
        sale.normal_price = 400;
        // Switches the row to the sale fields: 6 items for 300 instead of 5 for 400.
        sale.onsale = 1;
        sale.sale_cnt = 6;
        sale.sale_price = 300;
        sale.sale_rate = 25;
        (*shop)[9101] = plain;
        (*shop)[9102] = sale;
        // The order of the ids is the order of the rows. 9199 has no table entry and must be
        // skipped, not shown as an empty row.
        player->dicBoosterItemList[static_cast<int>(ServerItemIndex::BoosterHammer)] = {9101, 9102, 9199};
        player->dicBoosterItemList.erase(static_cast<int>(ServerItemIndex::BoosterVBomb));
        StartLevel();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is.
        ItemsInGameStore::sendCoinConsumed = nullptr;
        *shop = savedShop;
        player->dicBoosterItemList = savedLists;
        HudTest::TearDown();
    }
    // Returns null when the popup manager gives back something else than the store, so callers
    // assert on it first. The 30 frames let the popup get past its opening before a click.
    PopupInGameItemStore* Open(BoosterType type) {
        auto* store = dynamic_cast<PopupInGameItemStore*>(popups->Open(PopupType::PopupInGameItemStore));
        if (store) store->SetPopup(type, false);
        Frames(30);
        return store;
    }

    PlayerDataManager* player = nullptr;
    std::map<int, PacketDataSpecItemData>* shop = nullptr;
    std::map<int, PacketDataSpecItemData> savedShop;
    std::map<int, std::vector<int>> savedLists;
    std::vector<ItemsInGameStore::CoinConsumed> events;
};

TEST_F(BoosterStoreTest, RowsShowCountPriceDiscountAndBadge) {
    PopupInGameItemStore* store = Open(BoosterType::Hammer);
    ASSERT_NE(store, nullptr) << Errors();
    // Three ids in the list, two of them in the table.
    ASSERT_EQ(store->listItems.size(), 2u);
    EXPECT_EQ(store->TextTitle->text, "Hammer");
    struct Row {
        const char* count;
        const char* cost;
        bool discount;
        int badge;  // index of the badge shown, -1 none
    };
    // The badge index is one below the mark: mark 3 lights entry 2. The plain pack has no mark, so
    // -1 matches no entry and the inner loop expects each badge to be off.
    const std::vector<Row> rows = {{"3", "100", false, -1}, {"6", "300", true, 2}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ItemsInGameStore* row = store->listItems[i].Get();
        EXPECT_EQ(row->buyingItemListIndex, static_cast<int>(i));
        EXPECT_EQ(row->TextCount->text, rows[i].count);
        EXPECT_EQ(row->TextCost->text, rows[i].cost);
        EXPECT_EQ(row->TextDiscount->gameObject()->activeSelf(), rows[i].discount);
        EXPECT_TRUE(row->ObjsBoosterIcon[0]->activeSelf());
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(row->ObjsMark[static_cast<std::size_t>(b)]->activeSelf(), b == rows[i].badge) << i;
            EXPECT_EQ(row->ObjsMarkBG[static_cast<std::size_t>(b)]->activeSelf(), b == rows[i].badge) << i;
        }
        EXPECT_EQ(row->ObjLabelEffect->activeSelf(), rows[i].badge >= 0);
    }
    // Looks for the rate alone, so the wording around 25 may change freely.
    EXPECT_NE(store->listItems[1]->TextDiscount->text.find("25"), std::string::npos);
}

TEST_F(BoosterStoreTest, BoosterWithoutItemListKeepsTheTemplateRow) {
    PopupInGameItemStore* store = Open(BoosterType::VBomb);
    ASSERT_NE(store, nullptr);
    // No rows are made, and the template row itself must stay without item data, which is what
    // keeps its button idle.
    EXPECT_TRUE(store->listItems.empty());
    EXPECT_FALSE(store->ObjBaseItem->hasItemData);
    // Its buy button does nothing.
    player->coin = 5000;
    Click(store->ObjBaseItem->ButtonBuy.Get());
    EXPECT_EQ(player->coin, 5000);
    EXPECT_TRUE(events.empty());
}

// Row 1 is the sale pack: 1000 - 300 leaves 700 coins, and 1 + 6 makes 7 hammers. The coins and
// the stock change with the click itself; the flight to the booster button is only for show.
TEST_F(BoosterStoreTest, BuyingChargesTheSalePriceAddsTheBoostersAndCloses) {
    player->coin = 1000;
    player->BoosterCount[0] = 1;
    PopupInGameItemStore* store = Open(BoosterType::Hammer);
    ASSERT_NE(store, nullptr);
    Click(store->listItems[1]->ButtonBuy.Get());
    EXPECT_EQ(player->coin, 700);
    EXPECT_EQ(player->BoosterCount[0], 7);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].price, 300);
    EXPECT_EQ(events[0].coinBefore, 1000);
    EXPECT_EQ(events[0].coinAfter, 700);
    EXPECT_EQ(events[0].category, 1);
    EXPECT_EQ(events[0].iid, 9102);
    // The name counts packs from 1, so row index 1 is Pack 2, and it gives the sale count of 6.
    EXPECT_EQ(events[0].itemName, "Hammer Pack 2 : 6 Items");
    Frames(2);
    EXPECT_NE(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    // The flight runs and leaves the board at rest.
    EXPECT_EQ(game->throwingMoveEffectCount, 1);
    // Long enough for the flight to land. The counter must come back to 0, and the booster button
    // then shows the new stock.
    RunFor(2.1);
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
    EXPECT_EQ(layout->boosterUI[0]->booster->TextBoosterCount->text, "7");
}

TEST_F(BoosterStoreTest, TooFewCoinsChargesNothingAndOpensTheCoinShop) {
    // One coin short of the plain pack's 100, the closest failing case.
    player->coin = 99;
    player->BoosterCount[0] = 1;
    PopupInGameItemStore* store = Open(BoosterType::Hammer);
    ASSERT_NE(store, nullptr);
    Click(store->listItems[0]->ButtonBuy.Get());
    Frames(2);
    EXPECT_EQ(player->coin, 99);
    EXPECT_EQ(player->BoosterCount[0], 1);
    EXPECT_TRUE(events.empty());
    // The store stays in the stack under the coin shop, so closing the shop leads back to it.
    EXPECT_TRUE(store->IsOpenInStack());
    EXPECT_TRUE(popups->CurrentPopupType == PopupType::PopupShopCoin ||
                popups->CurrentPopupType == PopupType::PopupCoinDoubleShop);
}

// In a level the coin bar shows only over the stores: the coin shop's close button keeps it
// above the booster store the shop was opened from, and takes it away with nothing under.
TEST_F(BoosterStoreTest, ClosingTheCoinShopKeepsTheCoinBarOnlyOverTheStore) {
    scenes->CurrentSceneType = SceneType::Game;
    // The bar is the parent of the coin canvas; its active flag is what shows or hides the coins.
    engine::GameObject* bar = ui->canvasCoin->transform()->parent()->gameObject();
    for (bool overStore : {true, false}) {
        SCOPED_TRACE(overStore);
        player->coin = 99;
        PopupInGameItemStore* store = overStore ? Open(BoosterType::Hammer) : nullptr;
        // 99 coins cannot pay 100, so this click opens the coin shop above the store. The other
        // pass opens the shop directly, with nothing below.
        if (store) Click(store->listItems[0]->ButtonBuy.Get());
        else popups->OpenPopupShopCoin();
        // Gives the opening time to finish before the current popup is taken as the coin shop.
        RunFor(1.0);
        Popup* coinShop = popups->CurrentPopup();
        ASSERT_TRUE(popups->CurrentPopupType == PopupType::PopupShopCoin ||
                    popups->CurrentPopupType == PopupType::PopupCoinDoubleShop);
        EXPECT_TRUE(bar->activeSelf());
        Click(Child(coinShop, "ButtonClose"));
        RunFor(1.0);
        EXPECT_EQ(popups->CurrentPopupType, overStore ? PopupType::PopupInGameItemStore : PopupType::PopupNone);
        EXPECT_EQ(bar->activeSelf(), overStore);
        if (overStore) {
            EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
        }
        // Empties the stack, so the second pass really starts with no store under the shop.
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(BoosterStoreTest, CloseButtonClosesTheStoreWithItsSound) {
    // A Ref and not a raw pointer: closing may destroy the store, and the check below has to be
    // able to ask whether it still exists.
    engine::Ref<PopupInGameItemStore> store = Open(BoosterType::Hammer);
    ASSERT_TRUE(store);
    // Drops the sounds of the opening, so the count of 1 below belongs to the close click.
    engine::SoundManager::ClearCalls();
    Click(Child(store.Get(), "ButtonClose"));
    Frames(2);
    EXPECT_TRUE(!store || !store->IsOpenInStack());
    EXPECT_NE(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    EXPECT_EQ(PlayedSfx(SFXIndex::PopupHideAfterClick), 1);
}

}  // namespace
