/*
 * Drives the pack manager against a loopback content server: a test publishes packs with a
 * manifest, has a manager load that manifest, loads packs by name and compares the loaded state
 * with the requests the server recorded. Those requests show whether bytes came from the network
 * or the cache, and in which order. Loads are coroutines, so frames are pumped until they end. The
 * manifest comes first, because it supplies the hashes, dependencies and variant names that the
 * loads rely on.
 */
#include <memory>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "core/BundleCache.h"
#include "core/ServerDataTable.h"
#include "engine/platform/Files.h"

namespace {

using Names = std::vector<std::string>;

class BundleManagerTest : public BundleTest {};

TEST_F(BundleManagerTest, TheManifestIsDownloadedAndKeptByteForByte) {
    const std::string manifestPack = Publish({{"common", {}, "c"}});
    BundleManager* manager = ReadyManager();
    // The fixture sets gameServer.connectURL to 1, which picks the second of the two base URLs.
    EXPECT_EQ(manager->GetBundleUrl(), server.Url("/rel/") + kFolder + "/");
    EXPECT_EQ(manager->Manifest()->GetAllAssetBundles(), Names{"common"});
    auto kept = engine::Files::ReadBytes(BundleManager::LocalManifestPath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(Text(*kept), manifestPack);
    EXPECT_EQ(BundleManager::LocalManifestPath(), Home() + "/Manifest_V_5_5.dat");
}

TEST_F(BundleManagerTest, APackLoadsAfterItsDependenciesInTheManifestsOrder) {
    Publish({{"common", {}, "common data"}, {"fx", {"common"}, "fx data"}, {"episode2", {"fx", "common"}, "ep2"}});
    BundleManager* manager = ReadyManager();
    Load(manager, "episode2");
    // episode2 names fx before common, but fx itself needs common, so common has to come first. It
    // is requested once although two packs depend on it.
    EXPECT_EQ(PackRequests(), (Names{"common", "fx", "episode2"}));
    for (const char* name : {"common", "fx", "episode2"}) EXPECT_TRUE(manager->IsBundleLoaded(name)) << name;
    auto asset = manager->GetAssetFromBundle("episode2", "data");
    ASSERT_TRUE(asset);
    EXPECT_EQ(Text(*asset), "ep2");
    EXPECT_EQ(manager->GetAssetFromBundle("episode2", "missing"), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BundleManagerTest, CachedPacksAreNotDownloadedAgainInALaterRun) {
    Publish({{"common", {}, "c"}, {"episode1", {"common"}, "e1"}});
    Load(ReadyManager(), "episode1");
    ASSERT_EQ(PackRequests().size(), 2u);

    // The server and its request log live through the restart, so a count that stays at 2 means
    // the second run fetched no pack.
    Restart();
    BundleManager* manager = ReadyManager();
    Load(manager, "episode1");
    EXPECT_EQ(PackRequests().size(), 2u);  // both from the cache
    EXPECT_TRUE(manager->IsBundleLoaded("episode1"));
    EXPECT_EQ(Text(*manager->GetAssetFromBundle("common", "data")), "c");
}

TEST_F(BundleManagerTest, LoadingALoadedPackEndsAtOnce) {
    Publish({{"common", {}, "c"}});
    BundleManager* manager = ReadyManager();
    Load(manager, "common");
    // This counts all requests, the manifest's included, so a repeated manifest download would
    // show as well.
    const size_t requests = server.Requests().size();
    bool ended = false;
    manager->StartCoroutine([&]() -> engine::Routine {
        engine::Routine load = manager->LoadBundle("common");
        co_await load;
        ended = true;
    });
    EXPECT_TRUE(ended);  // within the starting call, before any frame
    EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(BundleManagerTest, PreDownloadingFillsTheCacheWithoutLoading) {
    Publish({{"common", {}, "c"}, {"episode1", {"common"}, "e1"}});
    BundleManager* manager = ReadyManager();
    manager->OnlyDownloadBundle("episode1");
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return PackRequests().size() == 2; }));
    // The server has seen both requests before the second pack's bytes are in the cache: on a
    // loaded machine that takes more than a few frames.
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] {
        return BundleCache::IsVersionCached(manager->Manifest()->GetAssetBundleHash("common")) &&
               BundleCache::IsVersionCached(manager->Manifest()->GetAssetBundleHash("episode1"));
    }));
    // Extra frames give a load that was wrongly started time to finish and be noticed by the
    // checks below.
    engine::Engine::RunFrames(5);
    EXPECT_FALSE(manager->IsBundleLoaded("episode1"));
    EXPECT_FALSE(manager->IsBundleLoaded("common"));

    // The real load now works from the cache: the request list still holds just the two downloads
    // made in advance.
    Load(manager, "episode1");
    EXPECT_TRUE(manager->IsBundleLoaded("episode1"));
    EXPECT_EQ(PackRequests(), (Names{"common", "episode1"}));

    manager->OnlyDownloadBundle("episode1");  // all cached: nothing to fetch
    engine::Engine::RunFrames(5);
    EXPECT_EQ(PackRequests().size(), 2u);
}

TEST_F(BundleManagerTest, APackWhoseBytesDoNotMatchTheManifestIsNeitherLoadedNorCached) {
    Publish({{"episode1", {}, "good"}});
    // Has to follow Publish, which writes the good file to the same path. The manifest keeps the
    // hash of "good" while the server now hands out other bytes.
    server.Put(PackPath("episode1"), PackFile("tampered"));
    BundleManager* manager = ReadyManager();
    Load(manager, "episode1");
    EXPECT_FALSE(manager->IsBundleLoaded("episode1"));
    EXPECT_TRUE(Logged("content hash"));

    // The content is the same as at first, so its hash is too, and the manifest the manager
    // already holds still fits without being loaded again.
    Publish({{"episode1", {}, "good"}});  // the server is mended
    Load(manager, "episode1");
    EXPECT_TRUE(manager->IsBundleLoaded("episode1"));
    EXPECT_EQ(PackRequests().size(), 2u);  // the bad one was not kept
}

TEST_F(BundleManagerTest, APackWhoseDependencyFailedIsNotLoaded) {
    Publish({{"common", {}, "c"}, {"episode1", {"common"}, "e1"}});
    // The manifest still lists common, so the manager asks for it and the download fails. episode1
    // is on the server, yet it is never requested, because the load stops at the failed
    // dependency.
    server.Remove(PackPath("common"));
    BundleManager* manager = ReadyManager();
    Load(manager, "episode1");
    EXPECT_FALSE(manager->IsBundleLoaded("episode1"));
    EXPECT_EQ(PackRequests(), Names{"common"});
    EXPECT_TRUE(Logged("dependency \"common\""));
}

TEST_F(BundleManagerTest, ADependencyCycleEndsTheLoadInsteadOfRecursing) {
    Publish({{"a", {"b"}, "a"}, {"b", {"a"}, "b"}});
    BundleManager* manager = ReadyManager();
    // Load expects its coroutine to finish, so this call is also the check that the cycle a, b, a
    // does not keep the load going forever.
    Load(manager, "a");
    EXPECT_FALSE(manager->IsBundleLoaded("a"));
    EXPECT_TRUE(Logged("depends on itself"));
}

TEST_F(BundleManagerTest, UnloadingAPackForgetsItsDependenciesButKeepsThePack) {
    Publish({{"common", {}, "c"}, {"episode1", {"common"}, "e1"}});
    BundleManager* manager = ReadyManager();
    Load(manager, "episode1");
    // Taken before the unload on purpose: the asset must stay readable after its pack is no longer
    // loaded.
    auto taken = manager->GetAssetFromBundle("common", "data");
    manager->UnloadAssetBundle("episode1");
    EXPECT_TRUE(manager->IsBundleLoaded("episode1"));
    EXPECT_FALSE(manager->IsBundleLoaded("common"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(Text(*taken), "c");  // what was taken before stays
}

TEST_F(BundleManagerTest, WithoutAManifestNothingLoads) {
    // Nothing has been published, so the manifest request fails. The coroutine must still end, or
    // callers waiting for it would hang.
    BundleManager* manager = MakeManager();
    bool ended = false;
    manager->StartCoroutine([&]() -> engine::Routine {
        engine::Routine load = manager->LoadManifest();
        co_await load;
        ended = true;
    });
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return ended; }));
    EXPECT_FALSE(manager->isReady());
    EXPECT_TRUE(Logged("manifest"));
    // The pack is really on the server, so the empty request list below proves that the manager
    // never asked for it, rather than that a download failed.
    server.Put(PackPath("x"), PackFile("x"));
    Load(manager, "x");
    EXPECT_FALSE(manager->IsBundleLoaded("x"));
    EXPECT_EQ(PackRequests(), Names{});
}

TEST_F(BundleManagerTest, TheReleaseHostOptionReplacesTheBaseOnlyWhenItIsSafe) {
    Publish({{"common", {}, "c"}});
    ServerDataTable* tables = ServerDataTable::Instance();
    const struct {
        std::string option;
        std::string base;
        // True when the option must be turned down with a logged message and the settings' release
        // base used instead.
        bool refused;
    } cases[] = {
        {"", server.Url("/rel/"), false},
        {server.Url("/alt/"), server.Url("/alt/"), false},
        {"http://content.example.test/", server.Url("/rel/"), true},
        {"ftp://127.0.0.1/", server.Url("/rel/"), true},
    };
    BundleManager* manager = MakeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Without this, the ftp row could pass on the message left by the row before it.
        errors.clear();
        tables->m_dicTableOption["RESOURCE_HOST_M"] = c.option;
        bool ended = false;
        manager->StartCoroutine([&]() -> engine::Routine {
            engine::Routine load = manager->LoadManifest();
            co_await load;
            ended = true;
        });
        // Checked before any frame is pumped: the base is chosen, and a bad option reported,
        // within the call that starts the coroutine.
        EXPECT_EQ(manager->GetBundleUrl(), c.base + kFolder + "/");
        EXPECT_EQ(Logged("RESOURCE_HOST_M"), c.refused);
        // The coroutine writes to this iteration's local flag by reference, so it has to end
        // before the iteration does.
        EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return ended; }));
    }
}

TEST_F(BundleManagerTest, TheDevelopmentConnectionUsesTheFirstBaseAndIgnoresTheOption) {
    // 0 picks the first base URL. The option set next is one that the release connection would
    // accept, so ignoring it is due to the connection alone.
    engine::Settings::Set("gameServer.connectURL", 0);
    ServerDataTable::Instance()->m_dicTableOption["RESOURCE_HOST_M"] = server.Url("/alt/");
    Publish({{"common", {}, "c"}});
    BundleManager* manager = MakeManager();
    bool ended = false;
    manager->StartCoroutine([&]() -> engine::Routine {
        engine::Routine load = manager->LoadManifest();
        co_await load;
        ended = true;
    });
    EXPECT_EQ(manager->GetBundleUrl(), server.Url("/dev/") + kFolder + "/");
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return ended; }));
    EXPECT_FALSE(manager->isReady());  // nothing is published under the development base
}

TEST_F(BundleManagerTest, AVariantIsUsedWhenTheManifestListsIt) {
    Publish({{"ui.hd", {}, "hd"}, {"ui.sd", {}, "sd"}, {"fx", {}, "fx"}});
    BundleManager* manager = ReadyManager();
    // With no variant registered, a name comes back unchanged.
    EXPECT_EQ(manager->RemapVariantName("ui"), "ui");
    manager->RegisterVariant("ui", "hd");
    manager->RegisterVariant("ui", "sd");  // a pack keeps its first variant
    manager->RegisterVariant("fx", "hd");
    EXPECT_EQ(manager->RemapVariantName("ui"), "ui.hd");
    // A name that already carries a variant is reduced to its pack first, so "ui.sd" becomes "ui"
    // and then "ui.hd", the variant registered first.
    EXPECT_EQ(manager->RemapVariantName("ui.sd"), "ui.hd");
    EXPECT_EQ(manager->RemapVariantName("fx"), "fx");  // no fx.hd in the manifest
    // The manifest has no plain "ui", so this load can only succeed through the remapping. The
    // checks below use the plain name too, and the content "hd" tells which variant was taken.
    Load(manager, "ui");
    EXPECT_TRUE(manager->IsBundleLoaded("ui"));
    EXPECT_EQ(Text(*manager->GetAssetFromBundle("ui", "data")), "hd");
}

TEST_F(BundleManagerTest, OneManagerLivesAcrossScenes) {
    BundleManager* first = MakeManager();
    engine::GameObject* secondHost = engine::GameObject::Create("Second");
    // The reference is made before the component is added, because adding a second manager
    // destroys its host. From then on only the reference may be asked about the object, not the
    // raw pointer.
    engine::Ref<engine::GameObject> second(secondHost);
    secondHost->AddComponent<BundleManager>();
    EXPECT_EQ(BundleManager::instance.Get(), first);
    EXPECT_FALSE(second);
}

TEST_F(BundleManagerTest, DisablingTheManagerUnloadsEveryPack) {
    Publish({{"common", {}, "c"}});
    BundleManager* manager = ReadyManager();
    Load(manager, "common");
    // The packs must be gone as soon as this call returns; no frame runs in between.
    manager->gameObject()->SetActive(false);
    EXPECT_TRUE(manager->bundles.empty());
}

}  // namespace
