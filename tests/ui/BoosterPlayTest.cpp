// The booster bar of a running level as the app boots it: each booster picked, cancelled and
// used with the mouse, the back key on a selected booster, and the offers without stock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/BoardManager.h"
#include "board/BoosterRules.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "core/IRVManager.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "tests/ui/BootedGameFixture.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "screens/hud/Booster.h"
#include "screens/hud/InGameUIBoosterUsingGuide.h"
#include "screens/hud/InGameUIOrientation.h"

namespace {

using Kind = BoosterType;

// Boots the app, plays level 1 and drives its booster bar through simulated clicks and back
// presses, then checks selection flags, stock, popups and the move count. Play() has to come first
// in a test, since it opens the level and waits until the board accepts input; Settle() does the
// same waiting after a booster has been used. The player events the booster rules send go through
// a global hook, which SetUp points at the events list of the running test and TearDown clears
// again.
class BoosterPlayTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        // The lambda captures this test object, so the hook may not outlive it; TearDown sets it
        // back to null. Each call becomes one "t/id/extra/count" string, which lets a test compare
        // a whole event at once.
        booster_rules::sendPlayerEvent = [this](int t, int id, int extra, int count) {
            events.push_back(std::to_string(t) + "/" + std::to_string(id) + "/" + std::to_string(extra) + "/" +
                             std::to_string(count));
        };
    }
    void TearDown() override {
        booster_rules::sendPlayerEvent = nullptr;
        // The stock test switches the status to Offline, and a failing ASSERT there returns before
        // the next case switches it back. Resetting it here keeps that from reaching later tests.
        IRVManager::status = IRVManager::NetworkVerified;
        BootedGameTest::TearDown();
    }
    // Level 1 running, its goals intro and tutorial sent away, the board at rest.
    GameMain* Play() {
        std::string error;
        EXPECT_TRUE(app::OpenLevel(1, error)) << error;
        // The start popup must be seen open before the wait for its end. With the second wait
        // alone, the condition would already hold before the popup has appeared, and the level
        // would count as ready too early.
        EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
        EXPECT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
        // Closes whatever popups follow, one per pass with a second of play between them. The
        // limit of five keeps a popup that refuses to close from hanging the test.
        for (int i = 0; i < 5 && Popups()->CurrentPopup(); ++i) {
            Popups()->CurrentPopup()->OnEventClose();
            driver.Advance(1.0);
        }
        GameMain* game = GameMain::main.Get();
        // The null check comes first because the lambda dereferences game. A missing game is still
        // returned as null, so callers assert on the result before using it; ASSERT cannot be used
        // in here, as it needs a function returning void.
        EXPECT_TRUE(game && RunUntil([game] { return game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait(); }, 5));
        driver.Advance(1.0);
        return game;
    }
    // Looks the kind up in the portrait layout, which suits the 720 x 1280 screen of the fixture.
    // Returns null when no button carries the kind.
    static ButtonBooster* Button(Kind kind) {
        InGameUIOrientationPortrait* layout = CPanelGameUI::Instance->varPortrait.Get();
        for (auto& b : layout->boosterUI)
            if (b.Get() && b->boosterType() == kind) return b.Get();
        return nullptr;
    }
    static InGameUIBoosterUsingGuide* Guide() { return CPanelGameUI::Instance->boosterGuide.Get(); }
    // The enum value is the index into BoosterCount, with Hammer at 0, so the order of the enum
    // and of the stock array must stay in step.
    static int Stock(Kind k) { return PlayerDataManager::Instance()->BoosterCount[static_cast<std::size_t>(k)]; }
    static engine::GameObject* Cell(int x, int y) { return BoardManager::main->GetSlot(x, y)->gameObject(); }
    // Until the booster's turn has ended and the board rests again.
    static void Settle(GameMain* game) {
        // The result of the wait is dropped: a turn that has not ended after 10 seconds is not
        // reported here but shows in the expectations that follow.
        RunUntil([game] { return game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait(); }, 10);
        engine::Engine::RunFor(0.5, 50.0);
    }

    engine::UiDriver driver;
    std::vector<std::string> events;
};

TEST_F(BoosterPlayTest, EachBoosterIsPickedCancelledAndUsedWithTheMouse) {
    GameMain* game = Play();
    ASSERT_NE(game, nullptr);
    // Goals out of reach: the candy pack clears the whole board, which would win level 1.
    for (std::size_t i = 0; i < game->countOfEachTargetCount.size(); ++i)
        if (game->countOfEachTargetCount[i] > 0) game->countOfEachTargetCount[i] = game->countOfEachTargetCountPreValue[i] = 900;
    // Two of each, so that one use leaves 1 and stays distinct from an empty stock, where a press
    // would open an offer instead.
    PlayerDataManager::Instance()->BoosterCount = {2, 2, 2, 2, 2};
    CPanelGameUI::Instance->UpdateTextBoosterCount();
    // Taken before the first booster and compared after each use, since boosters must not cost a
    // move.
    const int moves = game->moveCount;
    struct Case {
        Kind kind;
        const char* guideKey;
    } cases[] = {
        {Kind::Hammer, "HammerGuide"}, {Kind::CandyPack, "CandyGuide"}, {Kind::HBomb, "HBombGuide"}, {Kind::VBomb, "VBombGuide"}};
    // Counts the events expected so far: unchanged after a cancel, one more after each use, so 4
    // after the loop and 5 after the shuffle.
    std::size_t used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(booster_rules::MemberName(c.kind));
        ButtonBooster* button = Button(c.kind);
        ASSERT_NE(button, nullptr);
        Booster* b = button->booster.Get();
        ASSERT_TRUE(driver.Click(button->gameObject()));
        EXPECT_TRUE(b->onSelect);
        ASSERT_TRUE(Guide()->gameObject()->activeInHierarchy());
        EXPECT_EQ(Guide()->textGuide->text, LocalizeUtil::GetText(c.guideKey));
        // Shuffle is not among the cases, so its button can stand for the ones that are locked
        // while another booster is selected.
        EXPECT_FALSE(Button(Kind::Shuffle)->GetComponent<engine::Button>()->interactable) << "the others wait";
        // Pressed again: cancelled, nothing spent.
        ASSERT_TRUE(driver.Click(button->gameObject()));
        EXPECT_FALSE(b->onSelect);
        EXPECT_FALSE(Guide()->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Button(Kind::Shuffle)->GetComponent<engine::Button>()->interactable);
        EXPECT_EQ(Stock(c.kind), 2);
        EXPECT_EQ(events.size(), used);
        // Picked once more and used on the board's middle cell.
        ASSERT_TRUE(driver.Click(button->gameObject()));
        driver.Advance(0.3);
        ASSERT_TRUE(driver.Click(Cell(4, 4)));
        Settle(game);
        EXPECT_EQ(Stock(c.kind), 1);
        EXPECT_EQ(events.size(), ++used);
        EXPECT_FALSE(Guide()->gameObject()->activeInHierarchy());
        EXPECT_EQ(game->moveCount, moves);
    }
    ButtonBooster* shuffle = Button(Kind::Shuffle);
    ASSERT_TRUE(driver.Click(shuffle->gameObject()));
    // Shuffle takes no target cell: the click on its button already uses it. The test therefore
    // waits for usingBooster to drop instead of clicking the board.
    auto* shuffling = static_cast<BoosterShuffle*>(shuffle->booster.Get());
    EXPECT_TRUE(RunUntil([shuffling] { return !shuffling->usingBooster; }, 10));
    Settle(game);
    EXPECT_EQ(Stock(Kind::Shuffle), 1);
    EXPECT_EQ(events.size(), ++used);
    EXPECT_EQ(game->moveCount, moves);
    // The event is the same for all five boosters: t 100, id 2000, extra 0 and a count of 1.
    for (const std::string& e : events) EXPECT_EQ(e, "100/2000/0/1");
}

TEST_F(BoosterPlayTest, TheBackKeyCancelsASelectedBoosterAndTheNextOneOpensTheQuitPopup) {
    GameMain* game = Play();
    ASSERT_NE(game, nullptr);
    // Index 0 is the hammer. One in stock is enough for the press to select it rather than open an
    // offer.
    PlayerDataManager::Instance()->BoosterCount[0] = 1;
    ButtonBooster* hammer = Button(Kind::Hammer);
    ASSERT_TRUE(driver.Click(hammer->gameObject()));
    ASSERT_TRUE(hammer->booster->onSelect);
    driver.PressBack();
    EXPECT_FALSE(hammer->booster->onSelect);
    EXPECT_FALSE(CPanelGameUI::Instance->isPlayingBoosterItem);
    EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupNone);
    driver.Advance(0.5);
    // A click on a cell would use a hammer that was still selected. Stock staying at 1 with no
    // event shows that the back key ended the selection itself and not just its display.
    ASSERT_TRUE(driver.Click(Cell(4, 4)));
    driver.Advance(1.0);
    EXPECT_EQ(Stock(Kind::Hammer), 1);
    EXPECT_TRUE(events.empty());
    // The same key now finds no selected booster, so it goes on to the quit popup.
    driver.PressBack();
    EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameQuit);
}

TEST_F(BoosterPlayTest, WithoutStockAPressOffersTheBoosterAndSelectsNothing) {
    struct Case {
        const char* name;
        Kind kind;
        bool offline;
        bool boughtBefore;  // the "BuyBoosterV2" key of the kind is set
        PopupType opens;
    } cases[] = {
        {"offline", Kind::Hammer, true, false, PopupType::PopupConnectionLost},
        {"bought a pack before", Kind::Hammer, false, true, PopupType::PopupInGameItemStore},
        {"hammer pack", Kind::Hammer, false, false, PopupType::PopupBoosterPackHammer},
        {"candy pack", Kind::CandyPack, false, false, PopupType::PopupBoosterPackCandyPack},
        {"row pack", Kind::HBomb, false, false, PopupType::PopupBoosterPackHBomb},
        {"column pack", Kind::VBomb, false, false, PopupType::PopupBoosterPackVBomb},
        {"shuffle without coins", Kind::Shuffle, false, false, PopupType::PopupShopCoin},
    };
    GameMain* game = Play();
    ASSERT_NE(game, nullptr);
    // Too few coins for a shuffle, which leads that case to the coin shop. The amount is compared
    // again at the end to show that no offer spent anything.
    PlayerDataManager::Instance()->coin = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataManager::Instance()->BoosterCount = {0, 0, 0, 0, 0};
        CPanelGameUI::Instance->UpdateTextBoosterCount();
        IRVManager::status = c.offline ? IRVManager::Offline : IRVManager::NetworkVerified;
        // Written in every case, with 0 as well as 1: the second case sets the hammer's key, and
        // the third needs it cleared to reach the hammer pack.
        engine::PlayerPrefs::SetInt(std::string("BuyBoosterV2") + booster_rules::MemberName(c.kind), c.boughtBefore ? 1 : 0);
        ButtonBooster* button = Button(c.kind);
        ASSERT_TRUE(driver.Click(button->gameObject()));
        EXPECT_EQ(Popups()->CurrentPopupType, c.opens);
        EXPECT_FALSE(button->booster->onSelect);
        EXPECT_FALSE(CPanelGameUI::Instance->isPlayingBoosterItem);
        // Closes the offer so that the next case starts without a popup over the booster bar and
        // reads its own popup type.
        Popups()->CloseAllPopup(false);
        driver.Advance(0.5);
    }
    EXPECT_EQ(PlayerDataManager::Instance()->coin, 2);
    EXPECT_TRUE(events.empty());
}

}  // namespace
