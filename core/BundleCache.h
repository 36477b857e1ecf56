#pragma once
// The download cache of content packs, in the persistent folder under "BundleCache/", one
// file per pack version named by its content hash. A cached file is used (without network)
// only while its content still has the hash the manifest gives; a download is kept only when
// its bytes have that hash, so a damaged or foreign pack is never loaded or cached.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class WebRequest;
}

class BundleCache {
public:
    static constexpr const char* FolderName = "BundleCache";

    // One pack download (or cache read). Poll it once per frame until it reports done.
    class Download {
    public:
        // Finishes a transfer that has arrived; true once done.
        bool Poll();
        bool isDone() const { return done_; }
        float progress() const;
        // "" on success.
        const std::string& error() const { return error_; }
        const std::vector<uint8_t>& bytes() const { return bytes_; }
        bool fromCache() const { return fromCache_; }

    private:
        friend class BundleCache;
        std::string url_;
        std::string hash_;
        std::shared_ptr<engine::WebRequest> request_;
        std::vector<uint8_t> bytes_;
        std::string error_;
        bool done_ = false;
        bool fromCache_ = false;
    };

    // The cache folder, ending in "/".
    static std::string Folder();
    // Creates the folder; false when it can't be made.
    static bool Ready();
    static bool IsVersionCached(const std::string& hash);
    // The pack of that hash: from the cache when it holds it, otherwise downloaded from url.
    static std::shared_ptr<Download> Start(const std::string& url, const std::string& hash);

    static std::string Sha256Hex(const std::vector<uint8_t>& bytes);
};
