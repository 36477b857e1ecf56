/*
 * Reads and writes a pack held in memory: the magic, then for each asset a name line, a decimal
 * size line and exactly that many raw bytes. Loading stops at the first bad record and returns
 * null, so a half-read pack is not handed out. Lookups go through a map by name, while a separate
 * list keeps the pack's order; unloading empties the map.
 */
#include "core/AssetBundle.h"

#include <algorithm>
#include <cctype>

namespace {

// The caller may pass no error string; the text is then dropped.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// The line from pos to the next "\n"; false when there is none.
bool ReadLine(const std::vector<uint8_t>& bytes, size_t& pos, std::string& line) {
    auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end(), static_cast<uint8_t>('\n'));
    if (end == bytes.end()) return false;
    line.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), end);
    // Steps past the newline. On failure pos is left where it was.
    pos = static_cast<size_t>(end - bytes.begin()) + 1;
    return true;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<uint8_t>& bytes, std::string name,
                                                         std::string* error) {
    if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        Fail(error, "not a content pack");
        return nullptr;
    }
    auto pack = std::make_shared<AssetBundle>();
    pack->name_ = std::move(name);
    size_t pos = Magic.size();
    while (pos < bytes.size()) {
        std::string assetName, sizeText;
        if (!ReadLine(bytes, pos, assetName) || assetName.empty()) {
            Fail(error, "asset " + std::to_string(pack->order_.size()) + " has no name");
            return nullptr;
        }
        // Twelve digits at most keep stoull from overflowing, and the digit test keeps it from
        // throwing.
        if (!ReadLine(bytes, pos, sizeText) || sizeText.empty() || sizeText.size() > 12 ||
            !std::all_of(sizeText.begin(), sizeText.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            Fail(error, "asset \"" + assetName + "\" has no size");
            return nullptr;
        }
        const size_t size = std::stoull(sizeText);
        // Compared with the bytes left, since pos + size could wrap; ReadLine leaves pos no
        // further than the end.
        if (size > bytes.size() - pos) {
            Fail(error, "asset \"" + assetName + "\" is cut short");
            return nullptr;
        }
        if (pack->assets_.count(assetName)) {
            Fail(error, "asset \"" + assetName + "\" appears twice");
            return nullptr;
        }
        // A copy, so the caller's buffer may go after loading.
        auto asset = std::make_shared<Asset>(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
        // Must come before the next line, which moves the name away.
        pack->order_.push_back(assetName);
        pack->assets_.emplace(std::move(assetName), std::move(asset));
    }
    return pack;
}

// "a" holding "hi" becomes "a", newline, "2", newline, "hi". Names must be unique, non-empty and
// free of newlines to load again.
std::vector<uint8_t> AssetBundle::Build(const std::vector<std::pair<std::string, std::string>>& assets) {
    std::string out(Magic);
    for (const auto& [assetName, content] : assets) {
        out += assetName + "\n" + std::to_string(content.size()) + "\n";
        out += content;
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}

bool AssetBundle::Contains(std::string_view assetName) const { return assets_.find(assetName) != assets_.end(); }

std::shared_ptr<const AssetBundle::Asset> AssetBundle::LoadAsset(std::string_view assetName) const {
    auto it = assets_.find(assetName);
    return it == assets_.end() ? nullptr : it->second;
}

// A missing asset and an empty one both give an empty string.
std::string AssetBundle::LoadText(std::string_view assetName) const {
    auto asset = LoadAsset(assetName);
    return asset ? std::string(asset->begin(), asset->end()) : std::string();
}

// Unload leaves order_ filled, so the flag hides the names.
std::vector<std::string> AssetBundle::GetAllAssetNames() const { return unloaded_ ? std::vector<std::string>{} : order_; }

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    // Taken assets are shared with their holders, so they stay either way.
    assets_.clear();
    unloaded_ = true;
}
