/*
 * Loads and unloads scenes through SceneManager and checks which objects survive, which scene is
 * active, the order of events and when queued work is carried out. The fixture points the data
 * folder at an empty temporary directory and registers four scenes whose builders each create one
 * root, named after the scene with "Root" added. Tests add scenes of their own, built by code, by
 * a JSON file under Scenes, or by both. Ref handles serve as probes, since they turn null when
 * their object is destroyed, while the errors list counts refused or failed calls.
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
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Component placed on the roots of the test scenes. It counts its Awake calls, and partner is a
// described field, so a scene file can fill it with the path of another object.
class SceneRootMarker : public Behaviour {
public:
    Ref<GameObject> partner;
    int awakes = 0;
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("partner", &SceneRootMarker::partner);
    }

protected:
    void Awake() override { ++awakes; }
};
// Lets a scene file create the component by its type name, as Title.json does below.
VEX_REGISTER_COMPONENT(SceneRootMarker);

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        root_ = fs::temp_directory_path() /
                ("vex_scn_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Scenes");
        // The data folder is a process-wide setting, so the old value is kept for TearDown to put
        // back.
        previous_ = Resources::DataFolder();
        Resources::SetDataFolder(root_.string());
        // Name and build index of each scene. The first entry spells out std::pair, from which the
        // type of the bare braces after it follows.
        for (auto [name, index] : {std::pair{"FirstLoad", 0}, {"Lobby", 2}, {"Game", 3},
                                   {"GamePool", 7}}) {
            // The builder runs long after this loop, so it needs its own copy of the name.
            std::string n = name;
            SceneManager::RegisterScene(n, index, [n](Scene*) {
                GameObject::Create(n + "Root")->AddComponent<SceneRootMarker>();
            });
        }
        // Each event becomes one string, so a test can compare the order of loads and unloads as a
        // list.
        SceneManager::sceneLoaded().Add([this](Scene* s, LoadSceneMode m) {
            events.push_back("loaded " + s->name() +
                             (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        SceneManager::sceneUnloaded().Add(
            [this](Scene* s) { events.push_back("unloaded " + s->name()); });
    }
    void TearDown() override {
        // Points the engine back at the old folder before the temporary one is deleted.
        Resources::SetDataFolder(previous_);
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    static GameObject* Root(const char* name) { return GameObject::Find(name); }

    fs::path root_;
    std::string previous_;
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesAndKeptObjectsSurvive) {
    Scene* lobby = SceneManager::LoadScene("Lobby");
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), lobby);
    EXPECT_EQ(SceneManager::sceneCount(), 1);  // the start-up default scene is gone
    Ref<GameObject> lobbyRoot = Root("LobbyRoot");
    ASSERT_TRUE(lobbyRoot);
    EXPECT_EQ(lobbyRoot->scene(), lobby);

    GameObject* manager = GameObject::Create("Manager");
    // Moves the object out of Lobby into a separate scene that sceneCount does not include: the
    // count is 2 after the next load, for Lobby and GamePool.
    SceneManager::DontDestroyOnLoad(manager);

    Scene* pool = SceneManager::LoadScene("GamePool", LoadSceneMode::Additive);
    ASSERT_NE(pool, nullptr);
    // An additive load leaves the active scene alone, yet the new root belongs to GamePool:
    // objects made in a builder go to the scene being loaded.
    EXPECT_EQ(SceneManager::GetActiveScene(), lobby);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    Ref<GameObject> poolRoot = Root("GamePoolRoot");
    EXPECT_EQ(poolRoot->scene(), pool);
    EXPECT_EQ(SceneManager::GetSceneByName("GamePool"), pool);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(7), pool);

    // Loads by build index; 3 was registered as "Game". A single load takes down both Lobby and
    // GamePool.
    Scene* game = SceneManager::LoadScene(3);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(lobbyRoot);
    EXPECT_FALSE(poolRoot);
    EXPECT_FALSE(lobby->isLoaded());
    ASSERT_TRUE(Ref<GameObject>(manager));
    EXPECT_EQ(manager->scene(), Engine::dontDestroyOnLoadScene());
    EXPECT_EQ(SceneManager::GetActiveScene(), game);
    EXPECT_EQ(Root("GameRoot")->scene(), game);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    ASSERT_GE(events.size(), 5u);
    // Takes the last five events because the first load also replaced the start-up scene, which
    // may have left entries ahead of these. The old scenes are reported unloaded in load order,
    // before the new one is reported loaded.
    std::vector<std::string> tail(events.end() - 5, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"loaded Lobby single", "loaded GamePool additive",
                                              "unloaded Lobby", "unloaded GamePool",
                                              "loaded Game single"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, AsyncLoadWithHeldActivationCompletesOnlyOnceAllowed) {
    SceneManager::LoadScene("FirstLoad");
    auto op = SceneManager::LoadSceneAsync("Lobby", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Has to be set before the next frame, which would otherwise carry out the load.
    op->allowSceneActivation = false;
    auto behind = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9 and its scene cannot be found by name yet; the rest waits for
    // activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
    EXPECT_FALSE(behind->isDone());  // waits behind the held load

    op->allowSceneActivation = true;
    // One frame is enough for both: the released load completes and the one queued behind it
    // follows at once.
    Frame();
    EXPECT_TRUE(op->isDone());
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Lobby");
    EXPECT_TRUE(behind->isDone());
    EXPECT_NE(SceneManager::GetSceneByName("Game"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "FirstLoad");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, BootHoldsActivationForASecondFromARoutine) {
    struct Boot : Behaviour {
        std::shared_ptr<SceneLoadOperation> op;
        double doneAt = -1;
        int frameRequested = 0;
        void Start() override {
            // The request, the hold and the release are all made from one routine, which then
            // awaits the operation itself.
            StartCoroutine([this]() -> Routine {
                op = SceneManager::LoadSceneAsync("Lobby");
                op->allowSceneActivation = false;
                frameRequested = Time::frameCount();
                co_await WaitSeconds{1.0f};
                op->allowSceneActivation = true;
                co_await op;
                doneAt = Time::timeAsDouble();
            });
        }
    };
    SceneManager::LoadScene("FirstLoad");
    GameObject* host = GameObject::Create("Boot");
    // Lobby is loaded in single mode, which destroys the objects of FirstLoad. Without this the
    // host would go too, and its routine would end before setting doneAt.
    SceneManager::DontDestroyOnLoad(host);
    auto* boot = host->AddComponent<Boot>();
    // doneAt starts at -1, so the run ends as soon as the routine sets it, or after 3 s at the
    // latest.
    Engine::RunUntil([&] { return boot->doneAt >= 0; }, 3.0);
    ASSERT_GE(boot->doneAt, 0.0);
    // Requested in frame 1; allowed at 1.02 s; activated in the next frame's step 2.
    EXPECT_NEAR(boot->doneAt, 1.04, 1e-6);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(GameObject::Find("FirstLoadRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncWorkIsNeverDoneInTheFrameOfTheRequest) {
    SceneManager::LoadScene("FirstLoad");
    auto load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    Frame();
    EXPECT_TRUE(load->isDone());
    Ref<GameObject> gameRoot = GameObject::Find("GameRoot");
    ASSERT_TRUE(gameRoot);
    auto unload = SceneManager::UnloadSceneAsync("Game");
    ASSERT_NE(unload, nullptr);
    // The unload was accepted, but the object stays alive until the next frame does the work.
    EXPECT_TRUE(gameRoot);
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_FALSE(gameRoot);
}

TEST_F(SceneManagerTest, SceneFilesBuildRootsWithReferencesAcrossRoots) {
    // Director refers to Panel, a child under a different root, by its path. The reference can be
    // set only when both trees are known.
    Write("Scenes/Title.json", R"({"roots": [
        {"name": "Canvas", "rect": {}, "children": [{"name": "Panel"}]},
        {"name": "Director", "components": [{"type": "SceneRootMarker",
                                             "partner": "Canvas/Panel"}]}
    ]})");
    bool builderRan = false;
    ASSERT_TRUE(SceneManager::RegisterScene("Title", 1, [&](Scene* s) {
        builderRan = true;
        EXPECT_EQ(s->rootCount(), 2);  // the file's roots come first
        GameObject::Create("FromCode");
    }));
    Scene* title = SceneManager::LoadScene("Title");
    ASSERT_NE(title, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(builderRan);
    // Two roots from the file plus FromCode from the builder. Panel is a child and does not count.
    EXPECT_EQ(title->rootCount(), 3);
    auto* marker = GameObject::Find("Director")->GetComponent<SceneRootMarker>();
    ASSERT_NE(marker, nullptr);
    // Building from a file must wake a component exactly once.
    EXPECT_EQ(marker->awakes, 1);
    EXPECT_EQ(marker->partner.Get(), GameObject::Find("Canvas/Panel"));
    EXPECT_EQ(GameObject::Find("FromCode")->scene(), title);
    EXPECT_TRUE(errors.empty());
}

// A scene loaded again builds what its file says now, whether or not the file changed.
TEST_F(SceneManagerTest, ASceneLoadedAgainBuildsItsFileAsItNowReads) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> roots;  // empty: the load fails
    };
    const std::vector<Case> cases = {
        {"first load", R"({"roots": [{"name": "A"}, {"name": "B"}]})", {"A", "B"}},
        {"the same file again", R"({"roots": [{"name": "A"}, {"name": "B"}]})", {"A", "B"}},
        {"a root renamed", R"({"roots": [{"name": "A"}, {"name": "C"}]})", {"A", "C"}},
        {"a root more", R"({"roots": [{"name": "A"}, {"name": "C"}, {"name": "D"}]})", {"A", "C", "D"}},
        {"a file that does not parse", R"({"roots": [{"name": )", {}},
        {"back to the first file", R"({"roots": [{"name": "A"}, {"name": "B"}]})", {"A", "B"}},
    };
    // Registered without a builder, so the roots come from the file alone.
    ASSERT_TRUE(SceneManager::RegisterScene("Again", 12));
    SceneManager::LoadScene("Lobby");
    for (const Case& c : cases) {
        errors.clear();
        Write("Scenes/Again.json", c.text);
        Scene* scene = SceneManager::LoadScene("Again");
        // A file that does not parse gives a null scene and one error. The continue skips the
        // return to Lobby, which is still loaded because a failed load replaces nothing.
        if (c.roots.empty()) {
            EXPECT_EQ(scene, nullptr) << c.what;
            EXPECT_EQ(errors.size(), 1u) << c.what;
            continue;
        }
        ASSERT_NE(scene, nullptr) << c.what << ": " << (errors.empty() ? "" : errors[0]);
        std::vector<std::string> names;
        for (GameObject* root : scene->GetRootGameObjects()) names.push_back(root->name());
        EXPECT_EQ(names, c.roots) << c.what;
        // The objects are the load's own: renaming one reaches no later load.
        scene->GetRootGameObjects().front()->SetName("Renamed");
        // Removes the scene just built, so the next pass loads it anew with Lobby in place as
        // before.
        SceneManager::LoadScene("Lobby");
    }
}

TEST_F(SceneManagerTest, FailedLoadsChangeNothing) {
    Scene* lobby = SceneManager::LoadScene("Lobby");
    Ref<GameObject> lobbyRoot = Root("LobbyRoot");
    Write("Scenes/Broken.json", R"({"roots": [{"components": [{"type": "Nothing"}]}]})");
    SceneManager::RegisterScene("Broken", 9);
    SceneManager::RegisterScene("Empty", 10);
    // Fails halfway: Half already exists when the exception leaves the builder, so the load has to
    // remove it again.
    SceneManager::RegisterScene("Throws", 11, [](Scene*) {
        GameObject::Create("Half");
        throw std::runtime_error("boom");
    });
    // Four ways to fail: an unknown component type in the file, a scene with neither file nor
    // builder, a builder that throws, and a name never registered. Each logs exactly one error and
    // leaves Lobby loaded and active.
    for (const char* name : {"Broken", "Empty", "Throws", "Unknown"}) {
        errors.clear();
        EXPECT_EQ(SceneManager::LoadScene(name), nullptr) << name;
        EXPECT_EQ(errors.size(), 1u) << name;
        EXPECT_TRUE(lobbyRoot) << name;
        EXPECT_EQ(SceneManager::GetActiveScene(), lobby) << name;
        EXPECT_EQ(SceneManager::sceneCount(), 1) << name;
    }
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    // An unknown name is refused at the request, with a null operation instead of one that fails
    // later.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Unknown"), nullptr);

    errors.clear();
    EXPECT_FALSE(SceneManager::UnloadScene(lobby));  // the last loaded scene
    // The name is taken here; in the next line it is the index, since 2 belongs to Lobby. Each of
    // the three refusals logs one error.
    EXPECT_FALSE(SceneManager::RegisterScene("Lobby", 20));
    EXPECT_FALSE(SceneManager::RegisterScene("Other", 2));
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(lobbyRoot);
}

}  // namespace

namespace {

// What a scene's objects do while the scene goes: one makes a new object, one keeps another.
class Leaver : public Behaviour {
public:
    GameObject* keep = nullptr;

protected:
    void OnDestroy() override {
        if (keep) {
            Object::DontDestroyOnLoad(keep);
        } else {
            GameObject::Create("FlyingCoin");
        }
    }
};

TEST_F(SceneManagerTest, UnloadingTheActiveSceneLeavesNothingOfItsHooksInIt) {
    // Coins has no keep and so creates an object while the scene goes; Keeper moves Wallet, a root
    // of the same scene, out of it.
    ASSERT_TRUE(SceneManager::RegisterScene("Shop", 12, [](Scene*) {
        GameObject::Create("Coins")->AddComponent<Leaver>();
        GameObject* keeper = GameObject::Create("Keeper");
        keeper->AddComponent<Leaver>()->keep = GameObject::Create("Wallet");
    }));
    Scene* lobby = SceneManager::LoadScene("Lobby");
    Scene* shop = SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
    // An additive load does not activate the scene, and the test needs the active one to go: new
    // objects normally land there.
    ASSERT_TRUE(SceneManager::SetActiveScene(shop));
    Ref<GameObject> wallet = Root("Wallet");
    ASSERT_TRUE(SceneManager::UnloadScene(shop));
    EXPECT_EQ(shop->rootCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), lobby);
    GameObject* coin = Root("FlyingCoin");
    ASSERT_NE(coin, nullptr);
    // The coin made during the unload must land in the scene that takes over as active, not in the
    // one going away.
    EXPECT_EQ(coin->scene(), lobby);
    ASSERT_TRUE(wallet) << "moved out of the scene while it went";
    EXPECT_EQ(wallet->scene(), Engine::dontDestroyOnLoadScene());
    EXPECT_TRUE(errors.empty());
}

// Kept outside the component because the test reads them after the Switcher object is gone.
bool g_switchTail = false, g_switchResumed = false;

class Switcher : public Behaviour {
public:
    int value = 3;
    void Go() {
        StartCoroutine([this]() -> Routine {
            co_await NextFrame{};
            SceneManager::LoadScene("Game");  // unloads this object's own scene
            // Runs after the load has taken down this object's scene. Reading a member and the
            // object's name shows that both stay usable until the step ends.
            g_switchTail = value == 3 && gameObject()->name() == "Switcher";
            co_await NextFrame{};
            g_switchResumed = true;
        });
    }
};

TEST_F(SceneManagerTest, ARoutineThatUnloadsItsOwnSceneFinishesItsStepAndEnds) {
    g_switchTail = g_switchResumed = false;
    ASSERT_TRUE(SceneManager::RegisterScene("Splash", 13, [](Scene*) {
        // Go is called inside the builder, so the routine has already reached its first wait when
        // LoadScene returns.
        GameObject::Create("Switcher")->AddComponent<Switcher>()->Go();
    }));
    SceneManager::LoadScene("Splash");
    // The first frame is enough for the switch; the others give a routine that wrongly survived
    // the chance to set g_switchResumed.
    Engine::RunFrames(4);
    EXPECT_TRUE(g_switchTail);
    EXPECT_FALSE(g_switchResumed);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(Root("Switcher"), nullptr);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
