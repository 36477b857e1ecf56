// The level popups driven through the event system: the goals intro, the lite tutorial, the
// out-of-moves offer, the quit popup and the clear popup.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>
#include <string>
#include <vector>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "monetization/AppEventSink.h"
#include "monetization/OrvikAdManager.h"
#include "tests/support/ScreenRect.h"
#include "tests/ui/UiFixture.h"
#include "screens/popups/PopupGameMessage.h"
#include "screens/popups/PopupGameOver.h"
#include "screens/popups/PopupGameQuit.h"
#include "screens/popups/PopupGameStart.h"
#include "screens/popups/PopupLiteTutorial.h"

namespace {

// Opens each level popup over a bare play session and checks what the player sees and what the
// popup does to that session. The base fixture's SetUp creates a GameMain and stages a level in
// MapData::main; a test may stage its own goals, then opens a popup directly or through a loss,
// lets popup time pass, and taps. Results are read back from GameMain, the coin balance, the sound
// log and the popup manager. Much of that state is static and outlives a test, so SetUp and
// TearDown reset it, and tests that loop over cases reset what they count.
struct Goal {
    const char* code;
    int count;
    // What remains, not what was collected: {"N1", 20, 1} is a goal of 20 with 19 already done.
    int left;
};

// The play session here is a lone GameMain component with no game scene around it. Tests therefore
// set its fields by hand and call its methods directly, then read the same fields to see what a
// popup did.
class LevelPopupsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const auto& [index, clip] : SoundSFX::dicString) engine::SoundManager::RegisterClip(clip);
        // The finish listener and the three-move flag are statics, so a value left by an earlier
        // test would leak into this one.
        OrvikAdManager::adsFinishListerner = nullptr;
        GameMain::rewardMove3ByADStart = false;
        // The profile loads the shipped tables as it starts: the shop entry goes in after.
        PlayerDataManager::Instance();
        Frames(2);
        PacketDataSpecItemData item;
        item.iid = PopupGameOver::ContinueShopItem;
        item.normal_price = kPrice;
        ServerDataTable::Instance()->m_dicTableItemShop[item.iid] = item;
        // Created after the shop entry is in place and before Stage, which writes to it through
        // the game pointer.
        game = engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
        Stage({{"N1", 20, 20}, {"N3", 15, 15}, {"J", 30, 30}});
    }
    // Undoes the static state before the base fixture goes down: the listener and the flag, the
    // shop table SetUp added to, and the level held by MapData::main.
    void TearDown() override {
        OrvikAdManager::adsFinishListerner = nullptr;
        GameMain::rewardMove3ByADStart = false;
        ServerDataTable::Instance()->m_dicTableItemShop.clear();
        MapData::main.reset();
        UiTest::TearDown();
    }

    // Level 12 with these goals; the play session holds what is left of each.
    void Stage(const std::vector<Goal>& goals) {
        auto level = std::make_shared<MapData>();
        level->gid = kLevel;
        level->moveCount = 20;
        // The position in the list becomes the index of the goal entry, so a goal with an empty
        // code still takes up its own slot.
        for (size_t i = 0; i < goals.size(); ++i) level->collectBlocks[i] = MapDataCollectBlock(goals[i].code, goals[i].count);
        MapData::main = level;
        game->isCollectMode = true;
        game->isGameResult = false;
        // Zeroes the counters of a previous Stage. Tests stage again inside a loop, and a goal
        // absent from the new list would otherwise keep its old remainder.
        game->countOfEachTargetCount.fill(0);
        for (const Goal& g : goals) {
            CollectBlockType kind = MapDataCollectBlock::GetCollectBlockTypeFromString(g.code);
            // Remainders are stored by block type, not by goal position. A code that maps to Null
            // has no counter to write, so it is skipped while its entry in the level stays.
            if (kind != CollectBlockType::Null) game->countOfEachTargetCount[static_cast<size_t>(kind)] = g.left;
        }
    }
    // Opens a popup and returns it as its own class. A failed open or a popup of another class
    // gives null; the EXPECT reports it with the logged errors but does not end the test, so
    // callers assert on the pointer before using it. The goals intro is opened with blocking set
    // to false, the others here keep the default.
    template <class P>
    P* OpenAs(PopupType type, PopupManager::Action close = nullptr, PopupManager::Action ok = nullptr,
              bool blocking = true) {
        auto* p = dynamic_cast<P*>(popups->Open(type, true, std::move(close), std::move(ok), nullptr, false, false,
                                                false, false, false, blocking));
        EXPECT_NE(p, nullptr) << Errors();
        return p;
    }
    bool IsOpen(PopupType type) const { return popups->IsOpendPopupObject(type); }
    static int ActiveChildren(engine::Transform* t) {
        int n = 0;
        for (engine::Transform* c : t->children())
            if (c->gameObject()->activeSelf()) ++n;
        return n;
    }
    // Loses the level as the play routine does once the moves are gone.
    void Lose() {
        game->moveCount = 0;
        // Cleared again because a test may lose several times after a single Stage, which is the
        // other place that resets it.
        game->isGameResult = false;
        game->ResultGameLose(GameFailResultReason::MissionFailed);
        // Set by hand, as no play routine runs here. The tests read the offer's outcome from it:
        // it turns false once the offer is accepted or declined, and stays true while the offer
        // stands.
        game->waitContinue = true;
        Frame();
    }

    // Also the end of the preference key "outmove12" checked in the video continue test, which has
    // to change along with it.
    static constexpr int kLevel = 12;
    // The coin tests sit on this edge: 29 coins are one short, 30 are exactly enough.
    static constexpr int kPrice = 30;
    GameMain* game = nullptr;
};

// ---- goals intro ----

TEST_F(LevelPopupsTest, GoalsIntroStartsThePlayOnlyAfterItSlidesOut) {
    struct Case {
        // The phases end at 0.8, 2.8, 4.8 and 6.2 s. A tap at 3.5 s falls while the goals are
        // shown and skips the rest of that phase, so the 1.4 s slide out starts at once and ends
        // at 4.9 s. Taps at 1.5 s and 5.5 s fall in a slide and leave the end at 6.2 s.
        const char* what;
        double tapAt;     // seconds after opening; negative: no tap
        double closesAt;  // when the close action has run
        bool lowersFrameRate;
    };
    // 0.8 s scene fade, 2 s in, 2 s shown, 1.4 s out.
    const Case cases[] = {{"no tap", -1, 6.2, false},
                          {"tap while sliding in", 1.5, 6.2, true},
                          {"tap while shown", 3.5, 4.9, false},
                          {"tap while sliding out", 5.5, 6.2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenes->CurrentSceneType = SceneType::Game;
        int started = 0;
        auto* intro = OpenAs<PopupGameMessageStart>(PopupType::PopupGameMessageStart, [&] { ++started; }, nullptr, false);
        ASSERT_NE(intro, nullptr);
        double t = 0;
        if (c.tapAt >= 0) {
            RunFor(c.tapAt);
            // The tap itself takes 0.04 s of frames, counted here so that the later waits stay
            // measured from the opening.
            t = c.tapAt + 0.04;
            // A rate that is neither the lowered 30 nor left to chance, so the check after the tap
            // can tell a change from no change.
            engine::Time::SetTargetFrameRate(50);
            Click(Child(intro, "ObjectMainView/ButtonClose"));
            EXPECT_EQ(engine::Time::targetFrameRate(), c.lowersFrameRate ? 30 : 50);
            EXPECT_TRUE(IsOpen(PopupType::PopupGameMessageStart));
        }
        // Stops 0.1 s before the expected close, then the next step goes 0.1 s past it. Untapped,
        // that is 6.1 s and 6.3 s, so the close action is pinned to a 0.2 s window.
        RunFor(c.closesAt - t - 0.1);
        EXPECT_EQ(started, 0);
        EXPECT_TRUE(IsOpen(PopupType::PopupGameMessageStart));
        RunFor(0.2);
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(IsOpen(PopupType::PopupGameMessageStart));
        // A further second shows that the close action runs once and is not repeated after the
        // popup has gone.
        RunFor(1);
        EXPECT_EQ(started, 1);
    }
}

TEST_F(LevelPopupsTest, GoalsIntroOutOfTheGameSceneClosesWithoutStartingThePlay) {
    scenes->CurrentSceneType = SceneType::Game;
    int started = 0;
    ASSERT_NE(OpenAs<PopupGameMessageStart>(PopupType::PopupGameMessageStart, [&] { ++started; }, nullptr, false), nullptr);
    // At 3 s the intro is in its shown phase, so the scene changes under it before the slide out.
    // The 4 s that follow reach 7 s, past the normal close at 6.2 s: the popup is gone but its
    // close action was skipped.
    RunFor(3);
    scenes->CurrentSceneType = SceneType::Lobby;
    RunFor(4);
    EXPECT_FALSE(IsOpen(PopupType::PopupGameMessageStart));
    EXPECT_EQ(started, 0);
}

// Four entries give three icons, since the entry with the empty code is passed over. The icons
// keep the order of the entries, so the unknown code comes last.
TEST_F(LevelPopupsTest, GoalsIntroShowsAnIconPerGoalEntryWithACode) {
    // A count of 0 still gets its icon; an empty entry none; an unknown code an empty one.
    Stage({{"N1", 0, 0}, {"", 0, 0}, {"N3", 5, 5}, {"ZZ", 3, 0}});
    auto* intro = OpenAs<PopupGameMessageStart>(PopupType::PopupGameMessageStart, nullptr, nullptr, false);
    ASSERT_NE(intro, nullptr);
    Frame();
    engine::Transform* list = intro->TargetList.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);
    std::vector<std::string> shown;
    for (engine::Transform* c : list->children()) {
        engine::Image* image = c->GetComponent<CollectBlockOnlyIcon>()->ImageTarget.Get();
        // The sprite is read only from an enabled image; the disabled one of the unknown code is
        // noted as "-" instead.
        shown.push_back(image->enabled() ? image->sprite->file : "-");
    }
    EXPECT_NE(shown[0].find("CollectIcon/N1"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("CollectIcon/N3"), std::string::npos) << shown[1];
    EXPECT_EQ(shown[2], "-");
    EXPECT_EQ(Child(intro, "ObjectMainView/Ribbon/textTitle")->GetComponent<engine::Text>()->GetText(),
              LocalizeUtil::GetText("GoalTitle"));
}

// Four goals are wider than the goal list: the list shrinks to its width, its icons inside
// the panel; three fit at their own size.
TEST_F(LevelPopupsTest, GoalsIntroFitsFourGoalsIntoItsPanel) {
    for (int goals : {3, 4}) {
        SCOPED_TRACE(goals);
        const Goal all[] = {{"N1", 5, 5}, {"N2", 5, 5}, {"N3", 5, 5}, {"N4", 5, 5}};
        // Takes the first three or all four goals from the same array, so the two passes differ
        // only in how many goals there are.
        Stage(std::vector<Goal>(all, all + goals));
        auto* intro = OpenAs<PopupGameMessageStart>(PopupType::PopupGameMessageStart, nullptr, nullptr, false);
        ASSERT_NE(intro, nullptr);
        RunFor(1.5);  // past the opening's scale-in
        engine::Transform* list = intro->TargetList.Get();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), goals);
        const engine::Rect panel = testsupport::ScreenRect(Child(intro, "ObjectMainView/TargetPanel"));
        for (engine::Transform* c : list->children()) {
            const engine::Rect icon = testsupport::ScreenRect(c->gameObject());
            // Half a pixel of slack on both sides absorbs rounding in the layout and the scaling.
            EXPECT_GE(icon.xMin(), panel.xMin() - 0.5f) << c->gameObject()->name();
            EXPECT_LE(icon.xMax(), panel.xMax() + 0.5f) << c->gameObject()->name();
        }
        EXPECT_EQ(list->localScale().x < 1.0f, goals == 4);
        PopupManager::Instance()->CloseAllPopup(true);
        Frame();
    }
}

// The two offsets mirror each other, so one number describes a background. For the quit popup,
// -100 in portrait means a minimum of -100 and a maximum of 100, reaching out on both sides; 128
// in landscape means 128 and -128, drawn in on both sides.
TEST_F(LevelPopupsTest, BackgroundsFollowTheOrientation) {
    struct Case {
        PopupType type;
        const char* bg;
        float portraitX, landscapeX;
    };
    const Case cases[] = {{PopupType::PopupGameMessageStart, "ObjectMainView/BG", -100, 128},
                          {PopupType::PopupGameOver, "ObjectMainView/BG", -40, 128},
                          {PopupType::PopupGameQuit, "ObjectMainView/BG", -100, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Popup* popup = popups->Open(c.type);
        ASSERT_NE(popup, nullptr);
        Frames(2);
        engine::RectTransform* bg = Child(popup, c.bg)->rectTransform();
        EXPECT_FLOAT_EQ(bg->offsetMin().x, c.portraitX);
        EXPECT_FLOAT_EQ(bg->offsetMax().x, -c.portraitX);
        // The screen turns while the popup is open, so the popup has to follow the change by
        // itself within a frame rather than only lay itself out on opening.
        engine::Device::SetScreenSize(1280, 720);
        Frame();
        EXPECT_FLOAT_EQ(bg->offsetMin().x, c.landscapeX);
        EXPECT_FLOAT_EQ(bg->offsetMax().x, -c.landscapeX);
        // The cast gives null for the other two popups, so the cancel button is checked only on
        // the out-of-moves offer.
        if (auto* over = dynamic_cast<PopupGameOver*>(popup)) {
            EXPECT_EQ(over->PosButtonCancel->anchoredPosition(), engine::Vector2(-23, -18));
        }
        // Back to the fixture's own size, because the next case starts with its portrait values.
        engine::Device::SetScreenSize(screenWidth, screenHeight);
        popups->CloseAllPopup(false);
        Frame();
    }
}

// ---- lite tutorial ----

TEST_F(LevelPopupsTest, LiteTutorialShowsOneGroupAndItsTextAndClosesByButtonOrBlocker) {
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        auto* lite = OpenAs<PopupLiteTutorial>(PopupType::PopupLiteTutorial);
        ASSERT_NE(lite, nullptr);
        lite->SetData(i);
        ASSERT_EQ(lite->ObjTutorailGroups.size(), 8u);
        // Exactly the group with the index passed to SetData is active, so showing one also means
        // hiding the seven others.
        for (int g = 0; g < 8; ++g) EXPECT_EQ(lite->ObjTutorailGroups[g]->activeSelf(), g == i) << g;
        EXPECT_EQ(lite->TextTutorialDesc->GetText(), LocalizeUtil::GetText("tutorial" + std::to_string(i)));
        EXPECT_FALSE(lite->TextTutorialDesc->GetText().empty());
        RunFor(1);
        EXPECT_EQ(lite->textClose->GetText(), "Close");
        // Even indexes close by the button and odd ones by a tap outside, so both ways are tried
        // on four groups each.
        if (i % 2 == 0) Click(Child(lite, "ButtonClose"));
        else ClickAt(engine::Vector2(20, 1260));  // the blocker, below the panel
        EXPECT_FALSE(IsOpen(PopupType::PopupLiteTutorial));
    }
}

// ---- out of moves ----

TEST_F(LevelPopupsTest, TheLossOpensTheGoalListByWhatIsLeft) {
    struct Case {
        const char* what;
        std::vector<Goal> goals;
        PopupType type;
        int rows;
    };
    // The total left over all goals picks the popup: 1 left opens the short offer, 2 left opens
    // the goal list, whether they belong to one goal or are split 1 and 1 over two. The short
    // offer has a single row for the goal still unmet, although two goals are staged.
    const Case cases[] = {
        {"one goal, 1 left", {{"N1", 20, 1}, {"N3", 15, 0}}, PopupType::PopupGameOver, 1},
        {"one goal, 2 left", {{"N1", 20, 2}, {"N3", 15, 0}}, PopupType::PopupGameOverCollectInfo, 2},
        {"two goals, 1 left each", {{"N1", 20, 1}, {"N3", 15, 1}}, PopupType::PopupGameOverCollectInfo, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage(c.goals);
        Lose();
        ASSERT_EQ(popups->CurrentPopupType, c.type) << Errors();
        auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
        ASSERT_NE(over, nullptr);
        Frame();
        engine::Transform* list = over->TargetList.Get();
        ASSERT_EQ(list->childCount(), c.rows);
        // 42 lists the met goal too, with a red 0 before its goal count.
        if (c.type == PopupType::PopupGameOverCollectInfo && c.goals[1].left == 0) {
            // Reached only by the second case, whose met goal is N3 with a count of 15.
            EXPECT_EQ(list->GetChild(1)->GetComponent<CollectBlockByGameOver>()->TextTargetCount->GetText(),
                      "<color=#ff0000ff>0 </color>/15");
        }
        // The first goal has a count of 20 in all three cases, hence the fixed "/20"; the red
        // number before it is what is left, 1 or 2.
        EXPECT_EQ(list->GetChild(0)->GetComponent<CollectBlockByGameOver>()->TextTargetCount->GetText(),
                  "<color=#ff0000ff>" + std::to_string(c.goals[0].left) + " </color>/20");
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(LevelPopupsTest, CoinContinueTakesThePriceOnlyWhenTheCoinsCoverIt) {
    struct Case {
        int coins;
        bool continues;
    };
    // With 29 coins the tap changes neither coins nor moves and the offer stays open under the
    // shop. With 30 the balance drops to 0, the continue moves are added to the 0 that Lose left,
    // and the offer closes.
    for (Case c : {Case{kPrice - 1, false}, Case{kPrice, true}}) {
        SCOPED_TRACE(c.coins);
        PlayerDataManager::Instance()->SetCoin(c.coins);
        // The same GameMain serves both passes, so the count starts from 0 for each.
        game->resultCount = 0;
        Stage({{"N1", 20, 1}});
        Lose();
        auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
        ASSERT_NE(over, nullptr);
        RunFor(2.2);
        EXPECT_EQ(over->TextCostValue->GetText(), std::to_string(kPrice));
        Click(over->ObjNormalButton.Get());
        EXPECT_EQ(PlayerDataManager::Instance()->coin, c.continues ? 0 : c.coins);
        EXPECT_EQ(game->moveCount, c.continues ? PopupGameOver::ContinueMoves : 0);
        EXPECT_EQ(game->waitContinue, !c.continues);
        EXPECT_EQ(IsOpen(PopupType::PopupGameOver), !c.continues);
        // Short coins open the shop over the offer.
        EXPECT_EQ(IsOpen(PopupType::PopupShopCoin), !c.continues);
        // Neither way out counts as a loss: the one continues the play, the other leaves the offer
        // still to be answered.
        EXPECT_EQ(game->resultCount, 0);
        popups->CloseAllPopup(false);
        Frame();
    }
}

// The shop the offer opened for short coins closes back onto the offer with the coin bar still
// above the popups, so the player sees the coins they just got against the price.
TEST_F(LevelPopupsTest, TheCoinShopOpenedByTheOfferClosesBackOntoItWithTheCoinBarUp) {
    scenes->CurrentSceneType = SceneType::Game;
    // One coin short, so the tap on the coin button opens the shop instead of continuing the
    // level.
    PlayerDataManager::Instance()->SetCoin(kPrice - 1);
    Stage({{"N1", 20, 1}});
    Lose();
    auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
    ASSERT_NE(over, nullptr);
    RunFor(2.2);
    Click(over->ObjNormalButton.Get());
    RunFor(1.0);
    ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupShopCoin);
    Click(Child(popups->CurrentPopup(), "ButtonClose"));
    RunFor(1.0);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupGameOver);
    EXPECT_TRUE(ui->canvasCoin->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
    EXPECT_EQ(game->resultCount, 0);  // the offer still stands
}

TEST_F(LevelPopupsTest, WithoutItsShopEntryTheCoinContinueIsHidden) {
    // Takes out the entry SetUp added before the loss opens the offer. The offer itself still
    // opens; only its coin button is hidden.
    ServerDataTable::Instance()->m_dicTableItemShop.clear();
    Stage({{"N1", 20, 1}});
    Lose();
    auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
    ASSERT_NE(over, nullptr);
    Frame();
    EXPECT_FALSE(over->ObjNormalButton->activeSelf());
}

TEST_F(LevelPopupsTest, VideoContinueOncePerPlay) {
    // More than the price of 30, so a balance still at 100 shows that the continue came from the
    // video and not from the coins.
    PlayerDataManager::Instance()->SetCoin(100);
    Stage({{"N1", 20, 1}});
    // Begins a play. The video continue is offered once for each such start, which is why the same
    // call further down brings the button back.
    game->CompleteGameStart();
    Lose();
    auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
    ASSERT_NE(over, nullptr);
    RunFor(2.2);
    ASSERT_TRUE(over->ObjAdButton->activeSelf());
    Click(over->ObjAdButton.Get());
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    // A copy of the callback, so the same completion can be fired again later whatever has become
    // of the static slot.
    auto completed = OrvikAdManager::adsFinishListerner;
    completed();
    EXPECT_EQ(game->moveCount, 5);
    EXPECT_FALSE(game->waitContinue);
    EXPECT_FALSE(IsOpen(PopupType::PopupGameOver));
    EXPECT_EQ(PlayerDataManager::Instance()->coin, 100);  // the video costs no coins
    // The used video is recorded under the level's number, and with it set the next offer in this
    // play hides the video button.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("outmove12", 0), 1);
    // A second completion of the same video pays nothing.
    completed();
    // Still 5 and not 10, so the completion is spent after its first call.
    EXPECT_EQ(game->moveCount, 5);
    Frame();

    // The next loss of the same play offers coins only.
    Lose();
    // Fetched again, because the earlier popup closed with the continue and the old pointer no
    // longer stands for the open one.
    over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->ObjAdButton->activeSelf());
    completed();  // late: this popup never asked for it
    EXPECT_TRUE(IsOpen(PopupType::PopupGameOver));
    EXPECT_EQ(game->moveCount, 0);
    popups->CloseAllPopup(false);
    Frame();

    // A restart offers it again.
    GameMain::CompleteGameStart();
    Lose();
    over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->ObjAdButton->activeSelf());
}

TEST_F(LevelPopupsTest, DecliningTheOfferLosesTheLevel) {
    enum class Way { CloseButton, BackKey, Blocker };
    for (Way way : {Way::CloseButton, Way::BackKey, Way::Blocker}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Both fields are put back for every way of declining; otherwise the loss recorded by the
        // first pass would satisfy or upset the checks of the next ones.
        game->resultCount = 0;
        game->outOfGame = false;
        Stage({{"N1", 20, 1}});
        Lose();
        auto* over = dynamic_cast<PopupGameOver*>(popups->CurrentPopup());
        ASSERT_NE(over, nullptr);
        RunFor(2.2);
        switch (way) {
            case Way::CloseButton: Click(over->PosButtonCancel->gameObject()); break;
            case Way::BackKey: BackKey(); break;
            // Taps below the panel, where only the blocker takes the touch.
            case Way::Blocker: ClickAt(engine::Vector2(360, 1275)); break;
        }
        EXPECT_FALSE(IsOpen(PopupType::PopupGameOver));
        EXPECT_EQ(game->resultCount, 1);
        // The loss ends the wait, so a declined offer cannot be continued afterwards; the moves
        // stay at 0.
        EXPECT_FALSE(game->waitContinue);
        EXPECT_TRUE(game->outOfGame);
        EXPECT_EQ(game->moveCount, 0);
    }
}

// ---- quit ----

TEST_F(LevelPopupsTest, QuitDimmerFadesInAfterTheOpening) {
    auto* quit = OpenAs<PopupGameQuit>(PopupType::PopupGameQuit);
    ASSERT_NE(quit, nullptr);
    Frame();
    engine::Image* dim = quit->ImageBackBlocking.Get();
    ASSERT_NE(dim, nullptr);
    // Counting this first frame, the checks fall at about 0.02, 0.97, 1.27 and 1.57 s: fully clear
    // twice, then part way through the fade, then at the final 0.7. The middle check has a wide
    // range because only the start and the end of the fade are fixed.
    EXPECT_FLOAT_EQ(dim->color.a, 0);
    RunFor(0.95);
    EXPECT_FLOAT_EQ(dim->color.a, 0);
    RunFor(0.3);
    EXPECT_GT(dim->color.a, 0.1f);
    EXPECT_LT(dim->color.a, 0.65f);
    RunFor(0.3);
    EXPECT_NEAR(dim->color.a, 0.7f, 1e-4);
}

TEST_F(LevelPopupsTest, QuitLayoutByLife) {
    auto* quit = OpenAs<PopupGameQuit>(PopupType::PopupGameQuit);
    ASSERT_NE(quit, nullptr);
    Frame();
    struct Case {
        bool life;
        engine::Vector3 text, quitButton;
    };
    // Read before any SetQuitButton call, since the layout with a life moves the button to (-110,
    // -92). The layout without one is expected to leave it where the popup's template puts it.
    const engine::Vector3 quitAt = quit->ObjQuitButton->transform()->localPosition();
    for (Case c : {Case{false, {0, -47, 0}, quitAt}, Case{true, {47, -47, 0}, {-110, -92, 0}}}) {
        quit->SetQuitButton(c.life);
        EXPECT_EQ(quit->ObjTextPos->transform()->localPosition(), c.text);
        EXPECT_EQ(quit->ObjQuitButton->transform()->localPosition(), c.quitButton);
        EXPECT_TRUE(quit->ObjRetryButton->activeSelf());
        EXPECT_FALSE(quit->ObjRetryButtonResume->activeSelf());
    }
}

TEST_F(LevelPopupsTest, QuitButtonsReachThePlaySession) {
    enum class Way { Quit, Close, Back };
    struct Case {
        Way way;
        bool quits;
    };
    for (Case c : {Case{Way::Quit, true}, Case{Way::Close, false}, Case{Way::Back, false}}) {
        SCOPED_TRACE(static_cast<int>(c.way));
        // Both fields start from a running play, so the pass that quits cannot decide the result
        // of the two that return to the game.
        game->outOfGame = false;
        game->isPlaying = true;
        // Opens the popup through the session's own exit button, so its answer is wired to this
        // GameMain. Quitting sets outOfGame and stops the play; the close button and the back key
        // leave both as they were.
        game->OnPressButtonExit();
        auto* quit = dynamic_cast<PopupGameQuit*>(popups->CurrentPopup());
        ASSERT_NE(quit, nullptr);
        RunFor(1);
        switch (c.way) {
            case Way::Quit: Click(quit->ObjQuitButton.Get()); break;
            case Way::Close: Click(Child(quit, "ObjectMainView/ButtonClose")); break;
            case Way::Back: BackKey(); break;
        }
        EXPECT_FALSE(IsOpen(PopupType::PopupGameQuit));
        EXPECT_EQ(game->outOfGame, c.quits);
        EXPECT_EQ(game->isPlaying, !c.quits);
    }
}

// ---- clear ----

class ClearPopupTest : public LevelPopupsTest {
protected:
    // Opens the clear popup with both callbacks counted and fills it in as a game result. The log
    // is emptied first, so a second opening in one test counts only its own sounds.
    PopupGameStart* OpenClear(int score, int stars) {
        engine::SoundManager::ClearCalls();
        auto* clear = OpenAs<PopupGameStart>(PopupType::PopupGameStart, [this] { ++closed; }, [this] { ++nexts; });
        if (clear) clear->SetPopupLevelSuccess(score, kLevel, GoalTarget::Score, stars, false,
                                               PopupGameStart::PoupGameStartType::GameResult);
        return clear;
    }
    // When each clip was asked for, in seconds since the form was filled.
    std::vector<std::pair<std::string, float>> starSounds;
    // Notes the star sounds by when they are heard, not when they are requested: one asked for at
    // 0.5 s with a delay of 0.25 s counts as 0.75 s. The log is emptied afterwards, so calling
    // this on every frame notes each sound once.
    void Track(double seconds, double t0) {
        for (const auto& call : engine::SoundManager::Calls())
            if (call.kind == engine::SoundCall::Kind::Effect && call.name.find("Star") != std::string::npos)
                starSounds.emplace_back(call.name, static_cast<float>(t0 + seconds) + call.delay);
        engine::SoundManager::ClearCalls();
    }
    // Counts the objects that still exist. The lists can keep references to destroyed effects,
    // which read as null, so their size would say nothing about what is on screen.
    static int Live(const std::vector<engine::Ref<engine::GameObject>>& list) {
        int n = 0;
        for (const auto& r : list) n += r.Get() != nullptr;
        return n;
    }
    int closed = 0;
    int nexts = 0;
};

TEST_F(ClearPopupTest, StarsBurstInOneByOneAndSettle) {
    struct Case {
        int stars;
        std::vector<float> soundsAt;
    };
    // The first star sounds at 0.75 s and the others follow half a second apart, so one star has
    // one sound and three end at 1.75 s.
    for (const Case& c : {Case{3, {0.75f, 1.25f, 1.75f}}, Case{1, {0.75f}}}) {
        SCOPED_TRACE(c.stars);
        starSounds.clear();
        PopupGameStart* clear = OpenClear(1000, c.stars);
        ASSERT_NE(clear, nullptr);
        // Frame by frame up to 2.64 s: the bursts still stand; every star sound noted.
        double t = 0;
        while (t < 2.64) {
            Frame();
            t += 0.02;
            Track(0, t);
        }
        ASSERT_EQ(starSounds.size(), c.soundsAt.size());
        // Sounds are noted on 0.02 s frames, so the tolerance allows for one frame and a little
        // rounding.
        for (size_t i = 0; i < starSounds.size(); ++i) EXPECT_NEAR(starSounds[i].second, c.soundsAt[i], 0.03) << i;
        EXPECT_EQ(Live(clear->objGetStarEffect), c.stars);
        RunFor(0.06);  // 2.70: bursts gone, glows not yet
        EXPECT_EQ(Live(clear->objGetStarEffect), 0);
        EXPECT_EQ(Live(clear->objStarIdleEffect), 0);
        RunFor(0.1);  // 2.80: settled
        EXPECT_EQ(Live(clear->objStarIdleEffect), c.stars);
        // Stars fill from index 0: a one-star result shows the first and hides the other two.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(clear->ObjsStar[i]->activeSelf(), i < c.stars) << i;
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(ClearPopupTest, ScoreCountsUpInOneAndAQuarterSeconds) {
    PopupGameStart* clear = OpenClear(12480, 3);
    ASSERT_NE(clear, nullptr);
    // The count is still running at 1.0 s and over at 1.3 s, on either side of its 1.25 s. Until
    // then the text is a number short of the final one and the end sound must not have played.
    RunFor(1.0);
    const std::string mid = clear->TextScore->GetText();
    EXPECT_NE(mid, "12,480");
    EXPECT_FALSE(mid.empty());
    EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::GameClearPopupScoreCountEnd)), 0);
    RunFor(0.3);
    EXPECT_EQ(clear->TextScore->GetText(), "12,480");
    EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::GameClearPopupScoreCountEnd)), 1);
    // The loop that runs under the count is released when the count ends.
    EXPECT_EQ(clear->GameClearLoopSound, nullptr);
    popups->CloseAllPopup(false);
    Frame();

    // A score of 0 ends at once with the end sound and no number.
    clear = OpenClear(0, 1);
    ASSERT_NE(clear, nullptr);
    Frames(2);
    EXPECT_EQ(clear->TextScore->GetText(), "");
    EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::GameClearPopupScoreCountEnd)), 1);
}

TEST_F(ClearPopupTest, DisablingMidCountStopsTheLoopSound) {
    PopupGameStart* clear = OpenClear(5000, 2);
    ASSERT_NE(clear, nullptr);
    RunFor(0.5);
    ASSERT_NE(clear->GameClearLoopSound, nullptr);
    // A handle of the test's own, because the popup drops its one on being disabled and could no
    // longer be asked whether the loop stopped.
    engine::SoundHandle loop = clear->GameClearLoopSound;
    EXPECT_TRUE(loop->isPlaying());
    // Disabled without being closed, so stopping the loop has to hang on the popup being disabled,
    // not on its close action.
    clear->gameObject()->SetActive(false);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(clear->GameClearLoopSound, nullptr);
    EXPECT_EQ(Live(clear->objGetStarEffect), 0);
}

TEST_F(ClearPopupTest, TheCloseRecordNamesTheButton) {
    struct Case {
        const char* button;
        const char* record;
        int closes, nexts;
    };
    // Each button reaches just one callback: Next runs the second one and leaves the close
    // callback uncalled, while the X does the reverse.
    for (Case c : {Case{"MainView/groupNext/ButtonNext", "Next", 0, 1}, Case{"MainView/ButtonClose", "X", 1, 0}}) {
        SCOPED_TRACE(c.button);
        closed = nexts = 0;
        // A static that keeps the last popup's record, so it is cleared or the second pass could
        // pass on the text of the first.
        PopupGameStart::lastLevelClearedAction.clear();
        PopupGameStart* clear = OpenClear(100, 1);
        ASSERT_NE(clear, nullptr);
        // The action starts out as Close, before any button is touched.
        EXPECT_EQ(clear->stageClearedPopupClosedAction, PopupGameStart::StageClearedPopupClosedAction::Close);
        RunFor(1);
        Click(Child(clear, c.button));
        EXPECT_EQ(PopupGameStart::lastLevelClearedAction, c.record);
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(nexts, c.nexts);
        Frame();
    }
}

TEST_F(ClearPopupTest, NextByVideoStartsTheNextLevelWithThreeMoves) {
    PopupGameStart* clear = OpenClear(100, 1);
    ASSERT_NE(clear, nullptr);
    RunFor(1);
    Click(Child(clear, "MainView/groupNext/ButtonNextAd"));
    // The tap alone only asks for the video; the next level waits until the finish listener is
    // called.
    EXPECT_EQ(nexts, 0);
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    OrvikAdManager::adsFinishListerner();
    // The popup cannot add the moves itself, as the next level has not started, so it leaves them
    // as a static flag for that level's start to pick up.
    EXPECT_TRUE(GameMain::rewardMove3ByADStart);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(PopupGameStart::lastLevelClearedAction, "Next");
    // The next level's start takes the flag and adds the 3 moves.
    game->moveCount = 20;
    game->ProcessAfterOnMessageStartCompleted();
    // The flag is taken back as the moves are added, 20 to 23, so a later level does not get them
    // again.
    EXPECT_FALSE(GameMain::rewardMove3ByADStart);
    EXPECT_EQ(game->moveCount, 23);
}

TEST_F(ClearPopupTest, TheReplayKeyWorksOnlyWithItsDebugSetting) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        engine::Settings::Set("debug.clearPopupReplayKey", on);
        PopupGameStart* clear = OpenClear(100, 2);
        ASSERT_NE(clear, nullptr);
        // Past the 2.8 s at which the stars have settled, so the two idle glows stand before the
        // key is pressed.
        RunFor(3);
        ASSERT_EQ(Live(clear->objStarIdleEffect), 2);
        engine::Input::QueueKey(engine::KeyCode::Y, true);
        Frame();
        engine::Input::QueueKey(engine::KeyCode::Y, false);
        RunFor(0.6);
        // A replay takes the settled stars down and bursts all three in again.
        EXPECT_EQ(Live(clear->objStarIdleEffect), on ? 0 : 2);
        // About 0.6 s after the key, a replay has its first burst up and the second still to come,
        // so one is expected rather than three. With the setting off, the two settled stars stay
        // and nothing bursts.
        EXPECT_EQ(Live(clear->objGetStarEffect), on ? 1 : 0);
        popups->CloseAllPopup(false);
        Frame();
    }
    // Settings outlive the test, so the key is switched off again for those that follow.
    engine::Settings::Set("debug.clearPopupReplayKey", false);
}

TEST_F(ClearPopupTest, StartFormShowsTheGoalTextAndThePlayButton) {
    // Opened without OpenClear, which would fill in the result form. The same popup class also
    // serves as the level start form, and there the play button replaces the next group and the
    // stars.
    auto* popup = OpenAs<PopupGameStart>(PopupType::PopupGameStart);
    ASSERT_NE(popup, nullptr);
    popup->SetPopupLevelStart(7, GoalTarget::Jelly, 0, PopupGameStart::PoupGameStartType::GameStart, false);
    EXPECT_EQ(popup->TextGoal->GetText(), ServerDataTable::Instance()->GetLangValue("Popup_LevelInfo_JellyMode"));
    EXPECT_EQ(popup->TextLevel->GetText(), "Level 7");
    EXPECT_TRUE(popup->buttonPlay->activeSelf());
    EXPECT_FALSE(popup->groupNext->activeSelf());
    EXPECT_FALSE(popup->starRoot->activeSelf());
}

}  // namespace

TEST_F(ClearPopupTest, TheAdFunnelOperationsKeepTheirStepAndNameTheirReward) {
    using Step = PopupGameStart::AdCompletedStepReached;
    using Op = void (PopupGameStart::*)(int, Step);
    struct Case {
        Op op;
        bool guest;  // the step goes to the guest-bonus field
        const char* type;
        const char* specific;
        const char* accessedBy;
    };
    // The sink is shared: the installed copy receives the events while the test keeps this one to
    // read them.
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    PlayerDataManager::Instance()->SetCoin(120);
    PopupGameStart* clear = OpenClear(100, 1);
    ASSERT_NE(clear, nullptr);
    const Case cases[] = {
        // Only the star reward has texts of its own; the others read "Etc".
        {&PopupGameStart::SendAppEventAdWatchingFunnel, false, "Etc", "", "Levelball from Lobby"},
        {&PopupGameStart::SendAppEventAdWatchingFunnelForGuestBonus, true, "Etc", "", "Guest GameStartPopup RankingUI"},
        {&PopupGameStart::SendAppEventAdWatchingFunnelForPreBooster, false, "Etc", "", "Levelball from Lobby"},
        {&PopupGameStart::SendAppEventAdWatchingFunnelForStar, false, "Star, Cookie", "Star +1, Cookie +10",
         "Level Result Popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessedBy);
        // Both step fields go back to None before each call, so the one that stays None shows the
        // operation did not write to the wrong field.
        clear->adCompletedStepReached = clear->adCompletedStepReachedForGuestAds = Step::None;
        sink->events.clear();
        (clear->*c.op)(5, Step::Completed);
        EXPECT_EQ(c.guest ? clear->adCompletedStepReachedForGuestAds : clear->adCompletedStepReached, Step::Completed);
        EXPECT_EQ(c.guest ? clear->adCompletedStepReached : clear->adCompletedStepReachedForGuestAds, Step::None);
        const AppEvent* e = sink->Last("REWARD_AD_CONVERSION_RATE_M_7");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->valueToSum, std::optional<float>(1.0f));
        auto text = [e](const char* key) {
            const AppEventValue* v = e->parameters.Find(key);
            return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("<none>");
        };
        const AppEventValue* coins = e->parameters.Find("PLAYER_COIN_BALANCE_BEFORE_EVENT");
        ASSERT_NE(coins, nullptr);
        // The balance set at the top of the test, since none of these operations spends or grants
        // coins.
        EXPECT_EQ(std::get<int>(*coins), 120);
        EXPECT_EQ(text("AD_REWARD_TYPE"), c.type);
        EXPECT_EQ(text("AD_REWARD_TYPE_SPECIFIC"), c.specific);
        EXPECT_EQ(text("ACCESSED_BY"), c.accessedBy);
        EXPECT_EQ(text("AD_COMPLETED_STEP_REACHED"), "3. Completed");
    }
    // Takes the capturing sink out again, so events of later tests do not go to it.
    AppEventSink::Install(nullptr);
}
