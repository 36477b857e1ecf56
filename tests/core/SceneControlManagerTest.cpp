/*
 * Drives whole scene switches through SceneControlManager, from boot to lobby, game and level
 * editor, by running engine frames of 0.02 s. A switch turns input off, may fade in, swaps the
 * scenes, fades out and gives input back; IsLoadingScene stays set for that whole time. The lobby
 * and the editor are kept deactivated and come back as the same object, while the game is
 * destroyed on leaving and loaded afresh. The tests hold engine::Ref handles across a switch,
 * since these turn false once their object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootFixture.h"
#include "board/GameMain.h"
#include "board/SceneGame.h"
#include "board/level/MapData.h"
#include "core/UIModalLoading.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "monetization/OrvikAdManager.h"
#include "screens/lobby/SceneLobby.h"

namespace {

class SceneControlManagerTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
        // MapData::main is static, so each test gets a new one and drops it before the base class
        // tears down. The editor test writes its level number into it.
        MapData::main = std::make_shared<MapData>();
    }
    void TearDown() override {
        MapData::main.reset();
        BootTest::TearDown();
    }
    static UISceneLoading* Fade() { return Scenes()->sceneChangeLoading.Get(); }

    // Frames (after each one) spent in each fade state until the switch ends.
    struct Trace {
        int fadeInFrames = 0;
        int fadeOutFrames = 0;
        int frames = 0;
        bool inputOffThroughout = true;
        // Stays at -1 when no fade-in frame was seen, or when the fade had no panel at the last
        // one.
        float lastFadeInAlpha = -1;
    };
    static Trace RunSwitch() {
        Trace t;
        // The cap of 1000 frames, 20 s of game time, ends the loop if a switch hangs; the checks
        // that follow then find the wrong scene.
        while (Scenes()->IsLoadingScene && t.frames < 1000) {
            engine::Engine::RunFrame(1.0 / 50.0);
            ++t.frames;
            UISceneLoading* fade = Fade();
            if (fade && fade->CurFadeState == FadeState::FadeIn) {
                ++t.fadeInFrames;
                t.lastFadeInAlpha = fade->currentPanel ? fade->currentPanel->alpha : -1;
            }
            if (fade && fade->CurFadeState == FadeState::FadeOut) ++t.fadeOutFrames;
            // Input comes back in the frame that ends the switch, so that frame must not count
            // against inputOffThroughout.
            if (Scenes()->IsLoadingScene) {
                if (engine::EventSystem::current()) t.inputOffThroughout = false;
            }
        }
        return t;
    }
};

}  // namespace

TEST_F(SceneControlManagerTest, FirstSwitchFromFirstLoadShowsNoFade) {
    BootGame();
    bool faded = false;
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
            // Once true, faded stays true, so a fade that shows for one frame is still caught when
            // the lobby has been reached. An active panel counts as well, even with the state at
            // None.
            if (UISceneLoading* f = SceneControlManager::instance ? Fade() : nullptr)
                faded = faded || f->CurFadeState != FadeState::None || (f->currentPanel && f->currentPanel->gameObject()->activeSelf());
            return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene;
        },
        10.0));
    EXPECT_FALSE(faded);
    ASSERT_NE(Fade(), nullptr);
    // No panel was ever chosen, because this switch started no effect.
    EXPECT_FALSE(Fade()->currentPanel);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
}

TEST_F(SceneControlManagerTest, LobbyToGameFadesAndKeepsTheLobbyAside) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    // A handle to the object itself, to tell after the switch whether this very lobby survived.
    engine::Ref<SceneClass> lobby = Scenes()->CurrentScene;
    ASSERT_TRUE(lobby);

    Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color);
    EXPECT_TRUE(Scenes()->IsLoadingScene);
    // Input is already off when LoadScene returns, before any frame has run, so a second tap in
    // the same frame finds no event system.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(Scenes()->OldSceneType, SceneType::Lobby);
    ASSERT_NE(Fade(), nullptr);
    EXPECT_EQ(Fade()->CurFadeState, FadeState::FadeIn);
    // (0, 0, 0, 0) fades through opaque black.
    ASSERT_TRUE(Fade()->ImageColorFade);
    EXPECT_FLOAT_EQ(Fade()->ImageColorFade->color.a, 1.0f);

    Trace t = RunSwitch();
    // 0.6 s fade-in done at alpha 0.95: 28 frames below it, the 29th reaches it; the fade-out
    // of 0.8 s ends at alpha 0.05 on its 38th frame.
    EXPECT_EQ(t.fadeInFrames, 28);
    // The last alpha seen is that of frame 28: 28 * 0.02 / 0.6 = 0.933. Frame 29 would be 0.967,
    // which is past 0.95 and so already ends the fade-in.
    EXPECT_NEAR(t.lastFadeInAlpha, 28 * 0.02f / 0.6f, 1e-4f);
    EXPECT_EQ(t.fadeOutFrames, 38);
    EXPECT_TRUE(t.inputOffThroughout);
    EXPECT_FALSE(Fade()->gameObject()->activeSelf());

    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    EXPECT_NE(dynamic_cast<SceneGame*>(Scenes()->CurrentScene.Get()), nullptr);
    // The scene rests at 30; the level's goals intro slides in at the full 50.
    EXPECT_EQ(engine::Time::targetFrameRate(), 50);
    EXPECT_TRUE(OrvikAdManager::IsBannerForbidden());
    EXPECT_TRUE(Info("GameMain: level 1 starts"));
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    // The lobby is kept deactivated for the way back.
    ASSERT_TRUE(lobby);
    EXPECT_FALSE(lobby->gameObject()->activeSelf());
    EXPECT_EQ(Scenes()->dicAllSceneClass.count(SceneType::Lobby), 1u);
    EXPECT_EQ(LoadedCount("GamePool"), 1);
    EXPECT_EQ(LoadedCount("Game"), 1);
    EXPECT_TRUE(engine::PoolManager::HasPool("Blocks"));
}

TEST_F(SceneControlManagerTest, BackToTheLobbyReactivatesItAndTheGameIsLoadedAfresh) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    engine::Ref<SceneClass> lobby = Scenes()->CurrentScene;
    Scenes()->LoadScene(SceneType::Game);
    ASSERT_TRUE(WaitSwitchEnd());
    engine::Ref<SceneClass> game = Scenes()->CurrentScene;
    engine::Ref<GameMain> session = GameMain::main;
    ASSERT_TRUE(game);

    Scenes()->LoadScene(SceneType::Lobby);
    ASSERT_TRUE(WaitSwitchEnd());
    // The same object, not a second lobby: the count of loads below stays at 1 as well.
    EXPECT_EQ(Scenes()->CurrentScene, lobby);
    EXPECT_TRUE(lobby->gameObject()->activeSelf());
    EXPECT_EQ(LoadedCount("Lobby"), 1);
    // The game root (and what it holds) is destroyed, not kept.
    EXPECT_FALSE(game);
    EXPECT_FALSE(session);
    // The entry has to go with the scene; one left behind would point at a destroyed root.
    EXPECT_EQ(Scenes()->dicAllSceneClass.count(SceneType::Game), 0u);
    EXPECT_EQ(engine::Time::targetFrameRate(), 50);

    Scenes()->LoadScene(SceneType::Game);
    ASSERT_TRUE(WaitSwitchEnd());
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    EXPECT_EQ(LoadedCount("GamePool"), 1);  // the pools load once per run
    EXPECT_EQ(LoadedCount("Game"), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneControlManagerTest, SameTypeIsIgnoredAndASecondSwitchIsRefused) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    Scenes()->LoadScene(SceneType::Lobby);
    EXPECT_FALSE(Scenes()->IsLoadingScene);
    EXPECT_EQ(Fade()->CurFadeState, FadeState::None);
    // Asking for the scene already shown is no error, and the list must be empty here for the
    // count of 1 below to mean the refusal.
    EXPECT_TRUE(errors.empty());

    Scenes()->LoadScene(SceneType::Game);
    // Five frames are 0.1 s, so the first switch is still under way when the next one is asked
    // for.
    engine::Engine::RunFrames(5);
    Scenes()->LoadScene(SceneType::Message);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused"), std::string::npos);
    // The refusal leaves the running switch alone: it still ends in the game with input back on,
    // and the refused scene was never loaded.
    ASSERT_TRUE(WaitSwitchEnd());
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    EXPECT_EQ(LoadedCount("Message"), 0);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
}

TEST_F(SceneControlManagerTest, RestartDropsTheGameAndLoadsItAgain) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    engine::Ref<SceneClass> lobby = Scenes()->CurrentScene;
    Scenes()->LoadScene(SceneType::Game);
    ASSERT_TRUE(WaitSwitchEnd());
    engine::Ref<SceneClass> first = Scenes()->CurrentScene;

    // LoadScene ignores the type that is current, so a restart has to drop the game first. The
    // current type falls back to the lobby, but the lobby object is not shown: it is still
    // inactive at the end.
    Scenes()->RemoveCurrentScene();
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Lobby);
    Scenes()->LoadScene(SceneType::Game);
    EXPECT_TRUE(Scenes()->IsLoadingScene);  // not ignored: the current type is the lobby again
    ASSERT_TRUE(WaitSwitchEnd());
    EXPECT_FALSE(first);
    ASSERT_TRUE(Scenes()->CurrentScene);
    EXPECT_NE(Scenes()->CurrentScene, first);
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    EXPECT_FALSE(lobby->gameObject()->activeSelf());
}

TEST_F(SceneControlManagerTest, LeavingTheGameEmptiesItsPools) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    Scenes()->LoadScene(SceneType::Game);
    ASSERT_TRUE(WaitSwitchEnd());
    engine::ObjectPool* blocks = engine::PoolManager::GetPool("Blocks");
    ASSERT_NE(blocks, nullptr);
    engine::GameObject* chipTemplate = engine::GameObject::Create("Chip");
    chipTemplate->SetActive(false);
    // Spawn finds the template by its object name, so "Chip" must match the name given to Create.
    blocks->AddTemplate(chipTemplate);
    engine::GameObject* chip = engine::PoolManager::Spawn("Blocks", "Chip", {}, {}, nullptr);
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(engine::PoolManager::IsSpawned(chip));
    Scenes()->LoadScene(SceneType::Lobby);
    ASSERT_TRUE(WaitSwitchEnd());
    // The chip was never despawned by hand; leaving the scene has to do it, or the pool, which
    // outlives the game, would carry it into the next one.
    EXPECT_FALSE(engine::PoolManager::IsSpawned(chip));
}

TEST_F(SceneControlManagerTest, ColouredFadeUsesTheColourAsGiven) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color(1, 1, 1, 0.5f));
    // Alpha 0.5 is not raised to 1. The opaque black of the plain Color switch applies to (0, 0,
    // 0, 0), not to each colour that is partly transparent.
    EXPECT_FLOAT_EQ(Fade()->ImageColorFade->color.a, 0.5f);
    EXPECT_FLOAT_EQ(Fade()->ImageColorFade->color.r, 1.0f);
    ASSERT_TRUE(WaitSwitchEnd());
}

TEST_F(SceneControlManagerTest, NoEffectSwitchWaitsAFrameInsteadOfFading) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None);
    // RunSwitch also returns when its cap is hit, so the scene type below is what shows that the
    // switch ended.
    Trace t = RunSwitch();
    EXPECT_EQ(t.fadeInFrames, 0);
    EXPECT_EQ(t.fadeOutFrames, 0);
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
}

TEST_F(SceneControlManagerTest, ModalOverlayFadesInAndOut) {
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    // The argument true includes inactive objects; the overlay is deactivated while it is not in
    // use.
    UIModalLoading* modal = engine::Object::FindObjectOfType<UIModalLoading>(true);
    ASSERT_NE(modal, nullptr);
    int inDone = 0, outDone = 0;
    modal->FadeIn([&] { ++inDone; });
    EXPECT_TRUE(modal->gameObject()->activeSelf());
    // After 19 frames alpha is 19 * 0.02 / 0.4 = 0.95. That would end a scene fade, but the
    // overlay reports only when it is fully opaque.
    engine::Engine::RunFrames(19);
    EXPECT_EQ(inDone, 0);
    engine::Engine::RunFrames(1);  // 0.4 s: alpha exactly 1
    EXPECT_EQ(inDone, 1);
    EXPECT_FLOAT_EQ(modal->PanelObject->alpha, 1.0f);
    modal->FadeOut([&] { ++outDone; });
    engine::Engine::RunFrames(20);
    EXPECT_EQ(outDone, 1);
    EXPECT_FALSE(modal->gameObject()->activeSelf());
    EXPECT_EQ(modal->CurFadeState, FadeState::None);
}

TEST_F(SceneControlManagerTest, EditorSceneRegistersItselfAndPlaysItsOwnLevel) {
    // Registers the scenes without booting, so the editor is the first scene and has to enter
    // itself in the manager.
    RegisterGameScenes();
    engine::SceneManager::LoadScene("MapTool", engine::LoadSceneMode::Single);
    engine::Engine::RunFrames(2);
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::MapTool);
    ASSERT_EQ(Scenes()->dicAllSceneClass.count(SceneType::MapTool), 1u);

    // A level being edited, not in the shipped tables: the game takes it as it stands.
    MapData::main->gid = 4242;
    Scenes()->LoadScene(SceneType::Game);
    ASSERT_TRUE(WaitSwitchEnd());
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    EXPECT_EQ(Scenes()->OldSceneType, SceneType::MapTool);
    EXPECT_TRUE(Info("GameMain: level 4242 starts"));
    // The editor is kept for the way back from the test play.
    engine::Ref<SceneClass> editor = Scenes()->dicAllSceneClass[SceneType::MapTool];
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->gameObject()->activeSelf());
    Scenes()->LoadScene(SceneType::MapTool);
    ASSERT_TRUE(WaitSwitchEnd());
    EXPECT_TRUE(editor->gameObject()->activeSelf());
    EXPECT_EQ(Scenes()->CurrentScene, editor);
}
