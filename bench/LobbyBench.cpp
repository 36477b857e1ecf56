// The level map: scrolling the 118-segment map of level 695 from end to end, one frame at a
// time at 40 layout units a frame (budget 1 ms a frame), and the segments it makes after the
// first screenful (none: they come back from the lobby's pool).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/PlayerDataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRuntime.h"
#include "screens/lobby/LobbyManager.h"
#include "screens/lobby/SceneLobby.h"

namespace {

using namespace engine;

// Segments that exist: in the list and waiting in the pool.
int Segments(LoopVerticalScrollRect* list) {
    int n = list->content ? list->content->childCount() : 0;
    if (SceneLobby* lobby = SceneLobby::instance.Get(); lobby && lobby->ObjPoolGameLoading)
        n += lobby->ObjPoolGameLoading->transform()->childCount();
    return n;
}

void BM_LobbyMapScroll(benchmark::State& state) {
    Log::SetConsole(false);
    Engine::Reset();
    detail::EnsureUiRuntime();
    Device::SetScreenSize(720, 1280);
    PlayerDataManager::Instance();
    Engine::RunFrames(2);
    PlayerDataManager::Instance()->CurrentLevelNo = 695;
    auto text = Resources::LoadText("Scenes/Lobby");
    std::string error;
    auto scene = text ? Template::ParseScene(*text, "Scenes/Lobby", &error) : nullptr;
    if (!scene || !InstantiateScene(*scene, SceneManager::GetActiveScene())) {
        state.SkipWithError("the lobby scene does not build");
        return;
    }
    Engine::RunFrames(3);
    LoopVerticalScrollRect* list = LobbyManager::instance->levelList.Get();
    RectTransform* content = list->content.Get();
    const float end = content->rect().height - list->viewRect()->rect().height;
    float y = -content->anchoredPosition().y;
    float step = 40;
    int firstScreenful = -1;
    long frames = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        y += step;
        if (y >= end || y <= 0) step = -step;
        content->SetAnchoredPosition({content->anchoredPosition().x, -y});
        Engine::RunFrame(1.0 / 50.0);
        if (++frames == 40) firstScreenful = Segments(list);
    }
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    const double perFrame = frames ? spent.count() / double(frames) : 0.0;
    const int made = firstScreenful >= 0 ? Segments(list) - firstScreenful : 0;
    state.counters["frame_ms"] = perFrame;
    state.counters["segments_made_after_first_screenful"] = made;
    std::printf("lobby map, 118 segments scrolled end to end: %.4f ms a frame (budget 1 ms), %d segments made "
                "after the first screenful\n",
                perFrame, made);
    Engine::Reset();
    Log::SetConsole(true);
}
BENCHMARK(BM_LobbyMapScroll)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace
