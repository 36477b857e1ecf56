// A player's way through the shipped scenes, by pointer and keys only: the lobby's current
// ball, the goals intro, a swipe that matches, the back key's quit popup and the way back to
// the map. Also where the level's flights and the coin bar are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/AnimationAssistant.h"
#include "board/BoardBot.h"
#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "core/SceneControlManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/SoundManager.h"
#include "engine/Random.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "tests/ui/BootedGameFixture.h"
#include "board/spawn/SpawnString.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/lobby/LobbyManager.h"
#include "ui/PopupManager.h"
#include "screens/lobby/SceneLobby.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"
#include "screens/lobby/LevelCellView.h"
#include "gallery/LobbyGalleryAccess.h"
#include "screens/lobby/LobbyMap.h"

namespace {

// Adds a pointer and key driver to the booted game, with helpers that bring a test from the lobby
// to a playable level. The helpers wait on game state with a time limit instead of assuming a
// fixed number of frames.
class PlayThroughTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        // A fixed seed makes random choices drawn from this generator repeatable from run to run.
        engine::Random::InitState(3);
    }
    // Ready means more than the scene type: loading must be over, the lobby object active, and the
    // map's level list present, because Ball reads that list without checking it. It is static so
    // it can be handed to RunUntil as a condition.
    static bool LobbyShown() {
        return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene && SceneLobby::instance &&
               SceneLobby::instance->gameObject()->activeInHierarchy() && LobbyManager::instance &&
               LobbyManager::instance->levelList;
    }
    // The lobby as the player meets it, at level `cur`.
    void EnterLobby(int cur) {
        // Progress is set before the scene loads, so the lobby starts up with `cur` as the
        // player's level. The scene type is moved off Lobby first, so a value left from earlier
        // cannot satisfy LobbyShown by itself.
        lobbygallery::SetProgress(cur);
        Scenes()->CurrentSceneType = SceneType::FirstLoad;
        Scenes()->LoadScene(SceneType::Lobby, SceneChangeEffect::None);
        ASSERT_TRUE(RunUntil(LobbyShown, 5));
        // No login reply here: the red-packet start-up holds its input mask for 3 s.
        ASSERT_TRUE(RunUntil(RedPacketStartUpDone, 5));
        driver.Advance(1);
    }
    // A missing layer or a missing mask counts as done; only a mask that is active holds the test
    // back.
    static bool RedPacketStartUpDone() {
        ViewContoller* layer = ViewContoller::_instance.Get();
        return !layer || !layer->functionMask || !layer->functionMask->activeSelf();
    }
    // Levels count from 1, cells and their buttons from 0. Level 1 is button 0 of cell 0, level
    // kCellNum is the last button of cell 0, and level kCellNum + 1 is button 0 of cell 1. The
    // result is null when the list has no cell object for that index or the cell has no view, so
    // callers check it. The lobby must be up before the call.
    static engine::GameObject* Ball(int level) {
        LobbyManager* map = LobbyManager::instance.Get();
        engine::GameObject* cell = map->levelList->GetCell((level - 1) / lobbymap::kCellNum);
        auto* view = cell ? cell->GetComponent<LevelCellView>() : nullptr;
        if (!view) return nullptr;
        auto* b = view->buttonList[(level - 1) % lobbymap::kCellNum].Get();
        return b ? b->gameObject() : nullptr;
    }
    // Lobby, the current ball pressed, the goals intro seen and gone: the level is playable.
    GameMain* PlayFromLobby(int cur) {
        // This method returns a pointer, so it uses EXPECT and returns null where it cannot go on;
        // callers must check the result. The level number passed in is both the progress set and
        // the ball pressed.
        EnterLobby(cur);
        engine::GameObject* ball = Ball(cur);
        EXPECT_NE(ball, nullptr);
        if (!ball || !driver.Click(ball)) return nullptr;
        // The intro has to be seen open before waiting for it to close. The closing condition
        // alone would already hold in the moments before the popup appears.
        EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
        EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
        EXPECT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
        GameMain* game = GameMain::main.Get();
        if (!game) return nullptr;
        // Input is tried only once the level is playing and the last turn has settled; the swipe
        // test waits on the same turn state after its move.
        EXPECT_TRUE(RunUntil([game] { return game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait(); }, 8));
        // A tutorial's hand is sent away as a player would, with the back key.
        for (int i = 0; i < 3 && Popups()->IsOpenPopupNow(); ++i) {
            driver.Advance(1);
            driver.PressBack();
            driver.Advance(0.5);
        }
        EXPECT_FALSE(Popups()->IsOpenPopupNow());
        return game;
    }
    // Projects through the main camera, which the first test below checks is the one the board
    // input uses. A swipe built from these points therefore lands on the intended slots.
    static engine::Vector2 ScreenOf(engine::Transform* t) {
        engine::Camera* cam = engine::Camera::main();
        return engine::Vector2(cam->WorldToScreenPoint(t->position()));
    }
    // Sends the clicks, drags and back key, and also advances the game's time between them.
    engine::UiDriver driver;
};

// Opens the level directly, without the lobby, and checks the objects the swipe and flight tests
// rely on: the input and swap assistants and the two extra cameras.
TEST_F(PlayThroughTest, TheGameSceneCarriesTheBoardInputAndTheSwapAnimator) {
    std::string error;
    ASSERT_TRUE(app::OpenLevel(2, error)) << error;
    ASSERT_TRUE(RunUntil([] { return GameMain::main && !Scenes()->IsLoadingScene; }, 5));
    ASSERT_NE(AnimationAssistant::main.Get(), nullptr);
    ASSERT_NE(ControlAssistant::main.Get(), nullptr);
    GameMain* game = GameMain::main.Get();
    ASSERT_NE(game->UIGameCamera.Get(), nullptr);
    ASSERT_NE(game->GameEffectCamera.Get(), nullptr);
    EXPECT_EQ(ControlAssistant::main->controlCamera.Get(), engine::Camera::main());
    // Both assistants leave with the scene.
    EXPECT_EQ(AnimationAssistant::main->gameObject()->scene(), game->gameObject()->scene());
}

TEST_F(PlayThroughTest, FromTheLobbysBallASwipeThatMatchesIsPlayed) {
    GameMain* game = PlayFromLobby(2);
    ASSERT_NE(game, nullptr);
    // ChooseHint supplies a move that is known to match, so the test needs no fixed board. The
    // move is copied before SetBestMovesNull clears the game's own, and the copy gives the slots
    // for the drag and for the last check.
    ASSERT_TRUE(game->ChooseHint() && game->bestMove);
    const GameMain::Move m = *game->bestMove;
    game->SetBestMovesNull();
    BoardManager* board = BoardManager::main.Get();
    Chip* moved = board->GetSlot(m.fromX, m.fromY)->GetChip();
    Slot* target = board->GetSlot(m.toX, m.toY);
    ASSERT_TRUE(moved && target);
    // Move count and score are read before the drag, since both change as a result of it.
    const int moves = game->moveCount;
    const int score = game->Score;
    // The chip may be destroyed by its own match. The checks after the drag go through this
    // reference, which can be tested for that, and not through the raw pointer.
    engine::Ref<Chip> ref = moved;
    driver.DragAt(ScreenOf(moved->transform()), ScreenOf(target->transform()), 6);
    // moveCount holds the moves left, so a played swipe takes it down by one, for example from 20
    // to 19. The score is compared only after the turn has settled.
    ASSERT_TRUE(RunUntil([game, moves] { return game->moveCount == moves - 1; }, 2)) << "the swipe was not played";
    ASSERT_TRUE(RunUntil([game] { return game->isTurnResultEnd && GameMain::CanIWait(); }, 10));
    EXPECT_GT(game->Score, score);
    // The HUD counts up to the new score.
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    ASSERT_NE(hud, nullptr);
    // The HUD keeps a displayed score of its own that trails the game's, so equality is waited
    // for, not expected at once.
    EXPECT_TRUE(RunUntil([hud, game] { return hud->currentScore() == game->Score; }, 1)) << hud->currentScore();
    // The matched chip went with its match or sits where it was swiped to.
    EXPECT_TRUE(!ref || ref->destroing || !ref->gameObject()->activeInHierarchy() ||
                ref.Get() != board->GetSlot(m.fromX, m.fromY)->GetChip());
}

// From the lobby's ball through a won level to its clear popup and on to the next level, by
// clicks: every clip and music set asked for on the way has a file.
TEST_F(PlayThroughTest, TheWayFromTheLobbyToTheResultAsksForNoClipWithoutAFile) {
    std::vector<std::string> missing;
    const int listener = engine::Log::AddListener([&missing](engine::LogLevel, const std::string& text) {
        // rfind with position 0 can match only at the start of the text, so this keeps messages
        // that begin with the phrase and ignores those that merely contain it.
        if (text.rfind("Sound: no file", 0) == 0) missing.push_back(text);
    });
    // Drops the calls recorded so far, so the count at the end covers this way alone.
    engine::SoundManager::ClearCalls();
    GameMain* game = PlayFromLobby(2);
    ASSERT_NE(game, nullptr);
    // The bot plays the level to its end. The run stops when it is done or when its own hang limit
    // passes, and the assertion that follows tells the two apart.
    BoardBot* bot = game->gameObject()->AddComponent<BoardBot>();
    engine::Engine::RunUntil([bot] { return bot->Done(); }, bot->HangSeconds(), 50.0);
    ASSERT_TRUE(bot->Done());
    EXPECT_EQ(bot->GetResult().result, "win") << BoardBot::ResultLine(bot->GetResult());
    bot->SetEnabled(false);  // the player takes the result popup from here
    // The clear popup goes by the type PopupGameStart. The type is checked together with the popup
    // object, since the button is looked up on that object below.
    auto clearPopupUp = [] {
        return Popups()->CurrentPopupType == PopupType::PopupGameStart && Popups()->CurrentPopup();
    };
    ASSERT_TRUE(RunUntil(clearPopupUp, 8)) << static_cast<int>(Popups()->CurrentPopupType);
    // The same condition is checked again after a pause, so a popup that shows briefly and is
    // replaced does not pass, and the button is pressed on one that stays.
    driver.Advance(3);
    ASSERT_TRUE(clearPopupUp()) << static_cast<int>(Popups()->CurrentPopupType);
    engine::Transform* next = Popups()->CurrentPopup()->transform()->Find("MainView/groupNext/ButtonNext");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(driver.Click(next->gameObject()));
    // The goals intro opening again shows that the click led into another level.
    EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
    engine::Log::RemoveListener(listener);
    // An empty list of missing files proves little if no sound was asked for, so the test also
    // needs more than ten calls that really played.
    int played = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls()) played += c.played ? 1 : 0;
    EXPECT_GT(played, 10) << "the way is heard";
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(PlayThroughTest, TheBackKeysQuitLeavesTheLevelForTheLobbysMap) {
    GameMain* game = PlayFromLobby(2);
    ASSERT_NE(game, nullptr);
    // No popup is open after PlayFromLobby, so this press has to open the quit popup, and has to
    // do so at once: no time is advanced before the check.
    driver.PressBack();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameQuit);
    driver.Advance(1);
    ASSERT_TRUE(driver.Click(Popups()->CurrentPopup()->transform()->Find("ObjectMainView/Buttons/ObjQuitButton")->gameObject()));
    ASSERT_TRUE(RunUntil(LobbyShown, 6));
    // The level's main object must be gone, not just hidden behind the lobby, and no popup may
    // have come along from the level.
    EXPECT_EQ(GameMain::main.Get(), nullptr);
    EXPECT_FALSE(Popups()->IsOpenPopupNow());
    driver.Advance(1);
    // The map shows its balls again and the current one can be pressed.
    engine::GameObject* ball = Ball(2);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->activeInHierarchy());
    // ScreenPoint gives an optional; a ball without a point on the screen could not be pressed, so
    // this is settled before the click.
    ASSERT_TRUE(engine::UiDriver::ScreenPoint(ball).has_value());
    EXPECT_TRUE(driver.Click(ball));
    // The second entry into a level from the same lobby shows that quitting left the map usable.
    EXPECT_TRUE(RunUntil([] { return Scenes()->CurrentSceneType == SceneType::Game && GameMain::main; }, 6));
}

TEST_F(PlayThroughTest, FlightsAreDrawnOverTheHudAndTheBoardCameraLeavesThem) {
    std::string error;
    ASSERT_TRUE(app::OpenLevel(2, error)) << error;
    ASSERT_TRUE(RunUntil([] { return GameMain::main && !Scenes()->IsLoadingScene; }, 5));
    GameMain* game = GameMain::main.Get();
    engine::Camera* board = engine::Camera::main();
    engine::Camera* hud = game->UIGameCamera.Get();
    engine::Camera* effect = game->GameEffectCamera.Get();
    ASSERT_TRUE(board && hud && effect);
    // Cameras draw in order of depth, so a greater depth than the HUD's puts the flights on top of
    // it.
    EXPECT_GT(effect->depth, hud->depth);
    EXPECT_LT(effect->depth, 100.0f);  // under the popups
    // Turns the layer's number into its mask bit: layer 3, say, would give 8. The board camera
    // must lack this bit and the effect camera must have no other, so a flight is drawn by the
    // effect camera and not a second time by the board's.
    const int bit = 1 << GameMain::EffectLayer;
    EXPECT_EQ(board->cullingMask & bit, 0);
    EXPECT_EQ(effect->cullingMask, bit);
    // It sees the board's world: a point of the board lands on the same pixel.
    driver.Frames(2);
    EXPECT_FLOAT_EQ(effect->orthographicSize, board->orthographicSize);
    // A point off the centre on both axes, so that a difference in position or in scale between
    // the two cameras would show.
    const engine::Vector3 p{120, -340, 0};
    EXPECT_NEAR(effect->WorldToScreenPoint(p).x, board->WorldToScreenPoint(p).x, 0.01f);
    EXPECT_NEAR(effect->WorldToScreenPoint(p).y, board->WorldToScreenPoint(p).y, 0.01f);

    engine::GameObject* flight = engine::GameObject::Create("Flight");
    // The child is attached before the layer is set, because PutOnEffectLayer has to reach the
    // whole tree. Passing false returns both objects to layer 0.
    engine::GameObject* child = engine::GameObject::Create("Sparkle", *flight);
    GameMain::PutOnEffectLayer(flight);
    EXPECT_EQ(flight->layer(), GameMain::EffectLayer);
    EXPECT_EQ(child->layer(), GameMain::EffectLayer);
    GameMain::PutOnEffectLayer(flight, false);
    EXPECT_EQ(flight->layer(), 0);
    EXPECT_EQ(child->layer(), 0);
    engine::Object::DestroyImmediate(flight);
}

TEST_F(PlayThroughTest, BoughtMovesFlyOverTheTopPanel) {
    GameMain* game = PlayFromLobby(2);
    ASSERT_NE(game, nullptr);
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    ASSERT_NE(hud, nullptr);
    // Read before the purchase effect starts, because the bought moves are added to it by the time
    // the flight is over.
    const int moves = game->moveCount;
    hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5);
    // Mid-flight, near the counter it flies into.
    driver.Advance(1.6);
    engine::DrawList list;
    engine::SceneDrawer::BuildScreen(list, {720, 1280});
    int flightAt = -1, panelAt = -1;
    // Items are listed in drawing order, so a higher index is painted later and lies on top.
    // Neither search stops at its first hit: the last match counts, and -1 means nothing was
    // found.
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
        if (list.items[i].path.find("moves_icon") != std::string::npos) flightAt = i;
        if (list.items[i].text == "Moves") panelAt = i;
    }
    ASSERT_GE(flightAt, 0) << "the flight is not drawn";
    ASSERT_GE(panelAt, 0);
    EXPECT_GT(flightAt, panelAt);
    // The counter rises by the five bought moves within the time limit, for example from 20 to 25.
    ASSERT_TRUE(RunUntil([game, moves] { return game->moveCount == moves + 5; }, 3));
}

// The coin bar and the popup canvas share a camera depth: the canvas order alone decides which
// is drawn over the other, as it decides which is hit.
TEST_F(PlayThroughTest, TheCoinBarIsDrawnUnderThePopupsUnlessRaisedOverThem) {
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    engine::Canvas* coin = ui->canvasCoin.Get();
    engine::Transform* group = Popups()->ParentPopupGroup.Get();
    ASSERT_TRUE(coin && group);
    // The premise of the test: with unequal depths the cameras would decide the order, and the
    // canvas order would not be what is measured.
    ASSERT_EQ(coin->renderCamera()->depth, group->GetComponentInParent<engine::Canvas>(true)->rootCanvas()->renderCamera()->depth);
    // A marker on each canvas, told apart by colour in what is drawn.
    auto marker = [](engine::Transform* parent, engine::Color color) {
        engine::GameObject* go = engine::GameObject::CreateUI("Marker", parent);
        go->AddComponent<engine::Image>()->color = color;
        go->rectTransform()->SetSizeDelta({40, 40});
        return go;
    };
    // Magenta marks the popup canvas and cyan the coin bar. Full channels of 1 come out as 255 in
    // the draw list, which makes the exact comparison below possible.
    engine::GameObject* onPopups = marker(group, engine::Color(1, 0, 1, 1));
    engine::GameObject* onCoin = marker(coin->transform(), engine::Color(0, 1, 1, 1));
    struct Case {
        bool raised;
        bool coinOnTop;
    };
    // Both states are checked in turn, so the call has to bring about each order and not just
    // leave one that happened to be there.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        ui->SetCoinCurrencyMenuLayer(c.raised);
        // A frame runs after the change, so the list is built from the canvases as they stand with
        // the new order.
        driver.Frames(1);
        engine::DrawList list;
        engine::SceneDrawer::BuildScreen(list, {720, 1280});
        int coinAt = -1, popupAt = -1;
        for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
            const engine::DrawColor& col = list.items[i].color;
            if (col == engine::DrawColor{0, 255, 255, 255}) coinAt = i;
            if (col == engine::DrawColor{255, 0, 255, 255}) popupAt = i;
        }
        ASSERT_GE(coinAt, 0);
        ASSERT_GE(popupAt, 0);
        // The later item is the one on top, so the comparison of indices has to equal the expected
        // answer in either direction.
        EXPECT_EQ(coinAt > popupAt, c.coinOnTop) << "raised " << c.raised;
    }
    engine::Object::DestroyImmediate(onPopups);
    engine::Object::DestroyImmediate(onCoin);
}

}  // namespace

namespace {

// A gallery popup is shown over the screen it opens from, dimmed as in the game.
struct BackdropCase {
    // The entry is the gallery key, type the popup it has to open, and overLevel says whether a
    // running level or the lobby must be behind it.
    const char* entry;
    PopupType type;
    bool overLevel;
};

// A class of its own for the parameter, so the plain tests of PlayThroughTest stay free of it
// while the seed and helpers are shared.
class PopupBackdropTest : public PlayThroughTest, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(PopupBackdropTest, OpensDimmedOverItsScene) {
    const BackdropCase& c = GetParam();
    ASSERT_TRUE(engine::Gallery::Show(c.entry));
    // As long as the app waits before its screenshot.
    engine::Engine::RunFrames(static_cast<int>(app::kShowFrames), 1.0 / 50.0);
    EXPECT_EQ(Popups()->CurrentPopupType, c.type);
    engine::GameObject* blocker = Popups()->ObjBackBlocking.Get();
    ASSERT_NE(blocker, nullptr);
    // The dimming blocker is expected behind each of these popups except the goals intro, which
    // leaves the level undimmed.
    EXPECT_EQ(blocker->activeInHierarchy(), c.type != PopupType::PopupGameMessageStart);
    if (c.overLevel) {
        EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
        // The assertion comes first because the next line reads through GameMain::main.
        ASSERT_TRUE(GameMain::main && BoardManager::main && MapData::main);
        EXPECT_TRUE(GameMain::main->isPlaying);
    } else {
        EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Lobby);
        ASSERT_TRUE(SceneLobby::instance);
        EXPECT_TRUE(SceneLobby::instance->gameObject()->activeInHierarchy());
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Two popups open over the lobby and three over a level, so both branches of the test are run.
INSTANTIATE_TEST_SUITE_P(Entries, PopupBackdropTest,
                         ::testing::Values(BackdropCase{"popup:0", PopupType::PopupCommonYesNo, false},
                                           BackdropCase{"popup:11", PopupType::PopupShopCoin, false},
                                           BackdropCase{"popup:5", PopupType::PopupGameMessageStart, true},
                                           BackdropCase{"popup:8", PopupType::PopupGameQuit, true},
                                           BackdropCase{"popup:3", PopupType::PopupGameStart, true}));

}  // namespace
