/*
 * Builds the scene in which the HUD tests run and gives them short ways to drive it and read it
 * back. Set-up makes the play session, fills the effect pool and places the data object before the
 * HUD's template is instantiated, then lets a frame pass. StartLevel resets the HUD with goals and
 * stars, while Widget, Spawned and PlayedSfx tell what it showed, spawned and played. Player
 * events leave the HUD through a static hook and land in reports. Tear-down clears the statics set
 * here, since they would outlive the test.
 */
#pragma once
// The in-level HUD from its template over the UI layer, with a play session object, an effect
// pool holding the HUD's effects and a reward-server data object that never goes online.
#include <string>
#include <vector>

#include "activities/AchievementMgr.h"
#include "board/GameMain.h"
#include "board/spawn/SpawnString.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/platform/SoundManager.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "tests/ui/UiFixture.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/InGameUIOrientation.h"

class HudTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const auto& [index, clip] : SoundSFX::dicString) engine::SoundManager::RegisterClip(clip);
        // A fixed seed makes the random draws the same from run to run.
        engine::Random::InitState(1234);
        engine::GameObject* session = engine::GameObject::Create("GameMain");
        game = session->AddComponent<GameMain>();
        BuildPool();
        // The data object stays inactive: its wake-up would go online.
        engine::GameObject* dataHost = engine::GameObject::Create("RedPacketData");
        // This has to come before AddComponent: a component added to an active object wakes at
        // once.
        dataHost->SetActive(false);
        data = dataHost->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        // The hook captures this fixture, so TearDown must clear it before the fixture goes.
        CPanelGameUI::sendPlayerEvent = [this](int type, int id, int extra, int count) {
            reports.push_back({type, id, extra, count});
        };
        auto t = engine::Resources::LoadTemplate("Prefabs/HUD/GameUI");
        ASSERT_TRUE(t) << Errors();
        root = engine::Instantiate(t, nullptr, false);
        ASSERT_NE(root, nullptr) << Errors();
        hud = CPanelGameUI::Instance.Get();
        ASSERT_NE(hud, nullptr);
        layout = hud->varPortrait.Get();
        ASSERT_NE(layout, nullptr);
        Frame();
    }
    void TearDown() override {
        CPanelGameUI::sendPlayerEvent = nullptr;
        CPanelGameUI::chipTypeSoundIndex = -1;
        RedPacketData::Instance = nullptr;
        UiTest::TearDown();
    }

    void BuildPool() {
        engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
        // The pool and its templates are added only when absent, so BuildPool can meet a pool that
        // is already there.
        if (!pool) pool = engine::PoolManager::CreatePool("GameEffect");
        auto add = [&](SpawnStringEffectType type, const char* path) {
            const std::string name = SpawnStringEffect::Get(type);
            if (!pool->HasTemplate(name)) pool->AddTemplate(engine::Resources::LoadTemplate(path), name);
        };
        // SuccessBuyLife gets no template, and FlightWithoutAnEffectObjectStillGrants relies on
        // that.
        add(SpawnStringEffectType::ScoreEffect, "Prefabs/Board/ScoreEffect");
        add(SpawnStringEffectType::BringDownUIEffectDecrease, "Prefabs/Board/Eff_gauge_item");
        add(SpawnStringEffectType::SuccessBuyMove, "Prefabs/Board/Eff_Success_Buy_Move");
        add(SpawnStringEffectType::SuccessBuyMagicHammer, "Prefabs/Board/Eff_Success_Buy_magic_hammer");
        add(SpawnStringEffectType::TextEffectAddStuffs, "Prefabs/Board/Eff_text_add_stuffs");
        add(SpawnStringEffectType::UIEffectAddMove, "Prefabs/Board/Eff_move_booster");
    }
    static int PlayedSfx(SFXIndex i) { return Played(*SoundSFX::ClipName(i)); }
    // Counts the effects out of the pool now, not those spawned so far: the number falls again as
    // they return.
    int Spawned(SpawnStringEffectType type) const {
        engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
        return pool ? pool->SpawnedCount(SpawnStringEffect::Get(type)) : 0;
    }

    // A level of three goals and stars at 1000, 3000 and 5000.
    void StartLevel(std::vector<MapDataCollectBlock> goals = {{"N1", 20}, {"J", 12}, {"B", 8}}, int moves = 25) {
        const std::vector<int> stars{1000, 3000, 5000};
        // The last argument is the level number, shown as "Level 12".
        hud->Reset(0, moves, stars, goals, 12);
        Frame();
    }
    // Gives null for a kind without a widget, so a test can check absence too.
    InGameUICollectBlock* Widget(CollectBlockType type) const {
        auto it = layout->dicCollectObjs.find(type);
        return it == layout->dicCollectObjs.end() ? nullptr : it->second.Get();
    }
    // The tests use status 0 for an open task and 1 for a completed one; targetId comes back as
    // the id of a report.
    void AddTask(int taskId, int status, int targetId = 0, int count = 0, int finished = 0) {
        RedPacketTaskModel t;
        t.taskId = taskId;
        t.status = status;
        t.target.targetId = targetId;
        // The task's own counts decide whether it is still wanted; its target's go along.
        t.taskCount = count;
        t.taskFinishCount = finished;
        t.target.targetCount = count;
        t.target.targetFinishCount = finished;
        data->taskLisk.push_back(t);
    }

    struct Report {
        int type, id, extra, count;
    };
    // These pointers own nothing. Once a test destroys root, hud and layout dangle as well.
    GameMain* game = nullptr;
    RedPacketData* data = nullptr;
    engine::GameObject* root = nullptr;
    CPanelGameUI* hud = nullptr;
    InGameUIOrientationPortrait* layout = nullptr;
    std::vector<Report> reports;
};
