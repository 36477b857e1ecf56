// Hooks that make, destroy, move, reparent, spawn and animate objects from every hook the
// engine has, drawn from a seeded source. The engine must neither touch freed memory (the
// sanitizers watch) nor leave a live object under a destroyed parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

using namespace engine;

namespace {

// Handles rather than pointers, so an entry reads null once its object is destroyed and later
// picks cannot reach freed memory. Entries are not removed during a run.
std::vector<Ref<GameObject>> g_objects;
// How many more actions may run. Act can wake new components whose hooks call Act again, so
// without this limit one action could recurse without end.
int g_budget = 0;

// Declared early because the hooks of Restless call Act, and Act in turn adds and looks up
// Restless components.
void Act(GameObject* self);

// Turns each lifecycle hook, and the two pool hooks, into one random action, so the world can
// change in the middle of any of these steps.
class Restless : public Behaviour, public Poolable {
protected:
    void Awake() override { Act(gameObject()); }
    void OnEnable() override { Act(gameObject()); }
    void Start() override { Act(gameObject()); }
    void Update() override { Act(gameObject()); }
    void LateUpdate() override { Act(gameObject()); }
    void OnDisable() override { Act(gameObject()); }
    void OnDestroy() override { Act(gameObject()); }
    void OnSpawned() override { Act(gameObject()); }
    void OnDespawned() override { Act(gameObject()); }
};
// Needed for the template in the test below, which refers to this component by its type name.
VEX_REGISTER_COMPONENT(Restless);

GameObject* Pick() {
    if (g_objects.empty()) return nullptr;
    // The result may be null when the chosen object is already destroyed, so callers have to check
    // it. The upper bound of Range is exclusive, which keeps the index inside the list.
    return g_objects[static_cast<size_t>(Random::Range(0, static_cast<int>(g_objects.size())))].Get();
}

bool Coin() { return Random::Range(0, 2) == 1; }

void Keep(GameObject* go) {
    // Drops null, so the results of Spawn and Instantiate can be passed in unchecked.
    if (go) g_objects.emplace_back(go);
}

// Everything a callback captures is an object whose death ends the callback too.
void Act(GameObject* self) {
    if (g_budget <= 0) return;
    // Taken off before the action runs, so nested calls see the smaller budget.
    --g_budget;
    // The target is a random object and not self, though it can be the same one; a hook may
    // therefore destroy or move the very object it runs on.
    GameObject* o = Pick();
    Restless* r = o ? o->GetComponent<Restless>() : nullptr;
    // Used as a new parent in some cases. It is null when self is missing or already destroyed, so
    // nothing is put under a dead object on purpose.
    Transform* here = self && self->IsAlive() ? self->transform() : nullptr;
    // Draws 0 to 25, one number for each case label. A new case needs a higher bound here, and
    // changing it alters what each seed does.
    switch (Random::Range(0, 26)) {
        case 0:
        case 1: {
            GameObject* made = GameObject::Create("Made", o && Coin() ? o->transform() : nullptr);
            if (Coin()) made->AddComponent<Restless>();
            Keep(made);
            break;
        }
        case 2: Object::Destroy(o); break;
        case 3: Object::DestroyImmediate(o); break;
        case 4: if (o) o->SetActive(!o->activeSelf()); break;
        // Since o can be self or one of its ancestors, this also asks for parents that would form
        // a cycle.
        case 5: if (o) o->transform()->SetParent(Coin() ? here : nullptr, Coin()); break;
        case 6: Object::DestroyImmediate(r); break;
        case 7: if (o) o->AddComponent<Restless>(); break;
        case 8:
            if (r) {
                // Acts twice, one frame after the start and again after a short wait. The routine
                // runs on a component of o, so it ends with o and the captured pointer is not used
                // afterwards.
                r->StartCoroutine([o]() -> Routine {
                    co_await NextFrame{};
                    Act(o);
                    co_await WaitSeconds{0.03f};
                    Act(o);
                });
            }
            break;
        case 9: if (o) Tweens::LocalMoveX(o->transform(), 3.0f, 0.05f).OnComplete([o] { Act(o); }); break;
        case 10: if (r) r->Invoke("Act", 0.02f, [o] { Act(o); }); break;
        case 11: Keep(PoolManager::Spawn("Stress", "Spark", {}, {}, o && Coin() ? o->transform() : nullptr)); break;
        case 12: if (o) PoolManager::Despawn(o, Coin() ? 0.0f : 0.03f); break;
        case 13: if (o) Object::Destroy(o, 0.03f); break;
        case 14: if (r) r->SetEnabled(!r->enabled()); break;
        case 15: if (o && !o->transform()->parent()) Object::DontDestroyOnLoad(o); break;
        case 16: {
            Scene* scene = Engine::CreateScene("Extra", 1);
            if (Coin()) Engine::SetActiveScene(scene);
            break;
        }
        case 17: {
            std::vector<Scene*> loaded = Engine::loadedScenes();
            // Unloads only while more than one scene is loaded, so that at least one remains; the
            // choice may fall on the active scene.
            if (loaded.size() > 1) {
                Engine::UnloadScene(loaded[static_cast<size_t>(Random::Range(0, static_cast<int>(loaded.size())))]);
            }
            break;
        }
        case 18: if (o) Keep(Instantiate(o, Coin() ? here : nullptr)); break;
        case 19: if (r) r->StopAllCoroutines(); break;
        case 20:
            if (r) {
                // Runs an action each time the wait is polled and then lets it end with a chance
                // of one in three, so the world also changes while the engine checks its waiting
                // routines.
                auto ready = [o] {
                    Act(o);
                    return Random::Range(0, 3) == 0;
                };
                r->StartCoroutine([ready]() -> Routine {
                    co_await WaitUntil{ready};
                    co_await EndOfFrame{};
                });
            }
            break;
        case 21: PoolManager::DespawnAll("Stress"); break;
        case 22: if (o) Tweens::Kill(o, Coin()); break;
        case 23:
            if (o) {
                Sequence s = Tweens::NewSequence();
                s.Append(Tweens::LocalMoveY(o->transform(), 1.0f, 0.02f));
                s.AppendCallback([o] { Act(o); });
                s.Append(Tweens::ScaleX(o->transform(), 2.0f, 0.02f));
                // A sequence has no host of its own. Making o its target ties the callback, which
                // captures o, to the life of that object.
                s.SetLoops(2, LoopType::Yoyo).SetTarget(o);
            }
            break;
        case 24: if (o) o->transform()->SetSiblingIndex(Random::Range(0, 3)); break;
        case 25:
            if (r) {
                r->StartCoroutine("Blink", [o]() -> Routine {
                    co_await WaitSecondsRealtime{0.01f};
                    Act(o);
                });
                // Half of the time the routine is stopped by name right after it was started,
                // before its wait can end.
                if (Coin()) r->StopCoroutine("Blink");
            }
            break;
    }
}

class KernelStressTest : public EngineTest {};

TEST_F(KernelStressTest, HooksThatChangeTheWorldNeverBreakTheEngine) {
    // Each seed is a separate run from an empty engine. The failure message prints the seed, so a
    // bad run can be repeated alone.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // The reset destroys what the last run left, which calls the hooks of those objects. The
        // budget is zero at this point, so they do nothing.
        Engine::Reset();
        g_objects.clear();
        Random::InitState(seed);
        ObjectPool* pool = PoolManager::CreatePool("Stress");
        std::string error;
        pool->AddTemplate(Template::Parse(R"({"name": "Spark", "components": [{"type": "Restless"}],
            "children": [{"name": "Glow", "components": [{"type": "Restless"}]}]})",
                                          "Prefabs/Spark", &error));
        bool orphan = false;
        // Runs in the Cleanup phase, after the destroys of the frame. An object that can still be
        // reached but whose parent is dead was left behind when its tree went.
        int check = Engine::AddPhaseHook(FramePhase::Cleanup, [&] {
            for (const Ref<GameObject>& ref : g_objects) {
                GameObject* go = ref.Get();
                Transform* parent = go ? go->transform()->parent() : nullptr;
                if (parent && !parent->IsAlive()) orphan = true;
            }
        });
        // Set before the roots are made, because AddComponent wakes the component at once and its
        // hooks already spend from it.
        g_budget = 800;
        for (int i = 0; i < 10; ++i) {
            GameObject* go = GameObject::Create("Root");
            Keep(go);
            go->AddComponent<Restless>();
        }
        for (int frame = 0; frame < 30 && !orphan; ++frame) {
            // Tops up the budget so that late frames stay busy; what a frame leaves unspent
            // carries over. One seed can perform at most 800 + 30 * 80 = 3200 actions.
            g_budget += 80;
            Frame();
        }
        g_budget = 0;
        // The hook captures the local orphan by reference, so it must be gone before this pass of
        // the loop ends.
        Engine::RemovePhaseHook(check);
        ASSERT_FALSE(orphan) << "seed " << seed << ": a live object under a destroyed parent";
    }
    g_objects.clear();
    Application::SetPaused(false);
}

}  // namespace
