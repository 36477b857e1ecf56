#pragma once
// A live board without a window: the shipped pools and board templates, a play session and
// a board object, fixed 50 fps steps and a seeded random source. Boards are written as level
// text, rows from the top, tokens separated by blanks (missing squares become "0").
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Engine.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

class BoardTest : public EngineTest {
private:
    testsupport::TempFolder home_{"vex-board"};

protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fresh persistent folder: nothing a play stores reaches the machine's own home or
        // another test.
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath(home_.Path().string());
        ClearTables();
        // Set once per process: setting it again forgets every cached template and sprite.
        const std::string data = std::string(VEX_SOURCE_DIR) + "/data";
        if (engine::Resources::DataFolder() != data) engine::Resources::SetDataFolder(data);
        engine::Random::InitState(20261227);
        engine::SceneManager::RegisterScene("GamePool", 40);
        engine::SceneManager::LoadScene("GamePool", engine::LoadSceneMode::Additive);
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Board/GamePlayingPool"));
        engine::GameObject* host = engine::GameObject::Create("Game");
        game = host->AddComponent<GameMain>();
        board = host->AddComponent<BoardManager>();
        anim = host->AddComponent<AnimationAssistant>();
        Slot::isFirstJellyComplete = true;
    }
    void TearDown() override {
        engine::Engine::Reset();
        ClearTables();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath("");
        EngineTest::TearDown();
    }
    static void ClearTables() {
        MapData::dicServerGameData.clear();
        MapData::dicArrayServerMapData.clear();
        MapData::main.reset();
    }

    // Level text of the board: rows from the top; a row of fewer than 9 tokens and fewer than
    // 9 rows leave the rest without squares.
    static std::string BoardText(const std::vector<std::string>& rowsTopFirst) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& r : rowsTopFirst) {
            std::istringstream in(r);
            std::vector<std::string> tokens;
            for (std::string t; in >> t;) tokens.push_back(t);
            tokens.resize(9, "0");
            rows.push_back(tokens);
        }
        std::string out;
        for (int y = 0; y < 9; ++y) {
            int index = static_cast<int>(rows.size()) - 1 - y;
            for (int x = 0; x < 9; ++x) {
                if (!out.empty()) out += ",";
                out += index >= 0 ? rows[static_cast<size_t>(index)][static_cast<size_t>(x)] : "0";
            }
        }
        return out;
    }

    // Builds and starts the level; false when the level text does not read.
    bool Build(const std::vector<std::string>& rowsTopFirst, GoalTarget target = GoalTarget::Score,
               const std::string& drop = "", const std::string& dropProb = "") {
        PacketGameLevelData record;
        record.gid = 1;
        record.game_mode = static_cast<int>(target);
        record.move_count = levelMoves;
        record.collect_data = collect;
        record.map_count = boardCount;
        record.star_point_1 = 100;
        record.star_point_2 = 200;
        record.star_point_3 = 300;
        auto map = std::make_shared<PacketGameMapData>();
        map->gid = 1;
        map->mid = 1;
        map->board_data = BoardText(rowsTopFirst);
        map->drop = drop;
        map->drop_block_prob = dropProb;
        map->moving = moving;
        map->rotation = rotation;
        map->road = road;
        std::vector<std::shared_ptr<PacketGameMapData>> maps{map};
        for (int i = 2; i <= boardCount; ++i) {
            maps.push_back(std::make_shared<PacketGameMapData>(*map));
            maps.back()->mid = i;
        }
        LevelResult<MapData> level = MapData::FromRecords(record, maps);
        if (!level) {
            ADD_FAILURE() << level.error();
            return false;
        }
        game->StartProto(std::make_shared<MapData>(level.take()));
        // The board's scale-in at the start is the show of a level, not its play: done at once
        // unless a test looks at it.
        if (!scaleIn) SkipScaleIn();
        // Without a session the board stands still: nothing resolves a match by itself.
        if (!session) game->StopSession();
        return board->slotGroup.Get() != nullptr;
    }

    // Ends the board's scale-in of the level start at once.
    void SkipScaleIn() const {
        if (board->slotGroup) engine::Tweens::Kill(board->slotGroup.Get(), true);
    }
    static void Frame(double dt = 1.0 / 50.0) { engine::Engine::RunFrame(dt); }
    static void Frames(int n) { engine::Engine::RunFrames(n, 1.0 / 50.0); }
    static void RunFor(double seconds) { engine::Engine::RunFor(seconds, 50.0); }
    // Frames until the board rests (no fall, match or animation), at most `limit` seconds.
    bool Settle(double limit = 5.0) {
        return engine::Engine::RunUntil([] { return GameMain::CanIWait(); }, limit, 50.0);
    }

public:
    Slot* S(int x, int y) const { return board->GetSlot(x, y); }
    Chip* C(int x, int y) const {
        Slot* s = S(x, y);
        return s ? s->GetChip() : nullptr;
    }
protected:
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

public:
    GameMain* game = nullptr;
    BoardManager* board = nullptr;
    AnimationAssistant* anim = nullptr;
    // Build starts the play routines (solutions, hint, play) only when set.
    bool session = false;
    // Build leaves the board's scale-in running.
    bool scaleIn = false;
    // Moves and goals ("N1:3,,O1:5") of the next Build.
    int levelMoves = 20;
    std::string collect;
    // Moving and turning parts of the next Build, in the level text.
    std::string moving, rotation;
    // Milk-path gates of every sub-board ("xy:xy", -1-1 for none) and the number of
    // sub-boards, each a copy of the first.
    std::string road = "-1-1:-1-1";
    int boardCount = 1;
};
