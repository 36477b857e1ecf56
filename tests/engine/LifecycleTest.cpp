/*
 * Pins when the engine calls the hooks of a Behaviour and when objects really go away. Probe
 * appends a tag and hook name to one global list, so most expectations are plain comparisons of
 * call sequences. Awake and OnEnable run inside AddComponent or SetActive, Start waits for the
 * next frame, and Destroy takes effect at the end of the frame, when handles begin to read null.
 * Later tests change the world from inside hooks: deactivating, destroying, or adding children
 * while a tree is being torn down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Shared by the components in this file that record calls, so it shows the order across different
// objects.
std::vector<std::string> g_calls;

// Records every hook as "<tag>.<Hook>".
class Probe : public Behaviour {
public:
    // The tag tells several probes apart in the shared list; AddComponent passes its arguments on
    // to this constructor.
    explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
    std::string title;  // filled by an opener before Start
    std::string titleAtStart;
    int updates = 0;

protected:
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override {
        // Keeps what title held when Start ran, so a test can tell whether a value set after
        // AddComponent arrived in time.
        titleAtStart = title;
        g_calls.push_back(tag_ + ".Start");
    }
    void Update() override {
        ++updates;
        g_calls.push_back(tag_ + ".Update");
    }
    void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base reset, which may destroy objects of an earlier test and record
        // their last hooks.
        g_calls.clear();
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, StartRunsNextFrameAfterTheOpenerFilledTheObject) {
    GameObject* go = GameObject::Create("Popup");
    Probe* p = go->AddComponent<Probe>();
    // Both hooks have run by the time AddComponent returns, while Start has not.
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));
    p->title = "Filled";
    Frame();
    EXPECT_EQ(p->titleAtStart, "Filled");
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeIsDeferredUntilTheObjectIsFirstActivated) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    // The child is active itself, but its parent is not, so the component is created without being
    // woken.
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty());
    Frame();
    EXPECT_TRUE(g_calls.empty()) << "no Start nor Update for a component that never woke";

    // Activating the parent wakes the component below it. The next off and on shows that OnEnable
    // repeats and Awake does not.
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(g_calls.back(), "c.LateUpdate");
    // The component was enabled twice before its first frame, yet Start runs once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Start"), 1);
}

TEST_F(LifecycleTest, ActivationRunsParentBeforeChildrenAndDisabledBehavioursOnlyAwake) {
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    root->AddComponent<Probe>("root");
    GameObject* child = GameObject::Create("Child", *root);
    Probe* off = child->AddComponent<Probe>("child");
    // Disabling a component that was never enabled records nothing. On activation it still gets
    // Awake, and OnEnable waits until it is switched on.
    off->SetEnabled(false);
    root->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"root.Awake", "root.OnEnable", "child.Awake"}));
    g_calls.clear();
    off->SetEnabled(true);
    EXPECT_EQ(g_calls, (Calls{"child.OnEnable"}));
}

TEST_F(LifecycleTest, UpdateOrderIsCreationOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // Components are added in an order that differs from that of their objects. The updates follow
    // the components: b1, a1, b2, with all LateUpdates after all Updates.
    b->AddComponent<Probe>("b1");
    a->AddComponent<Probe>("a1");
    b->AddComponent<Probe>("b2");
    Frame();
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (Calls{"b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate",
                              "a1.LateUpdate", "b2.LateUpdate"}));
}

// Destroys its own object in Update and keeps reading its own fields.
struct Seen {
    // What SelfDestroyer saw during its Update. It lives in the test, because the component itself
    // is gone once the frame ends.
    std::string nameAfterDestroy;
    bool handleStillSet = false;
};
class SelfDestroyer : public Behaviour {
public:
    Ref<GameObject>* watch = nullptr;
    Seen* seen = nullptr;

protected:
    void Update() override {
        // Only marks the object, so the reads on the next lines still work and the handle is still
        // set.
        Destroy(gameObject());
        seen->nameAfterDestroy = gameObject()->name();
        seen->handleStillSet = static_cast<bool>(*watch);
    }
};

TEST_F(LifecycleTest, HandlerDestroyingItsOwnObjectStillReadsItAndHandlesReadNullAfterTheFrame) {
    GameObject* go = GameObject::Create("Bomb");
    GameObject* child = GameObject::Create("Spark", *go);
    child->AddComponent<Probe>("spark");
    Ref<GameObject> handle = go;
    Ref<GameObject> childHandle = child;
    Seen seen;
    auto* s = go->AddComponent<SelfDestroyer>();
    s->watch = &handle;
    s->seen = &seen;
    Ref<SelfDestroyer> behaviourHandle = s;
    Frame();
    EXPECT_EQ(seen.nameAfterDestroy, "Bomb");
    EXPECT_TRUE(seen.handleStillSet);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(childHandle, nullptr);
    EXPECT_FALSE(behaviourHandle);
    // The teardown of the tree closes the frame, and SelfDestroyer records no calls, so the
    // child's OnDestroy is the last entry.
    EXPECT_EQ(g_calls.back(), "spark.OnDestroy");
    EXPECT_EQ(GameObject::Find("Bomb"), nullptr);
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirstThenDisableBeforeDestroy) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Probe>("root");
    GameObject* child = GameObject::Create("Child", *root);
    child->AddComponent<Probe>("child");
    g_calls.clear();
    Object::Destroy(root);
    EXPECT_TRUE(g_calls.empty()) << "deferred to the end of the frame";
    Frame();
    // The frame first runs Start, Update and LateUpdate on both objects; only the last four calls
    // belong to the teardown. A child finishes both of its hooks before its parent begins.
    Calls tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (Calls{"child.OnDisable", "child.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("Effect");
    Ref<GameObject> h = go;
    Object::Destroy(go, 0.5f);
    // The delay is counted in frames of 0.02 s: 24 of them reach 0.48 s, and the 25th reaches 0.50
    // s and destroys the object.
    Engine::RunFrames(24);  // 0.48 s
    EXPECT_TRUE(h);
    Frame();  // 0.50 s
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnceAndNeverOnAnInactiveNeverAwokenObject) {
    GameObject* go = GameObject::Create("Now");
    go->AddComponent<Probe>("now");
    GameObject* sleeper = GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    // Never woken because its object is inactive, so it gets neither OnDisable nor OnDestroy when
    // it is destroyed.
    sleeper->AddComponent<Probe>("sleeper");
    g_calls.clear();
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(sleeper);
    EXPECT_EQ(g_calls, (Calls{"now.OnDisable", "now.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("Host");
    Probe* p = go->AddComponent<Probe>("one");
    Ref<Probe> h = p;
    Object::Destroy(p);
    Frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
    // The transform cannot be destroyed on its own; the attempt is answered with one error line.
    Object::Destroy(go->transform());
    EXPECT_EQ(errors.size(), 1u);
}

class Thrower : public Behaviour {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("bad cell");
    }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("Broken");
    auto* t = go->AddComponent<Thrower>();
    // Added after the thrower, so it updates later in the same frame and shows that the exception
    // did not end the update pass.
    Probe* after = GameObject::Create("After")->AddComponent<Probe>("after");
    Frame();
    Frame();
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(after->updates, 2);
    // One line per frame: a component that throws stays enabled and is called again. The ASSERT
    // also guards the reads of errors[0] below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("bad cell"), std::string::npos);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        Probe* spawned = nullptr;
        void Update() override {
            // Spawns in the middle of the update pass. The new probe wakes at once, but the
            // running pass does not reach it; its Start and first Update come in the next frame.
            if (!spawned) spawned = GameObject::Create("Spawned")->AddComponent<Probe>("s");
        }
    };
    auto* sp = GameObject::Create("Spawner")->AddComponent<Spawner>();
    Frame();  // the Spawner starts and spawns in its first Update
    ASSERT_NE(sp->spawned, nullptr);
    EXPECT_EQ(sp->spawned->updates, 0);
    EXPECT_EQ(g_calls, (Calls{"s.Awake", "s.OnEnable"}));
    Frame();
    EXPECT_EQ(sp->spawned->updates, 1);
}

TEST_F(LifecycleTest, ResetDestroysEverythingAndRestartsTime) {
    GameObject::Create("Keep");
    // Surviving a scene change does not protect an object from Reset; both objects must be gone
    // afterwards.
    Engine::DontDestroyOnLoad(GameObject::Create("Kept"));
    Engine::RunFrames(10);
    EXPECT_EQ(Time::frameCount(), 10);
    Engine::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(GameObject::Find("Kept"), nullptr);
}

TEST_F(LifecycleTest, FindObjectsOfTypeListsActiveObjectsInCreationOrder) {
    Probe* a = GameObject::Create("A")->AddComponent<Probe>("a");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    Probe* h = hidden->AddComponent<Probe>("h");
    Probe* b = GameObject::Create("B")->AddComponent<Probe>("b");
    EXPECT_EQ(Object::FindObjectsOfType<Probe>(), (std::vector<Probe*>{a, b}));
    // With true the search also returns components on inactive objects, in their place by creation
    // order and not at the end.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>(true), (std::vector<Probe*>{a, h, b}));
    EXPECT_EQ(Object::FindObjectOfType<Probe>(), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), b->gameObject());
}

}  // namespace

namespace {

TEST_F(LifecycleTest, AStaleHandleStaysNullWhenItsSlotIsReused) {
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 20; ++i) old.emplace_back(GameObject::Create("Old"));
    // Frees twenty objects so that the twenty made below may take over their slots. A handle that
    // looked at the slot alone would then find a stranger.
    for (auto& r : old) Object::DestroyImmediate(r);
    Frame();
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 20; ++i) fresh.push_back(GameObject::Create("New"));
    for (auto& r : old) EXPECT_EQ(r.Get(), nullptr);
    // A handle made from the new object does resolve, so the nulls above come from the old handles
    // being stale.
    EXPECT_EQ(Ref<GameObject>(fresh[3]).Get(), fresh[3]);
}

TEST_F(LifecycleTest, HooksThatDeactivateDuringActivationWinAndNothingRunsTwice) {
    struct Closer : Behaviour {
        void OnEnable() override {
            g_calls.push_back("closer.OnEnable");
            // Switches the object off while SetActive(true) is still walking its components. The
            // probe added after this one has not been woken yet and must stay that way.
            gameObject()->SetActive(false);
        }
        void OnDisable() override { g_calls.push_back("closer.OnDisable"); }
    };
    GameObject* go = GameObject::Create("Popup");
    go->SetActive(false);
    go->AddComponent<Closer>();
    go->AddComponent<Probe>("after");
    go->SetActive(true);
    // No entry from the probe at all, and one OnDisable to match the one OnEnable.
    EXPECT_EQ(g_calls, (Calls{"closer.OnEnable", "closer.OnDisable"}));
    EXPECT_FALSE(go->activeSelf());
    Frame();
    EXPECT_EQ(g_calls.size(), 2u) << "no Start for what is inactive at step 3";
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ACleanupHookMayDestroyAComponentAndThenItsObject) {
    GameObject* go = GameObject::Create("Effect");
    Probe* p = go->AddComponent<Probe>("fx");
    go->AddComponent<Probe>("other");
    Ref<GameObject> handle(go);
    bool done = false;
    int hook = Engine::AddPhaseHook(FramePhase::Cleanup, [&] {
        // The hook runs in each of the three frames but acts in the first only; p and go are
        // dangling from then on.
        if (done) return;
        done = true;
        Object::DestroyImmediate(p);   // leaves a hole in the object's component list
        Object::DestroyImmediate(go);  // then the object goes before the hole is closed
    });
    Engine::RunFrames(3);
    Engine::RemovePhaseHook(hook);
    EXPECT_FALSE(handle);
    // The later frames give the cleanup a chance to handle the objects again, so a count of one
    // proves that each OnDestroy ran a single time.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "fx.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "other.OnDestroy"), 1);
}

}  // namespace

namespace {

// While its tree goes, makes two more children of the root; the first of them, when it goes
// in turn, moves the second to the front of the root's children.
struct LateChildren : Behaviour {
    void OnDestroy() override {
        // The hook still reaches the root through its parents, even though the whole tree is going
        // away.
        Transform* root = transform()->root();
        GameObject* mover = GameObject::Create("Mover", root);
        GameObject* moved = GameObject::Create("Moved", root);
        latecomer = moved;
        // The component has to sit on the first of the two children, so that its OnDestroy runs
        // while the second is still there to be moved.
        mover->AddComponent<FrontMover>()->target = moved;
    }
    struct FrontMover : Behaviour {
        GameObject* target = nullptr;
        // Moves an object that still waits to be destroyed in front of those already handled. A
        // teardown that walks the children by a fixed index would pass over it.
        void OnDestroy() override { target->transform()->SetAsFirstSibling(); }
    };
    // Static because the component is destroyed before the test can look. It is a handle, so it
    // reads null once the object is gone.
    static inline Ref<GameObject> latecomer;
};

TEST_F(LifecycleTest, ChildrenAddedOrReorderedWhileATreeGoesGoWithIt) {
    GameObject* board = GameObject::Create("Board");
    GameObject::Create("Cell", *board)->AddComponent<LateChildren>();
    Object::DestroyImmediate(board);
    // Moved was created during the teardown and reordered in it, and it still has to go with the
    // tree.
    EXPECT_FALSE(LateChildren::latecomer) << "left alive under a destroyed parent";
    EXPECT_EQ(GameObject::Find("Mover"), nullptr);
    // Two more frames bring out errors that would show up only when the engine next updates or
    // cleans up.
    Engine::RunFrames(2);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
