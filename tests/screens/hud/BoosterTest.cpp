// The in-game boosters on a live board: a booster button's booster selected, cancelled and
// used with a tap of the mouse through the board camera, what each does to its cell, what it
// spends, and the shuffle's purchase with coins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoosterRules.h"
#include "board/ControlAssistant.h"
#include "board/blocks/CandyFactory.h"
#include "board/blocks/GreenSlime.h"
#include "board/blocks/PastryBag.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/UIManager.h"
#include "screens/hud/Booster.h"
#include "screens/hud/ButtonBooster.h"

namespace {
using BoosterKind = BoosterType;

// One call of the player event hook, its four numbers in the order of the arguments. The defaulted
// comparison lets a test compare whole lists of events at once.
struct PlayerEvent {
    int type, id, extra, count;
    bool operator==(const PlayerEvent&) const = default;
};
// The event expected from one booster use, whatever its kind: the tests compare Hammer, line, pack
// and shuffle uses with this same value.
const PlayerEvent kUsed{100, 2000, 0, 1};
// Three rows without a match; the board has no feeder, so nothing new falls.
const std::vector<std::string> kPlain{"N2 N4 N4", "N4 N2 N2", "N2 N4 N1"};
}  // namespace

// Runs boosters the way a player does: Start builds a resting board with a camera, Button makes a
// booster from the shipped template, Press selects it, Tap clicks a cell and Finish waits for the
// board to rest. The results are read from the chips left, the stock and coins in the profile, and
// the events caught by the hook. Tests with several cases call TearDown and SetUp for each one:
// the first TearDown undoes the framework's own SetUp, and the framework's TearDown undoes the
// last SetUp, so the calls stay paired.
class BoosterTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Kept so that TearDown can point the saved data back to where it was.
        oldHome_ = engine::Paths::PersistentDataPath();
        // Must come before the first frame: the profile loads there and has to use the temporary
        // folder, not the real one.
        engine::Paths::SetPersistentDataPath(home_.Path().string());
        input = game->gameObject()->AddComponent<ControlAssistant>();
        // The UI manager's cancel event without its start-up (which would go online).
        engine::GameObject* uiHost = engine::GameObject::Create("UIManager");
        // Switched off before the component is added; on an active object the manager would start
        // up.
        uiHost->SetActive(false);
        UIManager::instance = uiHost->AddComponent<UIManager>();
        player = PlayerDataManager::Instance();
        Frame();  // the profile loads on the first frame
        // Set after the profile has loaded, or the load would replace it. The temporary folder
        // lasts for the whole test, so stock and coins are also set afresh here for each case.
        player->BoosterCount = {3, 3, 3, 3, 3};
        player->coin = 0;
        // The list is a member and outlives a TearDown and SetUp pair, so a former case's events
        // are dropped.
        events.clear();
        booster_rules::sendPlayerEvent = [this](int t, int id, int extra, int count) { events.push_back({t, id, extra, count}); };
    }
    // Clears the statics first, since they point into this fixture or would leave a hammer
    // selected for the next case. The preferences are closed while the path still names the
    // temporary folder, and only then does the path go back.
    void TearDown() override {
        booster_rules::sendPlayerEvent = nullptr;
        booster_rules::hammerInUse = false;
        UIManager::instance = nullptr;
        BoardTest::TearDown();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath(oldHome_);
    }
    // A resting board with the session running and a camera over it for the taps.
    void Start(const std::vector<std::string>& rows, GoalTarget target = GoalTarget::Score) {
        session = true;
        // A failed assertion here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(Build(rows, target));
        engine::GameObject* camObj = engine::GameObject::Create("BoardCamera");
        cam = camObj->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 600;
        // The middle cell of a 3 x 3 board. A board without a cell at (1, 1) gets the camera over
        // the origin.
        const engine::Vector3 centre = S(1, 1) ? S(1, 1)->transform()->position() : engine::Vector3{};
        camObj->transform()->SetPosition({centre.x, centre.y, -100});
        input->controlCamera = cam;
        Finish(3.0);
        // The taps need a board that takes input, so a board still moving stops here and prints
        // the flags that show what it was doing.
        ASSERT_TRUE(game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait())
            << game->isPlaying << game->isTurnResultEnd << game->animate << game->matching << game->gravity << game->rolling;
    }
    // The booster of a button made from the shipped template.
    Booster* Button(BoosterKind kind) {
        // Each failed step gives null, so a missing template or component shows up in the test and
        // not as a crash here.
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ButtonBooster"));
        ButtonBooster* button = go ? go->GetComponent<ButtonBooster>() : nullptr;
        if (!button) return nullptr;
        button->ForceStart(kind);
        Booster* b = button->booster.Get();
        // Starts the booster by hand, so that a test may press it at once without waiting a frame.
        if (b) b->ForceStart();
        return b;
    }
    // Goes through the button's own handler, the path of a real press, so the choice between
    // select, cancel and buy is tested too.
    static void Press(Booster* b) { b->gameObject()->GetComponent<ButtonBooster>()->UseBoosterInterface(); }
    // A mouse click on the cell, through the board camera.
    void Tap(int x, int y) {
        // Maps the cell through the same camera the input uses, so the tap lands on the cell
        // wherever the board stands.
        const engine::Vector3 s = cam->WorldToScreenPoint(S(x, y)->transform()->position());
        engine::Input::QueueMouseMove({s.x, s.y});
        // Press and release go in separate frames, so the input code sees a full click and not
        // both changes at once.
        engine::Input::QueueMouseButton(0, true);
        Frame();
        engine::Input::QueueMouseButton(0, false);
        Frame();
    }
    // Until the booster's turn has ended and the board rests again.
    void Finish(double seconds = 8.0) {
        // Running out of time is not reported here; the caller's own checks then fail. The extra
        // second lets late effects end.
        engine::Engine::RunUntil([this] { return game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait(); },
                                 seconds, 50.0);
        RunFor(1.0);
    }
    // Counts the chips in play: cells without a chip and chips already being destroyed are left
    // out, so a count taken during an animation does not include dying ones.
    int Chips() const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip(); c && !c->destroing) ++n;
        return n;
    }
    // The kind's enum value is its index in the stock: Hammer is 0 and Shuffle is 2, as the tests
    // that write BoosterCount directly rely on.
    int Stock(BoosterKind k) const { return player->BoosterCount[static_cast<std::size_t>(k)]; }

    ControlAssistant* input = nullptr;
    engine::Camera* cam = nullptr;
    PlayerDataManager* player = nullptr;
    std::vector<PlayerEvent> events;

private:
    testsupport::TempFolder home_;
    std::string oldHome_;
};

TEST_F(BoosterTest, ASecondPressCancelsTheSelectionWithoutSpending) {
    for (BoosterKind kind : {BoosterKind::Hammer, BoosterKind::CandyPack, BoosterKind::HBomb, BoosterKind::VBomb}) {
        SCOPED_TRACE(booster_rules::MemberName(kind));
        TearDown();
        SetUp();
        Start(kPlain);
        Booster* b = Button(kind);
        ASSERT_NE(b, nullptr);
        Press(b);
        Frames(10);
        EXPECT_TRUE(b->onSelect);
        EXPECT_EQ(engine::Time::targetFrameRate(), GlobalSetting::FPS);
        // The flag belongs to the hammer alone; the other kinds must leave it off while they are
        // selected.
        EXPECT_EQ(booster_rules::hammerInUse, kind == BoosterKind::Hammer);
        Press(b);
        EXPECT_FALSE(b->onSelect);
        EXPECT_FALSE(booster_rules::hammerInUse);
        // The higher frame rate lasts only as long as the selection, so a cancel has to bring back
        // the low one.
        EXPECT_EQ(engine::Time::targetFrameRate(), GlobalSetting::LOW_FPS);
        // A tap after the cancel does nothing to the board.
        Tap(1, 1);
        RunFor(4.0);
        // The full 3 x 3 board: the tap found no booster waiting for a cell.
        EXPECT_EQ(Chips(), 9);
        EXPECT_EQ(Stock(kind), 3);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(game->isPlaying);
    }
}

TEST_F(BoosterTest, ACellBoosterActsOnTheTappedCellSpendsOneAndUsesNoMove) {
    struct Case {
        BoosterKind kind;
        int x, y;
        // Out of 9 chips: the hammer takes 1 and leaves 8, a line takes 3 and leaves 6. With no
        // feeder, the holes stay open and the count is exact.
        int chipsLeft;
    } cases[] = {
        {BoosterKind::Hammer, 1, 1, 8},
        {BoosterKind::HBomb, 0, 1, 6},
        {BoosterKind::VBomb, 2, 0, 6},
        {BoosterKind::CandyPack, 1, 1, 0},  // the rings reach every cell of a 3 x 3 board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(booster_rules::MemberName(c.kind));
        TearDown();
        SetUp();
        Start(kPlain);
        Booster* b = Button(c.kind);
        ASSERT_NE(b, nullptr);
        const int moves = game->moveCount;
        // The list is static and keeps its entries between cases, so it is emptied before the
        // press.
        AppEventManager::m_TempBox().listUsedBoosterOrder.clear();
        Press(b);
        Frames(10);
        Tap(c.x, c.y);
        Finish();
        EXPECT_EQ(Chips(), c.chipsLeft);
        EXPECT_EQ(game->moveCount, moves);
        EXPECT_EQ(Stock(c.kind), 2);
        // Exactly one event: a second one for the same use would fail here as well.
        EXPECT_EQ(events, std::vector<PlayerEvent>{kUsed});
        EXPECT_EQ(AppEventManager::m_TempBox().listUsedBoosterOrder, std::vector<BoosterKind>{c.kind});
        EXPECT_FALSE(b->onSelect);
        EXPECT_FALSE(booster_rules::hammerInUse);
        EXPECT_TRUE(game->IsUseBooster);
    }
}

TEST_F(BoosterTest, TheHammerRefusesABringDownACandyChipAndAnEmptyCellAndStaysSelected) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Powerup piece;  // put at the tapped cell; None keeps the board's own
        // y counts up from the bottom row while the strings start at the top, so (1, 2) is the
        // second token of the first string.
        int x, y;
    } cases[] = {
        {"bring-down chip", kPlain, Powerup::BringDownObject, 1, 1},
        {"candy chip", kPlain, Powerup::CandyChip, 1, 1},
        // On the top row: nothing falls into it.
        {"empty cell", {"N2 E N4", "N4 N2 N2", "N2 N4 N1"}, Powerup::None, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(c.rows);
        if (c.piece != Powerup::None) {
            Chip* p = board->AddPowerup(c.x, c.y, c.piece, -1);
            ASSERT_NE(p, nullptr);
            // Puts the piece on the centre of its cell, where the tap will land.
            p->transform()->SetLocalPosition({});
            RunFor(0.5);
        }
        // Counted after the piece is placed, so it is the right base for each case, the one with a
        // hole included.
        const int chips = Chips();
        Booster* b = Button(BoosterKind::Hammer);
        Press(b);
        Frames(10);
        Tap(c.x, c.y);
        RunFor(1.0);
        // A refused cell must cost nothing and keep the selection, so the player can pick another
        // one without pressing again.
        EXPECT_TRUE(b->onSelect);
        EXPECT_TRUE(game->isPlaying);
        EXPECT_EQ(Chips(), chips);
        EXPECT_EQ(Stock(BoosterKind::Hammer), 3);
        EXPECT_TRUE(events.empty());
        // The selection goes on: the next tap on a plain chip is taken (top right: nothing falls).
        Tap(2, 2);
        Finish();
        EXPECT_EQ(Chips(), chips - 1);
        EXPECT_EQ(events.size(), 1u);
        EXPECT_EQ(Stock(BoosterKind::Hammer), 2);
    }
}

TEST_F(BoosterTest, ABringDownChipSurvivesThePackAndTheLines) {
    for (BoosterKind kind : {BoosterKind::CandyPack, BoosterKind::HBomb, BoosterKind::VBomb}) {
        SCOPED_TRACE(booster_rules::MemberName(kind));
        TearDown();
        SetUp();
        Start(kPlain);
        // A Ref, because the chip could be destroyed by the booster; the checks after the turn
        // must be able to see that.
        engine::Ref<Chip> bd = board->AddPowerup(1, 1, Powerup::BringDownObject, -1);
        ASSERT_TRUE(bd.Get());
        bd->transform()->SetLocalPosition({});
        RunFor(0.5);
        Booster* b = Button(kind);
        Press(b);
        Frames(10);
        Tap(1, 1);
        Finish();
        ASSERT_TRUE(bd.Get());
        EXPECT_FALSE(bd->destroing);
        ASSERT_NE(bd->GetSlot(), nullptr) << "the kept chip is back in a cell";
        // Chip and cell must name each other. A chip that knows its cell while the cell holds
        // nothing would be lost to the board.
        EXPECT_EQ(bd->GetSlot()->GetChip(), bd.Get());
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(BoosterTest, TheHammerSendsTheWorkingBlockItHitsItsOwnBoosterStep) {
    struct Case {
        const char* name;
        const char* token;  // the block at (0, 2)
        // Tells whether the block has taken its own step, read from the flag of its concrete type.
        std::function<bool(BlockInterface*)> worked;
    } cases[] = {
        {"pastry bag", "O6:O6.0.1", [](BlockInterface* b) { return dynamic_cast<PastryBag*>(b)->isCrushed; }},
        {"slime", "O9", [](BlockInterface* b) { return dynamic_cast<GreenSlimeParent*>(b)->isCrushed; }},
        // The spread has begun; it throws its drops at the next turn's end.
        {"candy factory", "O3.1",
         [](BlockInterface* b) { return !dynamic_cast<CandyFactory*>(b)->completeBombCandyFactory; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A swap stays possible (no shuffle at the start): (0, 0) up makes the middle row.
        Start({std::string(c.token) + " N4 N4 N1", "N4 N2 N2 N4", "N2 N4 N1 N2"});
        // Taken before the hit, since the same block must still stand afterwards, changed but not
        // removed.
        engine::Ref<BlockInterface> block = S(0, 2)->GetBlock();
        ASSERT_TRUE(block.Get());
        Booster* b = Button(BoosterKind::Hammer);
        Press(b);
        Frames(10);
        Tap(0, 2);
        RunFor(2.0);
        ASSERT_TRUE(block.Get());
        EXPECT_TRUE(c.worked(block.Get()));
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(BoosterTest, TheStockNeverGoesBelowZero) {
    // Something else took the last one while the hammer waited for its cell.
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        TearDown();
        SetUp();
        Start(kPlain);
        Booster* b = Button(BoosterKind::Hammer);
        Press(b);
        Frames(10);
        // Changed between the press and the tap, when the booster has passed its stock check but
        // has not yet spent. With 1 left the use ends at 0; with 0 left it must stay at 0 and not
        // reach -1.
        player->BoosterCount[0] = left;
        Tap(1, 1);
        Finish();
        EXPECT_EQ(Stock(BoosterKind::Hammer), 0);
        // At zero the button offers the purchase.
        EXPECT_TRUE(b->buttonBuy->activeSelf());
        EXPECT_EQ(b->TextBoosterCount->text, "0");
    }
}

// A purchase and a use are separate steps. With 0 in stock and 5 coins, the press pays 3, leaves 2
// and adds one shuffle. If the shuffle runs, that one is spent and the stock is 0 again; if it is
// refused, the stock stays at 1 and no event is sent.
TEST_F(BoosterTest, TheShuffleIsSpentOnlyWhenItShuffledAndAtZeroStockBuysOneForThreeCoins) {
    struct Case {
        const char* name;
        int stock, coins;
        bool held;  // the board's chips are held, so no shuffle can run
        int stockAfter, coinsAfter;
        std::size_t events;
    } cases[] = {
        {"from stock", 1, 0, false, 0, 0, 1},
        {"bought and used", 0, 5, false, 0, 2, 1},
        {"refused shuffle keeps its booster", 1, 0, true, 1, 0, 0},
        {"a bought one stays when no shuffle runs", 0, 5, true, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start({"N2 N4 N4 N1", "N4 N2 N2 N3", "N2 N4 N1 N5", "N1 N5 N3 N2"});
        player->BoosterCount[2] = c.stock;
        player->coin = c.coins;
        Booster* b = Button(BoosterKind::Shuffle);
        // Set before the press, so the shuffle meets the held board from its first step.
        game->isLockDrop = c.held;
        const int moves = game->moveCount;
        Press(b);
        RunFor(4.0);
        // Let go only after the press has had its four seconds, so a held case has really been
        // refused by then.
        game->isLockDrop = false;
        Finish();
        EXPECT_EQ(Stock(BoosterKind::Shuffle), c.stockAfter);
        EXPECT_EQ(player->coin, c.coinsAfter);
        EXPECT_EQ(events.size(), c.events);
        EXPECT_EQ(game->moveCount, moves);
        // Must be off after a refusal too, not only after a shuffle that ran.
        EXPECT_FALSE(static_cast<BoosterShuffle*>(b)->usingBooster);
        EXPECT_TRUE(game->isPlaying);
    }
}

TEST_F(BoosterTest, TheUiManagersCancelReachesTheSelectedBooster) {
    Start(kPlain);
    Booster* b = Button(BoosterKind::HBomb);
    Press(b);
    Frames(10);
    ASSERT_TRUE(b->onSelect);
    // Cancels without touching the button, through the manager's event, which the selected booster
    // has to be listening to.
    UIManager::instance->CancelBooster();
    EXPECT_FALSE(b->onSelect);
    Tap(0, 1);
    RunFor(2.0);
    EXPECT_EQ(Chips(), 9);
    EXPECT_TRUE(events.empty());
}

TEST_F(BoosterTest, TheBoosterShuffleLosesTheLevelOnlyWhenNoArrangementLeavesAMove) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Opposite outcomes: a shuffle that ran keeps the level alive, and one that can find no
        // move ends it with the shuffle limit as the reason.
        bool shuffled, lost;
    } cases[] = {
        // Every arrangement holds a full row, and the odd chip swapped back always makes a
        // line through its old cell: the last arrangement is kept.
        {"a match always stands", {"N1 N1 N1", "N1 N1 N1", "N1 N1 N2"}, true, false},
        {"no move at all", {"N1 N2"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Builds the board directly and not through Start: no taps are needed, and the lone pair
        // has no move, so the board is not taken through a session first.
        ASSERT_TRUE(Build(c.rows));
        RunFor(1.0);
        game->isPlaying = true;
        ASSERT_TRUE(GameMain::CanIShuffle()) << game->isTurnResultEnd << game->isLockDrop << game->isJustGenerateChip;
        bool shuffled = false, ended = false;
        game->StartCoroutine([this, &shuffled, &ended]() -> engine::Routine {
            co_await game->ShuffleBooster(&shuffled);
            ended = true;
        });
        // Holds the test here while the shuffle runs, since the routine writes to the two local
        // flags above. The check after it makes sure the result is not read from an unfinished
        // run.
        engine::Engine::RunUntil([&ended] { return ended; }, 10.0, 50.0);
        ASSERT_TRUE(ended);
        EXPECT_EQ(shuffled, c.shuffled);
        EXPECT_EQ(game->failReason == GameFailResultReason::ShuffleLimit, c.lost);
    }
}

TEST_F(BoosterTest, SpendingTakesOneFromTheSavedStockAndMarksTheSessionsTurn) {
    player->BoosterCount = {1, 0, 2, 0, 0};
    EXPECT_EQ(booster_rules::Stock(BoosterKind::Hammer), 1);
    // Spend returns what is left, not what was taken: 1 becomes 0, a second call stays at 0, and
    // the shuffle's 2 becomes 1.
    EXPECT_EQ(booster_rules::Spend(BoosterKind::Hammer), 0);
    EXPECT_TRUE(game->IsUseBooster && game->IsGettingItem);
    EXPECT_EQ(booster_rules::Spend(BoosterKind::Hammer), 0);  // never below 0
    EXPECT_EQ(booster_rules::Spend(BoosterKind::Shuffle), 1);
    EXPECT_EQ(player->BoosterCount, (std::array<int, 5>{0, 0, 1, 0, 0}));
    // A kind without a stock slot spends nothing.
    EXPECT_EQ(booster_rules::Spend(BoosterKind::Move5), 0);
    EXPECT_EQ(booster_rules::Stock(BoosterKind::Move5), 0);
    const int before = game->eventCount;
    // Spending and reporting are apart: the list holds one event after this call, so the four
    // Spend calls above sent none.
    booster_rules::CountUse();
    EXPECT_EQ(game->eventCount, before + 1);
    EXPECT_EQ(events, (std::vector<PlayerEvent>{kUsed}));
}
