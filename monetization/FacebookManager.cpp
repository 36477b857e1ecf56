/*
 * Loads profile pictures one at a time into UI images, from a file cache or the web, and forwards
 * a push event after a delay. A reservation enters the image in a map and starts a coroutine,
 * which waits for its turn, reads or downloads the picture and sets the sprite only if the entry
 * is still there. The map is thus both the list of wanted pictures and the way to cancel one, and
 * isLoadingProfileImage is the lock between the coroutines.
 */
#include "monetization/FacebookManager.h"

#include "core/BundleCache.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"
#include "monetization/AppEventManager.h"

void FacebookManager::Awake() {
    MonoSingleton<FacebookManager>::Awake();
    IsLogin = false;
    Permission_Publish_Actions = false;
    Permission_User_Friends = false;
}

void FacebookManager::CallFBInit() {
    if (IsInitTrying) return;
    IsInitTrying = true;
    IsFacebookLoginUserControl = false;
}

// The bare "g" opens the query so that each optional part can start with "&": id 42 with width 100
// and height 50 ends in /42/picture?g&width=100&height=50.
std::string FacebookManager::GetPictureURL(const std::string& facebookID, std::optional<int> width,
                                           std::optional<int> height, std::optional<std::string> type,
                                           bool /*secure*/) {
    std::string query;
    if (width) query += "&width=" + std::to_string(*width);
    if (height) query += "&height=" + std::to_string(*height);
    if (type) query += "&type=" + engine::WebRequest::Escape(*type);
    return engine::Settings::GetString("social.graphHost") + "/" + engine::WebRequest::Escape(facebookID) +
           "/picture?g" + query;
}

std::string FacebookManager::ProfileImagePath(const std::string& facebookID) {
    const std::string name = BundleCache::Sha256Hex(std::vector<uint8_t>(facebookID.begin(), facebookID.end()));
    return engine::Paths::PersistentDataPath() + "/" + CacheFolderName + "/" + name + ".jpg";
}

void FacebookManager::ReserveDownloadProfileImage(const std::string& fbID, const std::string& url,
                                                  engine::Image* targetImage) {
    if (fbID.empty() || !targetImage) return;
    // emplace leaves an existing key alone, so the old entry goes first and the fresh Ref takes
    // its place.
    dicLoadProfileImages.erase(targetImage);
    dicLoadProfileImages.emplace(targetImage, engine::Ref<engine::Image>(targetImage));
    engine::Ref<engine::Image> target(targetImage);
    StartCoroutine([this, fbID, url, target] { return LoadProfileImage(fbID, url, target); });
}

// Stops no coroutine: the load finds its entry gone and leaves the image untouched.
void FacebookManager::CancelReserveDownloadProfileImage(engine::Image* targetImage) {
    dicLoadProfileImages.erase(targetImage);
}

namespace {
std::shared_ptr<const engine::Sprite> SpriteOf(const std::vector<uint8_t>& bytes) {
    auto texture = std::make_shared<engine::Texture2D>();
    if (!texture->LoadImage(bytes)) return nullptr;
    return engine::Sprites::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        engine::Vector2(0, 0));
}
}  // namespace

engine::Routine FacebookManager::LoadProfileImage(std::string fbID, std::string url,
                                                  engine::Ref<engine::Image> target) {
    // The pointer serves only as a map key and is not dereferenced; the image itself is reached
    // through the Ref, since it may be destroyed during the waits.
    const engine::Image* key = target.Get();
    co_await engine::WaitUntil{[this] { return CanIDownloadImage(); }};
    if (!dicLoadProfileImages.count(key)) co_return;
    // Set right after the wait with no suspension between, and cleared on the last line; an early
    // co_return added in between would block the loads still waiting.
    isLoadingProfileImage = true;
    const std::string path = ProfileImagePath(fbID);
    std::shared_ptr<const engine::Sprite> sprite;
    if (engine::Files::FileExists(path)) {
        if (auto bytes = engine::Files::ReadBytes(path)) sprite = SpriteOf(*bytes);
    } else if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
        ++downloads_;
        auto request = engine::WebRequest::Get(url);
        // The token only ever travels in a header, and only over a secure connection.
        if (!fbAccessToken.empty() && url.rfind("https://", 0) == 0)
            request->SetRequestHeader("Authorization", "Bearer " + fbAccessToken);
        request->Send();
        co_await request;
        if (request->error().empty()) {
            sprite = SpriteOf(request->data());
            if (sprite) {
                engine::Files::MakeFolder(engine::Paths::PersistentDataPath() + "/" + CacheFolderName);
                engine::Files::WriteBytes(path, request->data());
            }
        }
    }
    // Looked up again because the download suspends: after a cancel the picture stays cached but
    // is not shown.
    if (sprite && dicLoadProfileImages.count(key))
        if (engine::Image* image = target.Get()) image->sprite = sprite;
    dicLoadProfileImages.erase(key);
    isLoadingProfileImage = false;
}

void FacebookManager::waitSendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title,
                                                     const std::string& message,
                                                     const std::map<std::string, std::string>& dict) {
    StartCoroutine([this, pushId, title, message, dict] { return SendPushLater(pushId, title, message, dict); });
}

// The strings and the map are taken by value because the coroutine outlives the caller's arguments
// during the wait.
engine::Routine FacebookManager::SendPushLater(std::string pushId, std::string title, std::string message,
                                               std::map<std::string, std::string> dict) {
    co_await engine::WaitSeconds{1.0f};
    AppEventManager::Instance()->SendAppEventPushRemoteNoti(pushId, title, message, dict);
}
