/*
 * Fetches pictures by URL through two caches and hands them out as sprites. GetAsyncSprite picks
 * the source: the sprite map answers at once, an existing cache file starts LoadLocalSprite, and
 * anything else starts DownloadSprite, which fills both caches. The image element calls are thin
 * wrappers that turn the element into a callback with OntoImage. The URL's hash links the stages,
 * being both the map key and the file name.
 */
#include "core/AsyncImageDownload.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"

namespace {

constexpr const char* kCacheFolder = "ImageCache";

bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (head.rfind("http://", 0) == 0 && url.size() > 7) || (head.rfind("https://", 0) == 0 && url.size() > 8);
}

// A sprite of the whole texture with its pivot at the lower-left corner.
std::shared_ptr<const engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    return engine::Sprites::Create(texture,
                                   engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                static_cast<float>(texture->height())),
                                   engine::Vector2(0, 0));
}

}  // namespace

AsyncImageDownload* AsyncImageDownload::Instance() {
    if (AsyncImageDownload* existing = _instance.Get()) return existing;
    engine::GameObject* host = engine::GameObject::Create("AsyncImageDownload");
    AsyncImageDownload* made = host->AddComponent<AsyncImageDownload>();
    // The reference is set before Init runs, so a call to Instance() from there on finds this
    // object instead of making a second one.
    _instance = made;
    engine::Object::DontDestroyOnLoad(host);
    made->Init();
    return made;
}

int32_t AsyncImageDownload::UrlKey(const std::string& url) {
    uint32_t hash = 2166136261u;
    // Unsigned arithmetic wraps, which the hash relies on. The cast at the end makes large hashes
    // negative: "a" hashes to 3826002220, so its key is -468965076 and its file "-468965076.txt".
    // A change to this function would leave the files already cached under names that are no
    // longer looked up.
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

std::string AsyncImageDownload::path() const {
    return engine::Paths::PersistentDataPath() + "/" + kCacheFolder + "/";
}

void AsyncImageDownload::Init() {
    if (!engine::Files::FolderExists(path())) engine::Files::MakeFolder(path());
}

std::optional<std::string> AsyncImageDownload::CacheFile(int32_t code) const {
    return engine::Paths::JoinInside(engine::Paths::PersistentDataPath(),
                                     std::string(kCacheFolder) + "/" + std::to_string(code) + ".txt");
}

namespace {

// Delivers to an image element while it lives.
AsyncImageDownload::SpriteDone OntoImage(engine::Image* image) {
    // The callback may run many frames later, so it holds a Ref and asks it again instead of
    // keeping the raw pointer. A null sprite leaves the element's present picture alone.
    engine::Ref<engine::Image> target(image);
    return [target](std::shared_ptr<const engine::Sprite> sprite) {
        if (engine::Image* t = target.Get(); t && sprite) t->sprite = std::move(sprite);
    };
}

}  // namespace

void AsyncImageDownload::SetAsyncImage(const std::string& url, engine::Image* image) {
    GetAsyncSprite(url, OntoImage(image));
}

void AsyncImageDownload::GetAsyncSprite(const std::string& url, SpriteDone done) {
    // For a refused address and for a memory hit, done runs before this method returns, so callers
    // must be ready for that.
    if (!IsHttpUrl(url)) {
        engine::Log::Error("AsyncImageDownload: not an http or https picture address: \"" + url.substr(0, 64) + "\"");
        if (done) done(nullptr);
        return;
    }
    const int32_t key = UrlKey(url);
    if (auto it = m_dicHeadSpr.find(key); it != m_dicHeadSpr.end()) {
        if (done) done(it->second);
        return;
    }
    auto file = CacheFile(key);
    if (file && engine::Files::FileExists(*file)) {
        // The lambda is mutable because it moves done out, so it can be run only once. The routine
        // takes its arguments by value, which keeps them alive in its frame while it is suspended.
        StartCoroutine([this, url, done = std::move(done), key]() mutable { return LoadLocalSprite(url, std::move(done), key); });
    } else {
        StartCoroutine([this, url, done = std::move(done), key]() mutable { return DownloadSprite(url, std::move(done), key); });
    }
}

engine::Routine AsyncImageDownload::DownloadImage(std::string url, engine::Ref<engine::Image> image, int32_t code) {
    return DownloadSprite(std::move(url), OntoImage(image.Get()), code);
}

engine::Routine AsyncImageDownload::LoadLocalImage(std::string url, engine::Ref<engine::Image> image, int32_t code) {
    return LoadLocalSprite(std::move(url), OntoImage(image.Get()), code);
}

engine::Routine AsyncImageDownload::DownloadSprite(std::string url, SpriteDone done, int32_t code) {
    auto request = engine::WebRequest::Get(url)->Send();
    co_await request;
    auto texture = std::make_shared<engine::Texture2D>();
    if (!request->error().empty() || !texture->LoadImage(request->data())) {
        // The address is cut at "?" so that its query part stays out of the log; without a "?" the
        // whole address is printed.
        engine::Log::Info("AsyncImageDownload: no picture from " + url.substr(0, url.find('?')) +
                          (request->error().empty() ? "" : ": " + request->error()));
        if (done) done(nullptr);
        co_return;
    }
    auto sprite = WholeSprite(texture);
    // The file gets the decoded picture as PNG, not the received bytes, whatever format arrived.
    // Init runs again in case the folder has gone since the start. Without a file path the sprite
    // is still kept in memory.
    if (auto file = CacheFile(code)) {
        Init();
        engine::Files::WriteBytes(*file, texture->EncodeToPNG());
    }
    m_dicHeadSpr[code] = sprite;
    if (done) done(sprite);
}

engine::Routine AsyncImageDownload::LoadLocalSprite(std::string url, SpriteDone done, int32_t code) {
    auto file = CacheFile(code);
    auto bytes = file ? engine::Files::ReadBytes(*file) : std::nullopt;
    auto texture = std::make_shared<engine::Texture2D>();
    if (!bytes || !texture->LoadImage(*bytes)) {
        engine::Log::Error("AsyncImageDownload: cache file " + std::to_string(code) +
                           ".txt is no picture; it is dropped and the picture downloaded again");
        // Deleted before the download starts: if that fails, the next request finds no file and
        // goes straight to the network. An unreadable file takes this path too. url and done are
        // moved away here and must not be used afterwards.
        if (file) engine::Files::Delete(*file);
        engine::Routine download = DownloadSprite(std::move(url), std::move(done), code);
        co_await download;
        co_return;
    }
    auto sprite = WholeSprite(texture);
    m_dicHeadSpr[code] = sprite;
    if (done) done(sprite);
}
