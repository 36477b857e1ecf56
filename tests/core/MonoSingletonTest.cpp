/*
 * Checks how MonoSingleton finds, makes and replaces its registered component, and that Singleton
 * hands out one object. Components register when they awake, the latest one winning. With none
 * registered, Instance takes an active component it can find or else makes one on a new host. The
 * registration is static, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include "CoreEngineFixture.h"
#include "core/IntKeyComparer.h"
#include "core/MonoSingleton.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

// A type of its own gets its own static instance, apart from the program's real managers.
class Manager : public MonoSingleton<Manager> {};

class MonoSingletonTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        Manager::instance.Reset();
    }
};

// The true argument includes inactive components, which the inactive test needs to reach its count
// of 2.
int CountManagers() { return static_cast<int>(engine::Object::FindObjectsOfType<Manager>(true).size()); }

}  // namespace

TEST_F(MonoSingletonTest, MissingInstanceIsCreatedOnceOnAKeptHost) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->scene(), engine::Engine::dontDestroyOnLoadScene());
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(CountManagers(), 1);
}

TEST_F(MonoSingletonTest, TheLastCreatedRegistersItself) {
    Manager* first = engine::GameObject::Create("A")->AddComponent<Manager>();
    Manager* second = engine::GameObject::Create("B")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), second);
    EXPECT_TRUE(first->IsAlive());
}

TEST_F(MonoSingletonTest, AfterTheInstanceIsDestroyedAnotherIsFoundOrMade) {
    Manager* kept = engine::GameObject::Create("A")->AddComponent<Manager>();
    engine::GameObject* doomed = engine::GameObject::Create("B");
    doomed->AddComponent<Manager>();
    // B was registered last, so its loss forces the next Instance call to search, and A is still
    // there to be found.
    engine::Object::DestroyImmediate(doomed);
    EXPECT_EQ(Manager::Instance(), kept);
    engine::Object::DestroyImmediate(kept->gameObject());
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "New Game Object");
}

TEST_F(MonoSingletonTest, InactiveComponentsAreNotFound) {
    engine::GameObject* off = engine::GameObject::Create("Off");
    off->SetActive(false);
    Manager* sleeping = off->AddComponent<Manager>();  // no Awake yet: not registered
    Manager* m = Manager::Instance();
    EXPECT_NE(m, sleeping);
    EXPECT_EQ(CountManagers(), 2);
}

TEST(SingletonTest, OneObjectForTheRun) {
    EXPECT_EQ(&Singleton<IntKeyComparer>::Instance(), &Singleton<IntKeyComparer>::Instance());
    EXPECT_EQ(&IntKeyComparer::Instance(), &Singleton<IntKeyComparer>::Instance());
}
