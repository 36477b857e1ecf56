#pragma once
// The social-network manager. No social SDK is called: the player is never logged in and no
// access token exists, so its login, permission and graph operations do nothing. What works
// is the profile-picture loader with a file cache, the picture address of the social graph
// (host: "social.graphHost") and the delayed forward of the remote-push analytics event.
//
// Cache files are named by a hash of the social id, never the id itself, so an id from
// outside cannot reach out of the cache folder. The token, when there is one, travels in the
// request's Authorization header, never in the address.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

struct FB_Friends_Pictrue_Data {
    bool is_silhouette = false;
    std::string url;
};
struct FB_Friends_Picture {
    FB_Friends_Pictrue_Data data;
};
struct FB_Friends_Data {
    std::string first_name;
    std::string id;
    FB_Friends_Picture picture;
};
struct FB_Friends {
    std::vector<FB_Friends_Data> data;
};
struct FB_Request {
    std::string request;
    std::vector<std::string> to;
};

class FacebookManager : public MonoSingleton<FacebookManager> {
public:
    static constexpr const char* CacheFolderName = "ProfilePictures";

    // The social-login access token; empty while nobody is logged in.
    static inline std::string fbAccessToken;
    static inline std::string FBName;
    static inline std::string FBFullName;
    static inline bool IsFacebookLoginUserControl = false;
    static inline bool IsSyncFacebookGameServer = false;

    bool IsLogin = false;
    bool Permission_Publish_Actions = false;
    bool Permission_User_Friends = false;
    bool IsInitTrying = false;
    bool isLoadingProfileImage = false;

    // ---- operations without effect: there is no social SDK ----
    void CallFBLogin(int /*fbLoginWhere*/) {}
    void CallFBLogout() {}
    void Login(int accessedBy) { CallFBLogin(accessedBy); }
    void Logout() { CallFBLogout(); }
    void Login_All_OK() {}
    void CheckPermissions_Init() {}
    void CheckPermissions_CallFBLogin() {}
    void GetPermission_PublishActions() {}
    void GetPermission_UserFriends(int /*accessedBy*/) {}
    void CallAPI_friends_ForGameInfo() {}
    void OnInitComplete() {}
    void CallFBInit();

    // The picture address: no query part carries the token.
    static std::string GetPictureURL(const std::string& facebookID, std::optional<int> width = std::nullopt,
                                     std::optional<int> height = std::nullopt,
                                     std::optional<std::string> type = std::nullopt, bool secure = true);
    // The cache file of a social id, inside the cache folder of the persistent folder.
    static std::string ProfileImagePath(const std::string& facebookID);

    void ReserveDownloadProfileImage(const std::string& fbID, const std::string& url, engine::Image* targetImage);
    void CancelReserveDownloadProfileImage(engine::Image* targetImage);
    bool CanIDownloadImage() const { return !isLoadingProfileImage; }
    bool IsReserved(const engine::Image* targetImage) const { return dicLoadProfileImages.count(targetImage) > 0; }

    // Sends the remote-push analytics event one second later.
    void waitSendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title, const std::string& message,
                                        const std::map<std::string, std::string>& dict);

    // Downloads taken so far (the cache spares the others).
    int downloadCount() const { return downloads_; }

protected:
    void Awake() override;

private:
    engine::Routine SendPushLater(std::string pushId, std::string title, std::string message,
                                  std::map<std::string, std::string> dict);
    engine::Routine LoadProfileImage(std::string fbID, std::string url, engine::Ref<engine::Image> target);
    std::map<const engine::Image*, engine::Ref<engine::Image>> dicLoadProfileImages;
    int downloads_ = 0;
};
