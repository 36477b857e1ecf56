/*
 * Exercises pools that hand out copies of a template and take them back for reuse. Most tests
 * start from a "Blocks" pool holding a two-node template, spawn by pool and template name, and
 * read what the PooledChip components recorded while the pool called them. Failures are expected
 * as a null or false result plus a line in errors, so a test that ends with errors empty also
 * proves that nothing was reported on the way. Object destruction takes effect when a frame runs,
 * hence the Frame calls before checks on destroyed objects. The later tests load a pool from JSON
 * files and check the state an instance sees while it wakes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Order of hook calls across every PooledChip. It outlives a test, so SetUp clears it.
std::vector<std::string> g_hooks;

// Counts its callbacks and copies the object's state inside OnDespawned, because once Despawn has
// returned a test can no longer tell in which order the steps ran.
class PooledChip : public Behaviour, public Poolable {
public:
    int spawns = 0, despawns = 0;
    // Starts as true, so the later check for false passes only if the hook ran and found the
    // object inactive.
    bool activeAtDespawn = true;
    std::string parentAtDespawn;
    int disables = 0, disablesAtDespawn = 0;
    void OnDisable() override { ++disables; }
    void OnSpawned() override {
        ++spawns;
        g_hooks.push_back(gameObject()->name() + ".OnSpawned");
    }
    void OnDespawned() override {
        ++despawns;
        activeAtDespawn = gameObject()->activeInHierarchy();
        parentAtDespawn = transform()->parent() ? transform()->parent()->name() : "";
        // A snapshot of the count: 1 here means OnDisable had already run when the despawn hook
        // was called.
        disablesAtDespawn = disables;
        g_hooks.push_back(gameObject()->name() + ".OnDespawned");
    }
};
// Makes the type known by name, so that "type": "PooledChip" in a template's JSON can be resolved.
VEX_REGISTER_COMPONENT(PooledChip);

// A parse failure is reported with its reason, but EXPECT does not stop the test, so the caller
// then receives null.
std::shared_ptr<const Template> MakeTemplate(const char* json) {
    std::string error;
    std::shared_ptr<const Template> t = Template::Parse(json, "Prefabs/Pooled", &error);
    EXPECT_NE(t, nullptr) << error;
    return t;
}

class PoolManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_hooks.clear();
        blocks = PoolManager::CreatePool("Blocks");
        // ASSERT leaves SetUp at once if there is no pool, since the next statement uses the
        // pointer.
        ASSERT_NE(blocks, nullptr);
        // The child carries the component too, which lets a test see that the hooks reach the
        // whole tree and not just its root.
        blocks->AddTemplate(MakeTemplate(R"({"name": "EffSimpleR", "components":
            [{"type": "PooledChip"}], "children": [{"name": "Shine",
            "components": [{"type": "PooledChip"}]}]})"));
    }
    ObjectPool* blocks = nullptr;
};

TEST_F(PoolManagerTest, SpawnRunsOnSpawnedAndDespawnReturnsTheObjectForReuse) {
    GameObject* cell = GameObject::Create("Slot_0x0");
    // The parent stands away from the origin so that world and local positions differ: were the
    // spawn position taken as local, the chip's x would read 168 instead of 68.
    cell->transform()->SetPosition(Vector3(100, 0, 0));
    GameObject* chip = PoolManager::Spawn("Blocks", "EffSimpleR", Vector3(68, 34, -1),
                                          Vector3(0, 0, 90), cell->transform());
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->name(), "EffSimpleR");
    EXPECT_TRUE(chip->activeInHierarchy());
    EXPECT_EQ(chip->transform()->parent(), cell->transform());
    EXPECT_EQ(chip->transform()->position(), Vector3(68, 34, -1));
    EXPECT_NEAR(chip->transform()->eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(PoolManager::IsSpawned(chip));
    EXPECT_EQ(PoolManager::PoolOf(chip), blocks);
    // The hooks run from the parent down to the child.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"EffSimpleR.OnSpawned", "Shine.OnSpawned"}));

    // The pointer stays usable after Despawn because the object is kept for reuse, not destroyed.
    auto* hooks = chip->GetComponent<PooledChip>();
    chip->transform()->SetLocalScale(Vector3(1.3f, 1.3f, 1));
    EXPECT_TRUE(PoolManager::Despawn(chip));
    EXPECT_EQ(hooks->despawns, 1);
    // Deactivated and back under the pool's root before its hook runs.
    EXPECT_FALSE(hooks->activeAtDespawn);
    EXPECT_EQ(hooks->parentAtDespawn, "Blocks");
    EXPECT_EQ(hooks->disablesAtDespawn, 1);
    EXPECT_FALSE(chip->activeSelf());
    EXPECT_EQ(chip->transform()->parent(), blocks->transform());
    // Despawn leaves the scale as it was, so whoever changes it has to set it again after the next
    // spawn.
    EXPECT_EQ(chip->transform()->localScale(), Vector3(1.3f, 1.3f, 1));
    EXPECT_FALSE(PoolManager::IsSpawned(chip));

    // With no parent given, the instance is placed under the pool's own root. The waiting object
    // is reused, which its second OnSpawned confirms.
    GameObject* again = PoolManager::Spawn("Blocks", "EffSimpleR");
    EXPECT_EQ(again, chip);
    EXPECT_EQ(hooks->spawns, 2);
    EXPECT_EQ(again->transform()->parent(), blocks->transform());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolManagerTest, UnknownNamesAndWrongDespawnsLogAndReturnNothing) {
    EXPECT_EQ(PoolManager::Spawn("NoPool", "EffSimpleR"), nullptr);
    EXPECT_EQ(PoolManager::Spawn("Blocks", "NoTemplate"), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoPool"), std::string::npos);
    EXPECT_NE(errors[1].find("NoTemplate"), std::string::npos);

    GameObject* chip = PoolManager::Spawn("Blocks", "EffSimpleR");
    PoolManager::Despawn(chip);
    errors.clear();
    // The refusal also has to skip the hook; the despawn count below stays at 1.
    EXPECT_FALSE(PoolManager::Despawn(chip));  // twice
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(chip->GetComponent<PooledChip>()->despawns, 1);

    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
    // pointer could not.
    Ref<GameObject> stray = GameObject::Create("Stray");
    // An object that no pool knows is reported and destroyed, yet the call still returns false.
    EXPECT_FALSE(PoolManager::Despawn(stray));
    EXPECT_EQ(errors.size(), 2u);
    Frame();
    EXPECT_FALSE(stray);  // destroyed rather than left on screen
}

TEST_F(PoolManagerTest, ADestroyedInstanceIsNeverHandedOutAgain) {
    GameObject* board = GameObject::Create("Board");
    // The two empty braces stand for the default position and rotation, needed here just to reach
    // the parent argument.
    Ref<GameObject> a = PoolManager::Spawn("Blocks", "EffSimpleR", {}, {}, board->transform());
    Ref<GameObject> b = PoolManager::Spawn("Blocks", "EffSimpleR", {}, {}, board->transform());
    Ref<GameObject> c = PoolManager::Spawn("Blocks", "EffSimpleR");
    PoolManager::Despawn(c);
    Object::Destroy(c);  // destroyed while waiting in the pool
    Object::Destroy(board);  // takes a and b with it
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    // Destruction itself must take the objects off the pool's books, both the spawned ones and the
    // one waiting; nobody despawned a or b.
    EXPECT_EQ(blocks->SpawnedCount(), 0);
    EXPECT_EQ(blocks->WaitingCount(), 0);
    // Run on a pool whose instances have died, to show that no dead entry is touched or reported.
    PoolManager::DespawnAll("Blocks");

    std::vector<GameObject*> fresh;
    // Three spawns, as many as were destroyed, so a dead entry left in the waiting list would come
    // up here. A count of one spawn each proves the objects are new.
    for (int i = 0; i < 3; ++i) fresh.push_back(PoolManager::Spawn("Blocks", "EffSimpleR"));
    for (GameObject* go : fresh) {
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->IsAlive());
        EXPECT_NE(go, a.Get());
        EXPECT_EQ(go->GetComponent<PooledChip>()->spawns, 1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolManagerTest, DelayedDespawnCountsFromTheCallAndIsDroppedWhenOvertaken) {
    GameObject* effect = PoolManager::Spawn("Blocks", "EffSimpleR");
    // Lets time pass between the spawn and the call, so a delay counted from the spawn would end
    // 0.2 s early and fail the check.
    Engine::RunFor(0.2);
    double calledAt = Time::timeAsDouble();
    // Returns true at once while the object stays spawned until the delay is over. The loop's
    // limit of 5 s keeps a despawn that never comes from hanging the test.
    EXPECT_TRUE(PoolManager::Despawn(effect, 1.0f));
    while (PoolManager::IsSpawned(effect) && Time::timeAsDouble() < 5.0) Frame();
    EXPECT_NEAR(Time::timeAsDouble() - calledAt, 1.0, 1e-3);
    EXPECT_EQ(effect->GetComponent<PooledChip>()->despawns, 1);

    // Despawned early and spawned again: the stale delayed despawn must not return it.
    GameObject* reused = PoolManager::Spawn("Blocks", "EffSimpleR");
    ASSERT_EQ(reused, effect);
    PoolManager::Despawn(reused, 0.5f);
    PoolManager::Despawn(reused);
    ASSERT_EQ(PoolManager::Spawn("Blocks", "EffSimpleR"), effect);
    // Runs past the 0.5 s mark of the overtaken call. Two despawns are right, the first delayed
    // one and the immediate one; the stale one would make three.
    Engine::RunFor(1.0);
    EXPECT_TRUE(PoolManager::IsSpawned(effect));
    EXPECT_EQ(effect->GetComponent<PooledChip>()->despawns, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolManagerTest, DespawnAllReturnsOnlyThatPoolAndRunTimeAdditionsWork) {
    ObjectPool* effects = PoolManager::CreatePool("GameEffect");
    GameObject* original = GameObject::Create("Eff_txt_shuffle");
    original->AddComponent<PooledChip>();
    original->SetActive(false);
    // A live object can serve as a template too, known by its own name. Spawn hands out an active
    // copy even though the original is inactive.
    ASSERT_TRUE(effects->AddTemplate(original));
    GameObject* e1 = PoolManager::Spawn("GameEffect", "Eff_txt_shuffle");
    ASSERT_NE(e1, nullptr);
    EXPECT_NE(e1, original);
    EXPECT_TRUE(e1->activeSelf());

    GameObject* adopted = GameObject::Create("Adopted");
    adopted->AddComponent<PooledChip>();
    // Passing true files the object as already spawned, so DespawnAll has to return it along with
    // e1.
    ASSERT_TRUE(effects->AddInstance(adopted, "Eff_txt_shuffle", true));
    EXPECT_TRUE(PoolManager::IsSpawned(adopted));
    GameObject* chip = PoolManager::Spawn("Blocks", "EffSimpleR");

    PoolManager::DespawnAll("GameEffect");
    EXPECT_FALSE(PoolManager::IsSpawned(e1));
    EXPECT_FALSE(PoolManager::IsSpawned(adopted));
    EXPECT_TRUE(PoolManager::IsSpawned(chip));
    // e1 and the adopted object wait under the same template name, hence two.
    EXPECT_EQ(effects->WaitingCount("Eff_txt_shuffle"), 2);

    EXPECT_FALSE(effects->AddInstance(chip, "Eff_txt_shuffle", true));  // already pooled
    // A template name can be used once per pool; this refusal and the one above log a line each.
    EXPECT_FALSE(effects->AddTemplate(MakeTemplate(R"({"name": "Eff_txt_shuffle"})")));
    EXPECT_EQ(errors.size(), 2u);
}

// Points Resources at a temporary folder for the test. The data folder is a global setting, so the
// previous one is saved first and put back in TearDown.
class PoolFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::temp_directory_path() / ("vex_pool_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Prefabs");
        previous_ = Resources::DataFolder();
        Resources::SetDataFolder(root_.string());
    }
    void TearDown() override {
        Resources::SetDataFolder(previous_);
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    fs::path root_;
    std::string previous_;
};

TEST_F(PoolFilesTest, PoolFromATemplateRegistersAndLeavesWithItsObject) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The JSON has no name, and the template takes that of its file.
    std::ofstream(root_ / "Prefabs/Eff_Crow_move.json")
        << R"({"components": [{"type": "PooledChip"}]})";
    // The pool registers under poolName, not under the object's name. Its templates come from two
    // sources: files listed by path, and the object's own children listed by name.
    std::ofstream(root_ / "Prefabs/GamePlayingPool.json")
        << R"({"name": "PoolGamePlaying", "components": [{"type": "ObjectPool",
              "poolName": "GamePlaying", "templates": ["Prefabs/Eff_Crow_move"],
              "templateObjects": ["Light"]}],
              "children": [{"name": "Light", "active": false}]})";
    Ref<GameObject> poolObject = Instantiate(Resources::LoadTemplate("Prefabs/GamePlayingPool"));
    ASSERT_TRUE(poolObject) << (errors.empty() ? "" : errors[0]);
    ASSERT_TRUE(PoolManager::HasPool("GamePlaying"));
    GameObject* crow = PoolManager::Spawn("GamePlaying", "Eff_Crow_move");
    ASSERT_NE(crow, nullptr);
    EXPECT_EQ(crow->GetComponent<PooledChip>()->spawns, 1);
    EXPECT_NE(PoolManager::Spawn("GamePlaying", "Light"), nullptr);

    Object::Destroy(poolObject);
    Frame();
    // The pool has to leave the registry with its object, or the name would lead to a destroyed
    // pool.
    EXPECT_FALSE(PoolManager::HasPool("GamePlaying"));
    EXPECT_EQ(PoolManager::Spawn("GamePlaying", "Eff_Crow_move"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    // A second pool of the same name may register once the first is gone.
    EXPECT_NE(PoolManager::CreatePool("GamePlaying"), nullptr);
    EXPECT_TRUE(PoolManager::HasPool("GamePlaying"));
}

}  // namespace

namespace {

// Records where it is when it wakes and when it is enabled.
class PlacedChip : public Behaviour {
public:
    // One record of the surroundings, taken inside a callback.
    struct Seen {
        std::string parent;
        Vector3 position;
        bool spawned = false;
    };
    std::vector<Seen> awake, enabled;

protected:
    // Asks the pool while the callback is still running, so spawned is true only if the pool
    // booked the object before activating it.
    Seen Now() const {
        return {transform()->parent() ? transform()->parent()->name() : std::string(),
                transform()->position(), PoolManager::IsSpawned(gameObject())};
    }
    void Awake() override { awake.push_back(Now()); }
    void OnEnable() override { enabled.push_back(Now()); }
};
VEX_REGISTER_COMPONENT(PlacedChip);

TEST_F(PoolManagerTest, ANewInstanceWakesPlacedAndKnownToItsPoolAsAReusedOneIs) {
    // The template brings its own position, so an instance that woke before being placed would be
    // seen at (9, 9, 0) instead of the spawn position.
    blocks->AddTemplate(MakeTemplate(R"({"name": "Placed", "transform": {"position": [9, 9, 0]},
        "components": [{"type": "PlacedChip"}]})"));
    GameObject* original = GameObject::Create("PlacedCopy");
    original->AddComponent<PlacedChip>();
    original->SetActive(false);
    blocks->AddTemplate(original);
    GameObject* cell = GameObject::Create("Slot_2x3");
    cell->transform()->SetPosition(Vector3(100, 0, 0));

    // Both kinds of template, parsed JSON and live object, have to keep the same order of steps.
    for (const char* name : {"Placed", "PlacedCopy"}) {
        GameObject* first = PoolManager::Spawn("Blocks", name, Vector3(68, 34, 0), {},
                                               cell->transform());
        ASSERT_NE(first, nullptr) << name;
        PoolManager::Despawn(first);
        GameObject* again = PoolManager::Spawn("Blocks", name, Vector3(-5, 7, 0), {},
                                               cell->transform());
        ASSERT_EQ(again, first) << name;
        auto* chip = again->GetComponent<PlacedChip>();
        // Awake runs once in the life of an instance, while OnEnable runs on each spawn, the
        // reused one included.
        ASSERT_EQ(chip->awake.size(), 1u) << name;
        ASSERT_EQ(chip->enabled.size(), 2u) << name;
        for (const PlacedChip::Seen& seen :
             {chip->awake[0], chip->enabled[0], chip->enabled[1]}) {
            EXPECT_EQ(seen.parent, "Slot_2x3") << name;
            EXPECT_TRUE(seen.spawned) << name;
        }
        EXPECT_EQ(chip->awake[0].position, Vector3(68, 34, 0)) << name;
        EXPECT_EQ(chip->enabled[0].position, Vector3(68, 34, 0)) << name;
        // On reuse the new position has to be set before the object is enabled, or the old place
        // would be recorded here.
        EXPECT_EQ(chip->enabled[1].position, Vector3(-5, 7, 0)) << name;
        // The instance is under the cell at this point, so anything left below the pool's root
        // would be a holder used while placing it.
        EXPECT_EQ(blocks->transform()->childCount(), 0) << "no helper object is left behind";
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
