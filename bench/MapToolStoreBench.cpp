// The level editor over its store of the 700 shipped levels: the load chain (every level and
// map record, the lists built, level 1 opened), budget 300 ms; and a save of one level (level
// record, map record, the level reloaded), budget 100 ms. Both count the frames the chain waits
// between its steps, at no frame pacing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/LeanBoot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UiRuntime.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolLevelStore.h"
#include "maptool/MapToolLevelStoreService.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolTopMenu.h"

namespace {

namespace fs = std::filesystem;
using vantrel::qm::maptool::MapToolManager;

// A fresh folder for the store's tables, removed afterwards.
class MapToolStoreBenchFolder {
public:
    MapToolStoreBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vex-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~MapToolStoreBenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

bool MapToolStoreBenchOpen(const fs::path& folder, std::string& error) {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    engine::detail::EnsureUiRuntime();
    engine::Device::SetScreenSize(1280, 720);
    if (!app::BootLean(error)) return false;
    if (!vantrel::qm::maptool::MapToolLevelStore::Seed(folder, fs::path(engine::Paths::DataFolder()) / "table")) {
        error = "no tables";
        return false;
    }
    if (!vantrel::qm::maptool::MapToolLevelStoreService::Install(folder)) {
        error = "the store does not open";
        return false;
    }
    return maptoolgallery::OpenEditorOn(std::make_shared<MapData>());
}

template <class Done>
int MapToolStoreBenchRun(Done done) {
    int frames = 0;
    while (!done() && frames < 1000) {
        engine::Engine::RunFrames(1);
        ++frames;
    }
    return frames;
}

// Opens the editor over a fresh store and waits for its load; then `prepare` once, and per
// iteration `start` and the frames until `finished`, timed; the mean goes to the counter and
// is printed against its budget.
template <class Prepare, class Start, class Finished>
void MapToolStoreBenchTime(benchmark::State& state, const char* counter, const char* what, int budgetMs,
                           Prepare prepare, Start start, Finished finished) {
    MapToolStoreBenchFolder folder;
    std::string error;
    if (!MapToolStoreBenchOpen(folder.Path() / "levels", error)) {
        state.SkipWithError(("the editor does not open: " + error).c_str());
        return;
    }
    MapToolManager* m = MapToolManager::instance.Get();
    MapToolStoreBenchRun([m] { return m->IsLoaded(); });
    prepare(m);
    double spentMs = 0;
    long runs = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        start(m);
        MapToolStoreBenchRun([m, &finished] { return finished(m); });
        spentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++runs;
    }
    const double each = runs ? spentMs / double(runs) : 0.0;
    state.counters[counter] = each;
    std::printf("level editor, %s: %.2f ms (budget %d ms)\n", what, each, budgetMs);
    vantrel::qm::maptool::MapToolLevelStoreService::Uninstall();
    engine::Engine::Reset();
    engine::Log::SetConsole(true);
}

void BM_MapToolLoadChain(benchmark::State& state) {
    MapToolStoreBenchTime(
        state, "load_ms", "the load chain over 700 levels", 300, [](MapToolManager*) {},
        [](MapToolManager* m) { m->WaitLoadData(); }, [](MapToolManager* m) { return m->IsLoaded(); });
}
BENCHMARK(BM_MapToolLoadChain)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MapToolSaveChain(benchmark::State& state) {
    MapToolStoreBenchTime(
        state, "save_ms", "a save of level 3 into 700-level tables", 100,
        [](MapToolManager* m) { m->topMenu->DropDownLevel->SetValue(2); },
        [](MapToolManager* m) { m->topMenu->OnPressButtonSave(); }, [](MapToolManager* m) { return !m->IsBusy(); });
}
BENCHMARK(BM_MapToolSaveChain)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
