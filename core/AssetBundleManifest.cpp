/*
 * Turns the JSON of the content manifest into a list of checked entries and answers queries about
 * them. Parse judges each entry by itself, so one bad entry is dropped while the rest stay usable.
 * The queries read that list and return copies, so a caller's result does not depend on the
 * manifest staying alive. Find is the lookup behind the dependency and hash queries.
 */
#include "core/AssetBundleManifest.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/platform/Json.h"

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const std::string& text) {
    auto json = engine::ParseJson(text, "content manifest");
    if (!json) return nullptr;
    auto bundles = json->is_object() ? json->find("bundles") : json->end();
    // When the text is no object, bundles is only a placeholder; is_object() is tested first so
    // that it is never dereferenced.
    if (!json->is_object() || bundles == json->end() || !bundles->is_object()) {
        engine::Log::Error("Content manifest: no \"bundles\" object");
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (auto it = bundles->begin(); it != bundles->end(); ++it) {
        const std::string& name = it.key();
        const engine::Json& value = it.value();
        Entry entry;
        entry.name = name;
        bool ok = IsValidBundleName(name) && value.is_object();
        if (ok) {
            auto hash = value.find("hash");
            ok = hash != value.end() && hash->is_string() && IsValidHash(hash->get<std::string>());
            if (ok) entry.hash = hash->get<std::string>();
        }
        if (ok) {
            auto deps = value.find("dependencies");
            // A missing or null list means no dependencies. One bad name spoils the whole entry,
            // and so does a pack naming itself. Longer circles, such as a needing b and b needing
            // a, pass here and are caught by BundleManager while it walks the dependencies.
            if (deps != value.end() && !deps->is_null()) {
                ok = deps->is_array();
                for (size_t i = 0; ok && i < deps->size(); ++i) {
                    const engine::Json& dep = (*deps)[i];
                    ok = dep.is_string() && IsValidBundleName(dep.get<std::string>()) && dep.get<std::string>() != name;
                    if (ok) entry.dependencies.push_back(dep.get<std::string>());
                }
            }
        }
        if (!ok) {
            // The name may be the very part that failed, so only its first 64 characters go to the
            // log.
            engine::Log::Error("Content manifest: entry \"" + name.substr(0, 64) + "\" is malformed and left out");
            continue;
        }
        manifest->entries_.push_back(std::move(entry));
    }
    return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (e.name.find('.') != std::string::npos) names.push_back(e.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
    const Entry* e = Find(bundleName);
    return e ? e->dependencies : std::vector<std::string>{};
}

std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundleName) const {
    const Entry* e = Find(bundleName);
    return e ? e->hash : std::string();
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool AssetBundleManifest::IsValidBundleName(std::string_view name) {
    // With no "/" in the set and no "." in front, "../x" fails while "ui.hd" passes. The lambda
    // takes unsigned char because std::isalnum is undefined for negative values.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
    });
}

bool AssetBundleManifest::IsValidHash(std::string_view hash) {
    return hash.size() == 64 && std::all_of(hash.begin(), hash.end(), [](unsigned char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
