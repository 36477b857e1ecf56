// The frame calls Update and LateUpdate of every behaviour that has them, in creation order,
// however their types declare the hooks, while others without hooks come and go among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"

using namespace engine;

namespace {

// Written by the hooks below as "name hook", in call order. It is global, so each test clears it
// after the warm-up frames and compares just the frame that follows.
std::vector<std::string> g_calls;

class Plain : public Behaviour {};  // no frame hooks

class Protected : public Behaviour {
protected:
    void Update() override { g_calls.push_back(name() + " update"); }
};

// The override is private here and protected or public in the other classes. Access does not
// affect a virtual call made through the base, so the hook must still be found.
class Private : public Behaviour {
    void LateUpdate() override { g_calls.push_back(name() + " late"); }
};

class Public : public Behaviour {
public:
    // This is the class that the first test copies with Instantiate.
    VEX_COMPONENT_CLONE(Public)
    void Update() override { g_calls.push_back(name() + " update"); }
    void LateUpdate() override { g_calls.push_back(name() + " late"); }
};

class Inherited : public Protected {};  // the hook comes from the class above

class Destroyer : public Behaviour {
public:
    GameObject* victim = nullptr;

protected:
    void Update() override {
        g_calls.push_back(name() + " update");
        // Destroys an object in the middle of the update pass, while the list of behaviours is
        // being walked. The pointer is cleared afterwards so that later frames do not use it
        // again.
        if (victim) Object::DestroyImmediate(victim);
        victim = nullptr;
    }
};

template <class T>
T* Add(const std::string& name) {
    // The object carries the name that its hooks log, so the order of Add calls is the order
    // expected in g_calls.
    return GameObject::Create(name)->AddComponent<T>();
}

class UpdateOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(UpdateOrderTest, EveryWayOfDeclaringTheHooksIsCalledInCreationOrder) {
    Add<Plain>("p0");
    Add<Public>("a");
    Add<Plain>("p1");
    Add<Private>("b");
    Add<Inherited>("c");
    Add<Protected>("d");
    GameObject* copy = Instantiate(Add<Public>("e")->gameObject());
    // A copy needs its own name to be told apart from "e" in the log. It is created last, so it is
    // expected last.
    copy->SetName("f");
    Frame();  // Start
    g_calls.clear();
    Frame();
    // All updates come before the first late update. "b" appears only among the late ones, and the
    // plain objects not at all.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a update", "c update", "d update", "e update", "f update", "a late",
                                                  "b late", "e late", "f late"}));
}

TEST_F(UpdateOrderTest, DestroyedAndNewBehavioursKeepTheOrder) {
    Destroyer* killer = Add<Destroyer>("k");
    Public* a = Add<Public>("a");
    Add<Plain>("p");
    Add<Protected>("b");
    killer->victim = a->gameObject();
    Frame();
    g_calls.clear();
    Frame();  // a goes during k's Update: b still runs, a not at all
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k update", "b update"}));
    Add<Public>("c");
    Add<Plain>("q");
    Add<Protected>("d");
    Behaviour* disabled = Add<Public>("e");
    // A disabled behaviour gets no calls but keeps its place: once enabled, it is called in the
    // very next frame, after the ones created before it.
    disabled->SetEnabled(false);
    Frame();
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k update", "b update", "c update", "d update", "c late"}));
    disabled->SetEnabled(true);
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k update", "b update", "c update", "d update", "e update", "c late",
                                                  "e late"}));
}

// The lists close the gaps destroys leave at the end of each frame; later destroys must
// still find their own entries, wherever the earlier gaps were.
TEST_F(UpdateOrderTest, DestroysAcrossFramesLeaveTheRestInCreationOrder) {
    // One round: the names to destroy, then the names to create before the same frame runs.
    struct Step {
        std::vector<std::string> destroy;
        std::vector<std::string> create;
    };
    // The destroys hit the middle, the ends and objects added in earlier rounds. After the last
    // round all ten first objects and n0 to n2 are gone, and just n3 is left.
    const std::vector<Step> steps = {
        {{"b7"}, {}},
        {{"b2", "b8"}, {"n0"}},
        {{"b0", "n0", "b9"}, {"n1", "n2"}},
        {{"b5", "n1"}, {}},
        {{"b1", "b3", "b4", "b6", "n2"}, {"n3"}},
    };
    // The expected state, kept in creation order: erasing keeps the order of the rest and new
    // entries go at the back.
    std::vector<std::pair<std::string, GameObject*>> live;
    for (int i = 0; i < 10; ++i) {
        std::string n = "b" + std::to_string(i);
        // Numbers 1, 4 and 7 become Public, the others Protected. The cast gives both branches a
        // common pointer type.
        Behaviour* b = i % 3 == 1 ? static_cast<Behaviour*>(Add<Public>(n)) : Add<Protected>(n);
        live.emplace_back(n, b->gameObject());
        Add<Plain>("plain" + std::to_string(i));
    }
    Frame();
    for (size_t si = 0; si < steps.size(); ++si) {
        SCOPED_TRACE("step " + std::to_string(si));
        for (const std::string& n : steps[si].destroy) {
            auto it = std::find_if(live.begin(), live.end(), [&](const auto& e) { return e.first == n; });
            ASSERT_NE(it, live.end());
            Object::Destroy(it->second);
            live.erase(it);
        }
        // The destroys above have not happened yet, so new objects are added while the old ones
        // still hold their entries.
        for (const std::string& n : steps[si].create) live.emplace_back(n, Add<Protected>(n)->gameObject());
        Frame();  // destroys happen, new ones start
        g_calls.clear();
        Frame();
        // Every live object has Update, so all are listed first; the Public ones then follow again
        // with LateUpdate.
        std::vector<std::string> want;
        for (const auto& e : live) want.push_back(e.first + " update");
        for (const auto& e : live) {
            if (e.second->GetComponent<Public>()) want.push_back(e.first + " late");
        }
        EXPECT_EQ(g_calls, want);
        std::vector<std::string> found;
        // The search by type must give creation order too. Public does not derive from Protected,
        // so those objects are left out of both lists.
        for (Protected* p : Object::FindObjectsOfType<Protected>()) found.push_back(p->name());
        std::vector<std::string> wantFound;
        for (const auto& e : live) {
            if (e.second->GetComponent<Protected>()) wantFound.push_back(e.first);
        }
        EXPECT_EQ(found, wantFound);
    }
}

}  // namespace
