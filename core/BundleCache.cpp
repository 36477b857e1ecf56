/*
 * Gets packs by content hash, from a file of that name or from the network. Start settles a bad
 * hash or a good cached file at once; otherwise it sends a request that the caller drives to its
 * end with Poll. Both ways compare the SHA-256 of the bytes with the expected hash before the
 * bytes are handed out.
 */
#include "core/BundleCache.h"

#include <openssl/evp.h>

#include <optional>

#include "core/AssetBundleManifest.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"

namespace {

std::optional<std::string> FileOf(const std::string& hash) {
    // The hash becomes a file name, so its form is checked first: 64 lower-case hex digits leave
    // no room for a path separator.
    if (!AssetBundleManifest::IsValidHash(hash)) return std::nullopt;
    return engine::Paths::JoinInside(engine::Paths::PersistentDataPath(),
                                     std::string(BundleCache::FolderName) + "/" + hash);
}

}  // namespace

std::string BundleCache::Folder() {
    return engine::Paths::PersistentDataPath() + "/" + FolderName + "/";
}

bool BundleCache::Ready() { return engine::Files::FolderExists(Folder()) || engine::Files::MakeFolder(Folder()); }

bool BundleCache::IsVersionCached(const std::string& hash) {
    auto file = FileOf(hash);
    return file && engine::Files::FileExists(*file);
}

std::shared_ptr<BundleCache::Download> BundleCache::Start(const std::string& url, const std::string& hash) {
    auto download = std::make_shared<Download>();
    download->url_ = url;
    download->hash_ = hash;
    auto file = FileOf(hash);
    // An unknown pack has the hash "" in the manifest and ends here, with an error and without a
    // request.
    if (!file) {
        download->error_ = "no valid content hash for " + url;
        download->done_ = true;
        return download;
    }
    if (engine::Files::FileExists(*file)) {
        auto bytes = engine::Files::ReadBytes(*file);
        if (bytes && Sha256Hex(*bytes) == hash) {
            download->bytes_ = std::move(*bytes);
            download->fromCache_ = true;
            download->done_ = true;
            return download;
        }
        engine::Log::Error("BundleCache: cached pack " + hash + " is damaged; it is downloaded again");
        engine::Files::Delete(*file);
    }
    download->request_ = engine::WebRequest::Get(url)->Send();
    return download;
}

bool BundleCache::Download::Poll() {
    if (done_) return true;
    if (!request_ || !request_->isDone()) return false;
    // Set ahead of the checks because a failed transfer is finished too; callers tell the outcomes
    // apart by error().
    done_ = true;
    if (!request_->error().empty()) {
        error_ = request_->error();
    } else if (Sha256Hex(request_->data()) != hash_) {
        error_ = "the pack from " + url_ + " does not have the content hash of the manifest";
    } else {
        bytes_ = request_->data();
        // The result of the write is not needed: the bytes are already in memory, and a file that
        // did not get written only means another download later.
        if (auto file = FileOf(hash_); file && Ready()) engine::Files::WriteBytes(*file, bytes_);
    }
    request_.reset();
    return true;
}

float BundleCache::Download::progress() const {
    if (done_) return 1.0f;
    return request_ ? request_->progress() : 0.0f;
}

std::string BundleCache::Sha256Hex(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half of the byte first: 0x0A gives "0a", and the 32 bytes of the digest give 64
        // characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}
