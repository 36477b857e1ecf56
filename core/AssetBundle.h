#pragma once
// A content pack: named assets (their bytes) in one file, downloaded from the content server.
//
// Pack file: the line "VEXPACK 1", then for each asset a line with its name, a line with its
// size in bytes (decimal digits) and that many bytes; nothing follows the last asset. Names
// are not empty, hold no line break and are unique. Lines end with "\n".
//
// Unloading a pack lets go of its assets; an asset already taken from it lives on with its
// holder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AssetBundle {
public:
    using Asset = std::vector<uint8_t>;
    static constexpr std::string_view Magic = "VEXPACK 1\n";

    // The pack in the bytes; null (and *error) when they are no pack.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<uint8_t>& bytes, std::string name,
                                                       std::string* error = nullptr);
    // The file of a pack of (name, content) pairs, in that order.
    static std::vector<uint8_t> Build(const std::vector<std::pair<std::string, std::string>>& assets);

    const std::string& name() const { return name_; }
    bool Contains(std::string_view assetName) const;
    // Null when the pack has no such asset or was unloaded.
    std::shared_ptr<const Asset> LoadAsset(std::string_view assetName) const;
    std::string LoadText(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return unloaded_; }

private:
    std::string name_;
    std::vector<std::string> order_;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> assets_;
    bool unloaded_ = false;
};
