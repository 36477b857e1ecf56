#pragma once
// Content packs from the content server: the manifest, the loaded packs and their download
// cache (BundleCache). One manager lives across scenes. Nothing in the game starts this path
// yet; a caller runs LoadManifest and then loads or pre-downloads packs by name.
//
// The server's two base URLs (development and release) are the setting "assetBundles.urls",
// chosen by the game server's connection (NetworkManager::ConnectURL); on release a non-empty
// option "RESOURCE_HOST_M" of the option table replaces the base when it is an https address
// (or http on loopback). Packs live under base + platform folder + "/", the manifest pack is
// named like the platform folder, and its bytes are kept as "Manifest_V_5_5.dat" in the
// persistent folder for a start without network.
//
// A pack loads after its dependencies, in the manifest's order. A pack whose dependency
// failed is not loaded either, and a dependency cycle in the manifest ends the load with a
// log line. Main thread only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/AssetBundle.h"
#include "core/AssetBundleManifest.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class BundleDownloadView;

class BundleManager : public engine::Behaviour {
public:
    static inline engine::Ref<BundleManager> instance;
    static constexpr const char* LocalManifestFileName = "Manifest_V_5_5.dat";

    std::vector<std::string> strURLList;
    std::string pathToBundles;
    std::map<std::string, std::shared_ptr<AssetBundle>> bundles;
    std::map<std::string, std::string> bundleVariants;
    std::shared_ptr<AssetBundleManifest> manifest;
    // The view that follows the downloads (a BundleDownloadView), null when none shows.
    engine::Ref<engine::Behaviour> uiDownloadEpsiode;

    BundleManager();

    bool isReady() const { return manifest != nullptr; }
    const AssetBundleManifest* Manifest() const { return manifest.get(); }
    const std::string& GetBundleUrl() const { return pathToBundles; }

    engine::Routine LoadManifest();
    // The manifest is loaded and the pack (by its name or its variant's) is loaded.
    bool IsBundleLoaded(const std::string& bundleName) const;
    // A pack keeps its first variant.
    void RegisterVariant(const std::string& bundleName, const std::string& variantName);
    std::string RemapVariantName(const std::string& assetBundleName) const;
    // Null when the pack is not loaded or has no such asset.
    std::shared_ptr<const AssetBundle::Asset> GetAssetFromBundle(const std::string& bundleName,
                                                                 const std::string& assetName) const;
    // Loads the pack unless it is loaded; the load runs on the manager, so it goes on when
    // the caller's routine ends.
    engine::Routine LoadBundle(std::string bundleName);
    engine::Routine LoadBundleCoroutine(std::string bundleName);
    void OnlyDownloadBundle(const std::string& bundleName);
    engine::Routine OnlyDownloadBundleCoroutine(std::string bundleName);
    // Unloads and forgets the loaded dependencies of the pack; the pack itself stays loaded.
    void UnloadAssetBundle(const std::string& assetBundleName);

    // The manifest file in the persistent folder.
    static std::string LocalManifestPath();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("strURLList", &BundleManager::strURLList);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // `chain` holds the packs whose dependencies are being loaded, to find cycles.
    engine::Routine LoadPack(std::string bundleName, std::vector<std::string> chain);
    engine::Routine DownloadPack(std::string bundleName, std::vector<std::string> chain);
    // The key under which a loaded pack is kept (its name or its variant's); "" when none.
    std::string StoredName(const std::string& bundleName) const;
    std::string BaseUrl() const;
    std::set<std::string> loading_;  // packs whose load runs now
};
