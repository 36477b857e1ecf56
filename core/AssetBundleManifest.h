#pragma once
// The content manifest: the packs of the content server, each with its content hash and its
// dependencies in load order. It is the JSON text of the asset "AssetBundleManifest" of the
// manifest pack:
//
//     {"bundles": {"common": {"hash": "<sha-256>", "dependencies": []},
//                  "episode2": {"hash": "<sha-256>", "dependencies": ["common"]}}}
//
// The hash is the SHA-256 of the pack file in lower-case hex. A pack name is made of letters,
// digits, "_", "-" and "." and does not start with "."; the part after its first "." names its
// variant ("ui.hd"). An entry with another name, a malformed hash or a bad dependency list is
// left out with a log line, so nothing from the server can change the address of a download.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AssetBundleManifest {
public:
    // Null (and a log line) when the text is no manifest.
    static std::shared_ptr<AssetBundleManifest> Parse(const std::string& text);

    // In the order of the manifest.
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // Empty for an unknown pack.
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
    // "" for an unknown pack.
    std::string GetAssetBundleHash(const std::string& bundleName) const;

    static bool IsValidBundleName(std::string_view name);
    static bool IsValidHash(std::string_view hash);

private:
    struct Entry {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
    };
    const Entry* Find(const std::string& name) const;
    std::vector<Entry> entries_;
};
