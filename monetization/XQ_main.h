#pragma once
// The cross-promotion client: another of the maker's games shown on a lobby icon and in a
// banner popup. The lobby asks for the list (callAppInfo); the first entry of the reply names
// the game, its store link and two pictures, which come through the image cache. The
// promotion counts as loaded once both pictures are in; the readers (lobby icon, promotion
// and quit popups) show it only then.
//
// The list host is the setting "crossPromotion.host" (scheme and authority): https, or plain
// http only for loopback or a host the settings mark as a test host. Without one nothing is
// sent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Resources.h"

class XQ_main {
public:
    static constexpr const char* ListPath = "/mobile_xpromo/list.php";

    static inline bool isCrossPromotionSuceess = false;
    static inline std::shared_ptr<const engine::Sprite> XQ_LageBanner;
    static inline std::shared_ptr<const engine::Sprite> XQ_SmallIcon;
    static inline std::string TargetAppUrl;
    static inline std::string TargetLargeBannerUrl;
    static inline std::string TargetProjectCode;
    static inline std::string TargetSmallIconUrl;

    // Raised when a promotion has loaded (both pictures in).
    static engine::Event<>& Loaded();

    // The list endpoint on the host the settings name.
    static std::string BannerURL();
    // Sends the list request with these fields (a GET; "data" asks for JSON) and returns
    // them. The reply is read by jsonParsingForCrossPromotion and its pictures fetched.
    static std::map<std::string, std::string> callAppInfo(const std::string& projectCode, const std::string& display,
                                                          const std::string& platform);
    // Reads a list reply (an array of objects, the first one used). An empty array clears
    // the loaded mark; a reply that is no array of objects changes nothing and is logged.
    // Returns whether a promotion was read.
    static bool jsonParsingForCrossPromotion(const std::string& reply);
    // Fetch the banner and the icon of the promotion read last.
    static void SaveLargeImagefile();
    static void SaveSmallImagefile();

private:
    // The promotion of the latest reply: pictures of an older one are dropped.
    static inline uint32_t generation_ = 0;
    static void PictureArrived(uint32_t generation);
};
