// Many siblings at once: 100,000 children of one parent (or 100,000 roots) created, then
// destroyed one by one, deferred or at once, front to back or back to front. Each run should
// grow with the count, not with its square: compare the 10,000 and 100,000 rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace {

using namespace engine;

// Picks the index sequence in DestroyChildren.
enum class Order { FrontToBack, BackToFront };

// The pointers come back in creation order, so index 0 is the oldest child. Space is reserved up
// front, which keeps vector regrowth out of the timed creation loop.
std::vector<GameObject*> MakeChildren(Transform* parent, int n) {
    std::vector<GameObject*> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("Child", parent));
    return out;
}

void BM_CreateChildren(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // This reset is timed. After the first pass it finds an engine already reset at the bottom
        // of the loop, so creation dominates the figure.
        Engine::Reset();
        GameObject* parent = GameObject::Create("Parent");
        benchmark::DoNotOptimize(MakeChildren(parent->transform(), n));
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
    // Counts objects, not passes: 10 iterations of 10,000 give 100,000 items. Linear cost shows as
    // a similar item rate in both rows.
    state.SetItemsProcessed(state.iterations() * n);
    Log::SetConsole(true);
}
BENCHMARK(BM_CreateChildren)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Shared body of the three destroy benchmarks. Building the children is untimed; only the
// destroying, the frame that a deferred run needs and the final count are measured.
void DestroyChildren(benchmark::State& state, bool deferred, Order order) {
    Log::SetConsole(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        GameObject* parent = GameObject::Create("Parent");
        std::vector<GameObject*> kids = MakeChildren(parent->transform(), n);
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            // With n = 10,000, back to front starts at index 9,999 and ends at 0. Each index comes
            // up once, so no pointer is used after its object was destroyed.
            GameObject* go = kids[order == Order::FrontToBack ? i : n - 1 - i];
            if (deferred) {
                Object::Destroy(go);
            } else {
                Object::DestroyImmediate(go);
            }
        }
        // Deferred destruction is carried out by the frame, so the frame must be inside the timed
        // part. Without it the row would measure only the requests.
        if (deferred) Engine::RunFrame(1.0 / 50.0);
        benchmark::DoNotOptimize(parent->transform()->childCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
    Log::SetConsole(true);
}

void BM_DestroyChildrenDeferred(benchmark::State& s) { DestroyChildren(s, true, Order::FrontToBack); }
void BM_DestroyChildrenImmediate(benchmark::State& s) { DestroyChildren(s, false, Order::FrontToBack); }
void BM_DestroyChildrenImmediateFromTheBack(benchmark::State& s) {
    DestroyChildren(s, false, Order::BackToFront);
}
BENCHMARK(BM_DestroyChildrenDeferred)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyChildrenImmediate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyChildrenImmediateFromTheBack)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Nothing is paused here, so one item stands for a root's creation and destruction together, plus
// its share of the reset.
void BM_CreateAndDestroyRoots(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Engine::Reset();
        std::vector<GameObject*> roots;
        roots.reserve(n);
        for (int i = 0; i < n; ++i) roots.push_back(GameObject::Create("Root"));
        for (GameObject* go : roots) Object::DestroyImmediate(go);
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
    Log::SetConsole(true);
}
BENCHMARK(BM_CreateAndDestroyRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReparentChildren(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        Transform* a = GameObject::Create("A")->transform();
        Transform* b = GameObject::Create("B")->transform();
        std::vector<GameObject*> kids = MakeChildren(a, n);
        state.ResumeTiming();
        // Walks the saved vector rather than the child list of a, which changes as each child
        // moves to b.
        for (GameObject* go : kids) go->transform()->SetParent(b, false);
        benchmark::DoNotOptimize(b->childCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
    Log::SetConsole(true);
}
BENCHMARK(BM_ReparentChildren)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
