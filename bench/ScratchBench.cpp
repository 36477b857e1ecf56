// The scratch card: one frame of a finger stroke across the card at 720 x 1280 as the game
// runs it (the painter's marks and their count per cell, the mask camera's render; budget
// 1 ms a frame), and the same with the screen's draw list built, where the surface is cut
// again where the mask took the frame's marks.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SceneDrawer.h"
#include "gallery/ViewGallery.h"
#include "screens/views/DrawMask.h"
#include "screens/views/ScratchCardView.h"
#include "ui/ViewContoller.h"

namespace {

ScratchCardView* OpenScratchCard() {
    engine::Log::SetConsole(false);
    engine::Engine::Reset();
    const char* data = std::getenv("VEX_DATA_DIR");
    engine::Resources::SetDataFolder(data ? data : "data");
    engine::Device::SetScreenSize(720, 1280);
    engine::Random::InitState(5);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    layer->CreateView(ENUM_VIEWS::ScratchCardView, ViewParams{{"type", 2}, {"cate", 0}, {"count", 600}, {"scratchId", 1}});
    engine::Engine::RunFrames(3, 1.0 / 60.0);
    return ScratchCardView::instance.Get();
}

// Back and forth across the card's middle row, 14 px a frame (a brisk finger).
engine::Vector2 StrokePoint(int frame, const ScratchCardView& view) {
    const engine::Vector2 left = view.posConfigList[3].pos, right = view.posConfigList[5].pos;
    const float span = right.x - left.x + 160;
    const float t = static_cast<float>(frame * 14 % static_cast<int>(2 * span));
    const float x = t < span ? left.x - 80 + t : left.x - 80 + 2 * span - t;
    return {x, left.y + 30.0f * static_cast<float>((frame / 9) % 3 - 1)};
}

void ScratchFrames(benchmark::State& state, bool drawScreen) {
    ScratchCardView* view = OpenScratchCard();
    DrawMask* mask = view ? view->drawMask.Get() : nullptr;
    if (!mask || view->posConfigList.size() < 9) {
        state.SkipWithError("the scratch card did not open");
        return;
    }
    engine::DrawList list;
    int frame = 0;
    mask->Stroke(true, true, false, StrokePoint(frame, *view));
    for (auto _ : state) {
        ++frame;
        mask->Stroke(false, true, false, StrokePoint(frame, *view));
        engine::Engine::RunFrame(1.0 / 60.0);
        if (drawScreen) engine::SceneDrawer::BuildScreen(list, engine::Vector2(720, 1280));
    }
    engine::Engine::Reset();
}

void BM_ScratchStrokeFrame(benchmark::State& state) { ScratchFrames(state, false); }
void BM_ScratchStrokeFrameWithScreen(benchmark::State& state) { ScratchFrames(state, true); }

}  // namespace

BENCHMARK(BM_ScratchStrokeFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_ScratchStrokeFrameWithScreen)->Unit(benchmark::kMicrosecond)->Iterations(200);
