/*
 * Checks that a particle object gets its sorting layer and order when it starts, and is destroyed
 * once its particles must be gone. The tests hold the object through a Ref, which turns false
 * after destruction and so can be checked safely where a plain pointer would dangle. The variant
 * for children is checked by its effect on the renderers below it.
 */
#include "core/components/ParticleEffect.h"

#include "core/components/ParticleEffectIncChildren.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class ParticleEffectTest : public ComponentTest {};

TEST_F(ParticleEffectTest, DestroysItsObjectWhenTheParticlesHaveRunOut) {
    engine::Ref<engine::GameObject> go = Build(R"({"name": "Burst", "components": [
        {"type": "ParticleSystem", "duration": 1, "startLifetime": 0.5, "loop": false},
        {"type": "ParticleEffect", "sortingLayer": "Effect", "sortingOrder": 12}]})");
    ASSERT_TRUE(go);
    Frame();  // starts here
    auto* system = go->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(system->renderer()->sortingLayerName, "Effect");
    EXPECT_EQ(system->renderer()->sortingOrder, 12);
    // The lifetime is duration plus start lifetime, 1 + 0.5 = 1.5 s or 75 frames after the start.
    // At 74 the object must still be there, and the next frame removes it.
    Frames(74);  // 1.48 s after it started
    EXPECT_TRUE(go);
    Frame();
    EXPECT_FALSE(go);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticleEffectTest, StaysWhenNotToldToKill) {
    engine::Ref<engine::GameObject> go = Build(R"({"name": "Glow", "components": [
        {"type": "ParticleSystem", "duration": 1, "startLifetime": 0.5},
        {"type": "ParticleEffect", "killAfterLifetime": false}]})");
    ASSERT_TRUE(go);
    // Four seconds is far beyond the 1.5 s after which the object would have gone with killing
    // left on.
    Frames(200);
    EXPECT_TRUE(go);
}

TEST_F(ParticleEffectTest, WithoutAParticleSystemItReportsAndStays) {
    engine::Ref<engine::GameObject> go = Build(R"({"name": "Empty", "components": [{"type": "ParticleEffect"}]})");
    ASSERT_TRUE(go);
    // Without a system there is no lifetime to wait for, so the object stays and the single error
    // is not repeated in later frames.
    Frames(100);
    EXPECT_TRUE(go);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("ParticleEffect on \"Empty\": no particle system on the object"));
}

TEST_F(ParticleEffectTest, IncChildrenSortsEveryActiveSystemUnderIt) {
    engine::GameObject* go = Build(R"({"name": "Stars", "components": [
        {"type": "ParticleSystem"}, {"type": "ParticleEffectIncChildren", "sortingLayer": "UI", "sortingOrder": 5}],
      "children": [
        {"name": "Trail", "components": [{"type": "ParticleSystem"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ParticleSystem"}]}]})");
    ASSERT_NE(go, nullptr);
    Frame();
    auto layerOf = [&](const char* path) {
        // An empty path means the root itself, which is not looked up as a child.
        engine::GameObject* o = path[0] ? go->transform()->Find(path)->gameObject() : go;
        return o->GetComponent<engine::ParticleSystem>()->renderer();
    };
    EXPECT_EQ(layerOf("")->sortingLayerName, "UI");
    EXPECT_EQ(layerOf("Trail")->sortingOrder, 5);
    // The inactive child keeps the renderer's default layer and order, which shows that the search
    // passes over inactive objects.
    EXPECT_EQ(layerOf("Hidden")->sortingLayerName, "Default");
    EXPECT_EQ(layerOf("Hidden")->sortingOrder, 0);
}

}  // namespace
