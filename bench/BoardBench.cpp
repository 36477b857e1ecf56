// The board at work: one frame of a resting 9 x 9 board with one match scan over every cell,
// and the refill of a fully emptied board until it rests again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/BoardManager.h"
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
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

namespace {

// Sets up a seeded 9 x 9 board on a fresh engine, lets it come to rest, and measures idle frames,
// match scans and refilling on it. BuildBoard writes the level as text, turns it into MapData,
// starts the game and runs frames before handing back the board, or returns null when the records
// are refused, in which case the benchmarks skip with an error. The engine is global, so each
// benchmark builds its own board and resets the engine afterwards, and the board pointer must not
// be used past that reset.
BoardManager* BuildBoard(bool generators) {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    const char* data = std::getenv("VEX_DATA_DIR");
    engine::Resources::SetDataFolder(data ? data : "data");
    // A fixed seed gives each build the same random sequence, which keeps the benchmarks
    // comparable with one another.
    engine::Random::InitState(11);
    engine::SceneManager::RegisterScene("GamePool", 40);
    engine::SceneManager::LoadScene("GamePool", engine::LoadSceneMode::Additive);
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Board/GamePlayingPool"));
    engine::GameObject* host = engine::GameObject::Create("Game");
    GameMain* game = host->AddComponent<GameMain>();
    BoardManager* board = host->AddComponent<BoardManager>();
    std::string text;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // The comma goes before each entry but the first, giving 81 entries and 80 commas, row
            // by row from y = 0.
            if (!text.empty()) text += ",";
            text += (generators && y == 8) ? "R:G" : "R";
        }
    PacketGameLevelData record;
    record.gid = 1;
    record.map_count = 1;
    record.move_count = 20;
    auto map = std::make_shared<PacketGameMapData>();
    map->gid = 1;
    map->mid = 1;
    map->board_data = text;
    LevelResult<MapData> level = MapData::FromRecords(record, {map});
    if (!level) return nullptr;
    game->StartProto(std::make_shared<MapData>(level.take()));
    // Starting the level sets things moving, so frames run until the game reports idle, with a
    // limit on the wait, and five more follow before any timing.
    engine::Engine::RunUntil([] { return GameMain::CanIWait(); }, 10.0, 50.0);
    engine::Engine::RunFrames(5);
    return board;
}

void BM_RestingBoardFrameWithMatchScan(benchmark::State& state) {
    BoardManager* board = BuildBoard(true);
    if (!board) {
        state.SkipWithError("board did not build");
        return;
    }
    // Counting the hits gives the scan a result, and DoNotOptimize below keeps the compiler from
    // dropping it.
    int matches = 0;
    for (auto _ : state) {
        engine::Engine::RunFrame(1.0 / 50.0);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = board->GetSlot(x, y))
                    if (s->slotForChip->MatchAnaliz(false)) ++matches;
    }
    benchmark::DoNotOptimize(matches);
    engine::Engine::Reset();
}
BENCHMARK(BM_RestingBoardFrameWithMatchScan)->Unit(benchmark::kMicrosecond);

// The two halves of the figure above: the engine frame alone, and the scan alone.
void BM_RestingBoardFrameOnly(benchmark::State& state) {
    if (!BuildBoard(true)) {
        state.SkipWithError("board did not build");
        return;
    }
    // Uses the same 1/50 second step as the combined benchmark, so the two figures can be compared
    // directly.
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 50.0);
    engine::Engine::Reset();
}
BENCHMARK(BM_RestingBoardFrameOnly)->Unit(benchmark::kMicrosecond);

void BM_RestingBoardMatchScanOnly(benchmark::State& state) {
    BoardManager* board = BuildBoard(true);
    if (!board) {
        state.SkipWithError("board did not build");
        return;
    }
    int matches = 0;
    for (auto _ : state)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (board->GetSlot(x, y)->slotForChip->MatchAnaliz(false)) ++matches;
    benchmark::DoNotOptimize(matches);
    engine::Engine::Reset();
}
BENCHMARK(BM_RestingBoardMatchScanOnly)->Unit(benchmark::kMicrosecond);

void BM_RefillEmptiedBoardToRest(benchmark::State& state) {
    BoardManager* board = BuildBoard(true);
    if (!board) {
        state.SkipWithError("board did not build");
        return;
    }
    for (auto _ : state) {
        // Emptying the board is preparation, so the clock stands still until all the cells have
        // been cleared.
        state.PauseTiming();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = board->GetSlot(x, y))
                    if (Chip* c = s->GetChip()) {
                        // Detach first, pool second: once returned, the same chip may be handed
                        // out again for the refill, so nothing here touches it afterwards.
                        c->ParentRemove();
                        c->ReturnToPool();
                    }
        state.ResumeTiming();
        // Rest means every cell holds a chip again and nothing falls.
        engine::Engine::RunUntil(
            [board] {
                // Idle alone is not enough, since a board just emptied could report it before the
                // first new chip moves. The cheap check comes first and spares the walk over 81
                // cells while chips are still falling.
                if (!GameMain::CanIWait()) return false;
                for (int x = 0; x < 9; ++x)
                    for (int y = 0; y < 9; ++y)
                        if (!board->GetSlot(x, y)->GetChip()) return false;
                return true;
            },
            20.0, 50.0);
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_RefillEmptiedBoardToRest)->Unit(benchmark::kMillisecond);

}  // namespace
