// The UI kit: drawing every sprite under Art/UI once at the size a 720 x 1280 screen shows it
// (the 640-wide layout at 1.125 pixels a unit; budget 200 ms for the whole kit).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/SpriteArt.h"

namespace {

struct KitJob {
    std::string file;
    int w, h;
};

std::vector<KitJob> KitJobs() {
    std::vector<KitJob> jobs;
    const std::filesystem::path root = std::filesystem::path(engine::Resources::DataFolder()) / "Art/UI";
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string file = entry.path().string();
        auto size = engine::SpriteArt::NativeSize(file);
        if (!size) continue;
        jobs.push_back({file, static_cast<int>(size->x * 1.125f + 0.5f), static_cast<int>(size->y * 1.125f + 0.5f)});
    }
    return jobs;
}

void BM_UiKitDrawEverySprite(benchmark::State& state) {
    const std::vector<KitJob> jobs = KitJobs();
    engine::Bitmap bmp;
    for (auto _ : state) {
        for (const KitJob& job : jobs) benchmark::DoNotOptimize(engine::SpriteArt::Render(job.file, job.w, job.h, bmp));
    }
    state.counters["sprites"] = static_cast<double>(jobs.size());
}
BENCHMARK(BM_UiKitDrawEverySprite)->Unit(benchmark::kMillisecond);

}  // namespace
