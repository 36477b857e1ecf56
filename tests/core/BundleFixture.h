#pragma once
// A content server on loopback for the pack tests: the release base URL of the settings
// points at it, the platform is Android (folder "Android_V_5_5"), and Publish() puts packs
// and the manifest that lists them (with their hashes and dependencies) on it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "StoreFixture.h"
#include "core/AssetBundle.h"
#include "core/BundleCache.h"
#include "core/BundleManager.h"
#include "engine/GameObject.h"
#include "engine/platform/Settings.h"

class BundleTest : public StoreTest {
protected:
    static constexpr const char* kFolder = "Android_V_5_5";

    struct PackSpec {
        std::string name;
        std::vector<std::string> dependencies;
        std::string content;  // of its one asset, "data"
    };

    void SetUp() override {
        StoreTest::SetUp();
        server.Start();
        engine::Settings::Set("device.platform", "Android");
        engine::Settings::Set("gameServer.connectURL", 1);
        engine::Settings::Set("assetBundles.urls", engine::Json::array({server.Url("/dev/"), server.Url("/rel/")}));
    }
    void TearDown() override {
        server.Stop();
        engine::Settings::Load();
        StoreTest::TearDown();
    }

    static std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
    static std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
    static std::string PackPath(const std::string& name) { return std::string("/rel/") + kFolder + "/" + name; }

    // The pack file of one asset "data".
    static std::string PackFile(const std::string& content) { return Text(AssetBundle::Build({{"data", content}})); }

    // Serves the packs and the manifest pack listing them; returns the manifest pack's bytes.
    std::string Publish(const std::vector<PackSpec>& packs) {
        engine::Json list = engine::Json::object();
        for (const auto& p : packs) {
            const std::string file = PackFile(p.content);
            list[p.name] = {{"hash", BundleCache::Sha256Hex(Bytes(file))}, {"dependencies", p.dependencies}};
            server.Put(PackPath(p.name), file);
        }
        const std::string manifestText = engine::Json{{"bundles", list}}.dump();
        const std::string manifestPack = Text(AssetBundle::Build({{"AssetBundleManifest", manifestText}}));
        server.Put(PackPath(kFolder), manifestPack);
        return manifestPack;
    }

    BundleManager* MakeManager() {
        return engine::GameObject::Create("BundleManager")->AddComponent<BundleManager>();
    }
    // A manager with the published manifest loaded.
    BundleManager* ReadyManager() {
        BundleManager* manager = MakeManager();
        manager->StartCoroutine([manager] { return manager->LoadManifest(); });
        EXPECT_TRUE(LoopbackServer::PumpUntil([manager] { return manager->isReady(); }));
        return manager;
    }
    // Runs a load of the pack to its end.
    static void Load(BundleManager* manager, const std::string& name) {
        auto done = std::make_shared<bool>(false);
        manager->StartCoroutine([manager, name, done]() -> engine::Routine {
            engine::Routine load = manager->LoadBundle(name);
            co_await load;
            *done = true;
        });
        EXPECT_TRUE(LoopbackServer::PumpUntil([done] { return *done; }));
    }
    // Pack requests in order, without the manifest's.
    std::vector<std::string> PackRequests() const {
        std::vector<std::string> out;
        for (const auto& path : server.Requests())
            if (path != PackPath(kFolder)) out.push_back(path.substr(path.rfind('/') + 1));
        return out;
    }

    LoopbackServer server;
};
