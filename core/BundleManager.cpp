/*
 * Loads content packs and their dependencies and keeps them by name. LoadManifest has to succeed
 * first, because it sets the download folder and the manifest that the other calls consult.
 * LoadBundle then goes through LoadPack, which loads dependencies first, gets the bytes from
 * BundleCache and puts the parsed pack into bundles, where GetAssetFromBundle finds it.
 * OnlyDownloadBundle walks the dependencies in the same way but only fills the file cache. The
 * routines share bundles, loading_ and manifest, which can change whenever one of them is
 * suspended.
 */
#include "core/BundleManager.h"

#include <algorithm>

#include "core/AssetBundlesUtility.h"
#include "core/BundleCache.h"
#include "core/BundleDownloadView.h"
#include "core/IRVManager.h"
#include "core/NetworkManager.h"
#include "core/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"

VEX_REGISTER_COMPONENT(BundleManager);

namespace {

constexpr const char* kManifestAsset = "AssetBundleManifest";

// https, or plain http to this machine (a local content server).
bool IsTrustedBase(const std::string& url) {
    if (url.rfind("https://", 0) == 0 && url.size() > 8) return true;
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix(local);
        if (url.rfind(prefix, 0) == 0 && (url.size() == prefix.size() || url[prefix.size()] == ':' ||
                                         url[prefix.size()] == '/'))
            return true;
    }
    return false;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " > ") + n;
    return out;
}

}  // namespace

BundleManager::BundleManager() {
    if (auto urls = engine::Settings::Get("assetBundles.urls")) engine::ReadValue(*urls, strURLList, "assetBundles.urls");
}

void BundleManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        // A second manager removes its own object and leaves at once, since nothing of this object
        // may be touched after that.
        engine::Object::DestroyImmediate(gameObject());
        return;
    }
    engine::Object::DontDestroyOnLoad(instance->gameObject());
}

void BundleManager::OnDisable() {
    for (auto& [name, pack] : bundles) {
        if (pack) pack->Unload(false);
    }
    bundles.clear();
    // A name left in this set would make every later LoadPack of that pack wait for a load that no
    // longer runs.
    loading_.clear();  // the routines of those loads have stopped
}

std::string BundleManager::LocalManifestPath() {
    return engine::Paths::PersistentDataPath() + "/" + LocalManifestFileName;
}

std::string BundleManager::BaseUrl() const {
    const NetworkManager::URLList connect = NetworkManager::Instance()->ConnectURL;
    const int index = static_cast<int>(connect);
    // The connection value doubles as the index into the URL list, and only 0 and 1 are accepted.
    // A list shorter than the index gives "", on which LoadManifest stops.
    if (index < 0 || index > 1 || index >= static_cast<int>(strURLList.size())) {
        engine::Log::Error("BundleManager: no content server base URL for connection " + std::to_string(index) +
                           " in \"assetBundles.urls\"");
        return "";
    }
    std::string base = strURLList[static_cast<size_t>(index)];
    // Only the release connection can be redirected by the server's option table. A refused or
    // empty option leaves the address from the settings in force.
    if (connect == NetworkManager::URLList::Release) {
        if (ServerDataTable* tables = ServerDataTable::instance.Get()) {
            auto it = tables->m_dicTableOption.find("RESOURCE_HOST_M");
            if (it != tables->m_dicTableOption.end() && !it->second.empty()) {
                if (IsTrustedBase(it->second))
                    base = it->second;
                else
                    engine::Log::Error("BundleManager: option RESOURCE_HOST_M is not an https address; it is ignored");
            }
        }
    }
    return base;
}

engine::Routine BundleManager::LoadManifest() {
    const std::string platform = AssetBundles::Utility::GetPlatformName();
    if (platform.empty()) co_return;
    const std::string base = BaseUrl();
    if (base.empty()) co_return;
    // No slash is put between the base and the platform, so the base address has to end in "/".
    // The manifest pack carries the folder's own name, as in "Android_V_5_5/Android_V_5_5".
    pathToBundles = base + platform + "/";
    // Packs and variant choices belong to one manifest, so variants have to be registered again
    // after this call. The manifest itself is replaced only on success: when loading fails, the
    // earlier one stays while the pack list is already empty.
    bundles.clear();
    bundleVariants.clear();

    if (IRVManager::Instance()->CurrentNetStatus() != IRVManager::Offline) {
        auto request = engine::WebRequest::Get(pathToBundles + platform)->Send();
        co_await request;
        if (!request->error().empty()) {
            engine::Log::Error("BundleManager: the content manifest did not load: " + request->error());
            co_return;
        }
        std::string error;
        auto pack = AssetBundle::LoadFromMemory(request->data(), platform, &error);
        if (!pack) {
            engine::Log::Error("BundleManager: the content manifest is no pack: " + error);
            co_return;
        }
        auto parsed = AssetBundleManifest::Parse(pack->LoadText(kManifestAsset));
        if (!parsed) co_return;
        // Reached only by a manifest that parsed, so a bad answer replaces neither the one in use
        // nor the copy kept for offline starts.
        manifest = parsed;
        // Atomic: a failed write leaves the previous copy in place.
        engine::Files::WriteBytes(LocalManifestPath(), request->data());
        co_await engine::NextFrame{};
        pack->Unload(false);
    } else {
        // Offline, the copy written by an earlier online run is used. Without one, manifest stays
        // as it was, which is null if none was ever loaded.
        if (!engine::Files::FileExists(LocalManifestPath())) co_return;
        auto bytes = engine::Files::ReadBytes(LocalManifestPath());
        std::string error;
        auto pack = bytes ? AssetBundle::LoadFromMemory(*bytes, platform, &error) : nullptr;
        co_await engine::NextFrame{};
        if (!pack) {
            engine::Log::Error("BundleManager: the kept content manifest is no pack: " + error);
            co_return;
        }
        if (auto parsed = AssetBundleManifest::Parse(pack->LoadText(kManifestAsset))) manifest = parsed;
        co_await engine::NextFrame{};
    }
}

std::string BundleManager::StoredName(const std::string& bundleName) const {
    // Packs are stored under the name they were downloaded by. With variant "hd" registered for
    // "ui", the pack sits under "ui.hd" and a question for "ui" finds it on the second try. The
    // plain name goes first, so a pack loaded before its variant was registered is still found.
    if (bundles.count(bundleName)) return bundleName;
    const std::string remapped = RemapVariantName(bundleName);
    return bundles.count(remapped) ? remapped : std::string();
}

bool BundleManager::IsBundleLoaded(const std::string& bundleName) const {
    return manifest && !StoredName(bundleName).empty();
}

void BundleManager::RegisterVariant(const std::string& bundleName, const std::string& variantName) {
    // emplace does not overwrite, so the first variant registered for a pack stays until the next
    // LoadManifest. The name must come without a variant part, because RemapVariantName looks it
    // up by the text before the first ".".
    bundleVariants.emplace(bundleName, variantName);
}

std::string BundleManager::RemapVariantName(const std::string& assetBundleName) const {
    // A variant already in the name is replaced as well: with "hd" registered for "ui", both "ui"
    // and "ui.sd" become "ui.hd". If the manifest does not list "ui.hd", the name comes back
    // unchanged.
    const std::string base = assetBundleName.substr(0, assetBundleName.find('.'));
    auto it = bundleVariants.find(base);
    if (it == bundleVariants.end() || !manifest) return assetBundleName;
    const std::string candidate = base + "." + it->second;
    const auto withVariant = manifest->GetAllAssetBundlesWithVariant();
    return std::find(withVariant.begin(), withVariant.end(), candidate) != withVariant.end() ? candidate
                                                                                             : assetBundleName;
}

std::shared_ptr<const AssetBundle::Asset> BundleManager::GetAssetFromBundle(const std::string& bundleName,
                                                                            const std::string& assetName) const {
    const std::string stored = StoredName(bundleName);
    if (stored.empty()) return nullptr;
    // at() cannot throw here, because StoredName returns only names that are in bundles.
    return bundles.at(stored)->LoadAsset(assetName);
}

engine::Routine BundleManager::LoadBundle(std::string bundleName) {
    if (IsBundleLoaded(bundleName)) co_return;
    auto finished = std::make_shared<bool>(false);
    // The load runs as a coroutine of this manager and not inside the caller's, so a caller that
    // stops waiting does not cut it off halfway.
    engine::Coroutine load = StartCoroutine([this, bundleName, finished]() -> engine::Routine {
        engine::Routine inner = LoadBundleCoroutine(bundleName);
        co_await inner;
        *finished = true;
    });
    engine::Ref<BundleManager> self(this);
    // Named, not a temporary of the co_await expression: the compiler mishandles the latter.
    engine::WaitUntil ended{[finished, self, load] { return *finished || !self || !self->IsCoroutineRunning(load); }};
    co_await std::move(ended);
}

engine::Routine BundleManager::LoadBundleCoroutine(std::string bundleName) {
    engine::Routine load = LoadPack(std::move(bundleName), std::vector<std::string>());
    co_await load;
}

engine::Routine BundleManager::LoadPack(std::string bundleName, std::vector<std::string> chain) {
    if (IsBundleLoaded(bundleName) || !manifest) co_return;
    // Must come before the loading_ test. In a circle where a needs b and b needs a, the second a
    // is already in loading_ and would wait for itself forever. chain is a copy for each branch,
    // so two packs sharing a dependency are not mistaken for a circle.
    if (std::find(chain.begin(), chain.end(), bundleName) != chain.end()) {
        engine::Log::Error("BundleManager: pack \"" + bundleName + "\" depends on itself: " + Join(chain));
        co_return;
    }
    if (loading_.count(bundleName)) {
        // Another caller loads it already: wait for that load.
        engine::WaitWhile running{[this, bundleName] { return loading_.count(bundleName) != 0; }};
        // The other load may have failed. This routine returns either way, and the caller looks in
        // bundles for the result.
        co_await std::move(running);
        co_return;
    }
    // From here on each way out has to erase the name again, or others would wait on it without
    // end.
    loading_.insert(bundleName);
    chain.push_back(bundleName);
    // The list is a copy that lives as long as the loop, so replacing the manifest during a wait
    // does not disturb it. Dependencies load one after another, in manifest order.
    for (const std::string& dependency : manifest->GetAllDependencies(bundleName)) {
        engine::Routine load = LoadPack(dependency, chain);
        co_await load;
        // Every level of the walk reports: if a needs b and b needs c, the view hears of c and
        // then of b. The cast gives null when no view is set or the object is not one, and the
        // report is skipped.
        if (auto* view = dynamic_cast<BundleDownloadView*>(uiDownloadEpsiode.Get())) view->OnDependencyLoaded();
        if (!manifest || StoredName(dependency).empty()) {
            engine::Log::Error("BundleManager: pack \"" + bundleName + "\" is not loaded: its dependency \"" +
                               dependency + "\" did not load");
            loading_.erase(bundleName);
            co_return;
        }
    }

    const std::string name = RemapVariantName(bundleName);
    // The hash is that of the variant actually fetched. For a name the manifest does not list it
    // is "", and Start then answers with an error.
    auto download = BundleCache::Start(pathToBundles + name, manifest->GetAssetBundleHash(name));
    // A cached pack is done at the first Poll, so this loop shows no progress for it; the final
    // SetProgress(1.0f) covers that case.
    while (!download->Poll()) {
        if (auto* view = dynamic_cast<BundleDownloadView*>(uiDownloadEpsiode.Get()))
            view->SetProgress(download->progress());
        co_await engine::NextFrame{};
    }
    // Erased before the outcome is known so that the failure path is covered too. There is no
    // co_await from here to the store into bundles, so waiting loads resume only after the result
    // is in place.
    loading_.erase(bundleName);
    std::string error = download->error();
    std::shared_ptr<AssetBundle> pack;
    if (error.empty()) pack = AssetBundle::LoadFromMemory(download->bytes(), name, &error);
    if (!pack) {
        engine::Log::Error("BundleManager: pack \"" + name + "\" did not load: " + error);
        co_return;
    }
    bundles[name] = pack;
    if (auto* view = dynamic_cast<BundleDownloadView*>(uiDownloadEpsiode.Get())) view->SetProgress(1.0f);
}

void BundleManager::OnlyDownloadBundle(const std::string& bundleName) {
    StartCoroutine([this, bundleName] { return OnlyDownloadBundleCoroutine(bundleName); });
}

engine::Routine BundleManager::OnlyDownloadBundleCoroutine(std::string bundleName) {
    engine::Routine download = DownloadPack(std::move(bundleName), std::vector<std::string>());
    co_await download;
}

engine::Routine BundleManager::DownloadPack(std::string bundleName, std::vector<std::string> chain) {
    if (!manifest || BundleCache::IsVersionCached(manifest->GetAssetBundleHash(bundleName))) co_return;
    if (std::find(chain.begin(), chain.end(), bundleName) != chain.end()) {
        engine::Log::Error("BundleManager: pack \"" + bundleName + "\" depends on itself: " + Join(chain));
        co_return;
    }
    // Calls carry their own path, as in LoadPack, so a circle is logged and ends instead of
    // recursing forever.
    chain.push_back(bundleName);
    for (const std::string& dependency : manifest->GetAllDependencies(bundleName)) {
        engine::Routine download = DownloadPack(dependency, chain);
        // Unlike in LoadPack, a dependency that fails does not stop this pack; its error is logged
        // and the rest are still fetched. The manifest is tested again because it may have changed
        // during the wait.
        co_await download;
        if (!manifest) co_return;
    }
    const std::string name = RemapVariantName(bundleName);
    // The bytes are dropped with the download object when the routine ends; what remains is the
    // file that Poll wrote.
    auto download = BundleCache::Start(pathToBundles + name, manifest->GetAssetBundleHash(name));
    while (!download->Poll()) co_await engine::NextFrame{};
    if (!download->error().empty())
        engine::Log::Error("BundleManager: pack \"" + name + "\" did not download: " + download->error());
}

void BundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
    if (!IsBundleLoaded(assetBundleName)) return;
    for (const std::string& dependency : manifest->GetAllDependencies(assetBundleName)) {
        // The manifest may list "ui" while the pack sits under "ui.hd", so the stored name is used
        // both to unload and to erase. A dependency that is not loaded is skipped.
        const std::string stored = StoredName(dependency);
        if (stored.empty()) continue;
        if (auto& pack = bundles[stored]) pack->Unload(false);
        bundles.erase(stored);
    }
}
