#pragma once
// Pictures from URLs (player pictures of rankings and red-packet screens) on image elements:
// from the memory cache, else from the file cache in the persistent folder, else downloaded,
// in that order. A single object made on first use and kept across scenes.
//
// The cache key is a 32-bit FNV-1a hash of the URL (the same in every run); URLs with the
// same hash share an entry. The cache file is "ImageCache/" + the key in decimal + ".txt"
// under the persistent folder and holds the picture as PNG. Only http and https URLs are
// fetched. A cache file that is no picture is deleted and the picture downloaded again; a
// picture that arrives after its image element was destroyed is cached all the same.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class AsyncImageDownload : public engine::Behaviour {
public:
    static inline engine::Ref<AsyncImageDownload> _instance;

    std::map<int32_t, std::shared_ptr<const engine::Sprite>> m_dicHeadSpr;

    static AsyncImageDownload* Instance();
    static AsyncImageDownload* GetInstance() { return Instance(); }

    // Shows the picture of url on image: at once from memory, otherwise once the file is read
    // or the download is done.
    void SetAsyncImage(const std::string& url, engine::Image* image);
    // The same for a holder that is no image element: done gets the sprite (at once from
    // memory, else a frame or more later), or null when no picture could be had.
    using SpriteDone = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    void GetAsyncSprite(const std::string& url, SpriteDone done);

    // The cache folder, ending in "/".
    std::string path() const;
    void Init();
    void StartUp() {}

    engine::Routine DownloadImage(std::string url, engine::Ref<engine::Image> image, int32_t code);
    engine::Routine LoadLocalImage(std::string url, engine::Ref<engine::Image> image, int32_t code);

    engine::Routine DownloadSprite(std::string url, SpriteDone done, int32_t code);
    engine::Routine LoadLocalSprite(std::string url, SpriteDone done, int32_t code);

    static int32_t UrlKey(const std::string& url);
    // The cache file of a key.
    std::optional<std::string> CacheFile(int32_t code) const;
};
