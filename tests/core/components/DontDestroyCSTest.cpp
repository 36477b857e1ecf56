/*
 * Checks that the object is in its ordinary scene when built and has moved to the persistent scene
 * after its first frame, so the move happens at start and not at creation.
 */
#include "core/components/DontDestroyCS.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class DontDestroyCSTest : public ComponentTest {};

TEST_F(DontDestroyCSTest, ItsObjectSurvivesSceneLoadsOnceStarted) {
    engine::GameObject* go = Build(R"({"name": "Keeper", "components": [{"type": "DontDestroyCS"}]})");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->scene(), engine::Engine::dontDestroyOnLoadScene());
    Frame();
    EXPECT_EQ(go->scene(), engine::Engine::dontDestroyOnLoadScene());
}

}  // namespace
