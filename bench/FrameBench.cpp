// One engine frame under a busy scene: 5,000 active behaviours with a trivial Update, 5,000
// routines waiting on WaitSeconds (each re-arming with its own period, so a few come due
// every frame) and 1,000 running tweens. Reports the cost of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {

using namespace engine;

class Spinner : public Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class Waiter : public Behaviour {};

Routine WaitLoop(float period) {
    for (;;) co_await WaitSeconds{period};
}

void BuildScene() {
    Engine::Reset();
    Random::InitState(7);
    // 50 parents of 100 children each, as a board or a pool would hold them.
    for (int p = 0; p < 50; ++p) {
        GameObject* parent = GameObject::Create("Group");
        for (int c = 0; c < 100; ++c) {
            GameObject* go = GameObject::Create("Piece", parent->transform());
            go->AddComponent<Spinner>();
            auto* w = go->AddComponent<Waiter>();
            w->StartCoroutine(WaitLoop(Random::Range(0.5f, 4.0f)));
            if (p * 100 + c < 1000) {
                Tweens::LocalMove(go->transform(), {Random::Range(-300.0f, 300.0f), 0, 0}, 2.0f)
                    .SetLoops(-1, LoopType::Yoyo);
            }
        }
    }
    Engine::RunFrames(5);  // Starts done, steady state
}

void BM_Frame(benchmark::State& state) {
    Log::SetConsole(false);
    BuildScene();
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) Engine::RunFrame(1.0 / 50.0);
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    double perFrame = state.iterations() ? spent.count() / double(state.iterations()) : 0.0;
    state.counters["tweens"] = Tweens::ActiveCount();
    state.counters["frame_ms"] = perFrame;
    std::printf("one frame (5000 behaviours, 5000 waiting routines, %d tweens): %.4f ms "
                "(budget 0.25 ms)\n",
                Tweens::ActiveCount(), perFrame);
    Engine::Reset();
    Log::SetConsole(true);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
