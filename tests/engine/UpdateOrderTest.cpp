// The frame calls Update and LateUpdate of every behaviour that has them, in creation order,
// however their types declare the hooks, while others without hooks come and go among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Plain : public Behaviour {};  // no frame hooks

class Protected : public Behaviour {
protected:
    void Update() override { g_calls.push_back(name() + " update"); }
};

class Private : public Behaviour {
    void LateUpdate() override { g_calls.push_back(name() + " late"); }
};

class Public : public Behaviour {
public:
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
        if (victim) Object::DestroyImmediate(victim);
        victim = nullptr;
    }
};

template <class T>
T* Add(const std::string& name) {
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
    copy->SetName("f");
    Frame();  // Start
    g_calls.clear();
    Frame();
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

}  // namespace
