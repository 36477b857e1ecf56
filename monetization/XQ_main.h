#pragma once
// The cross-promotion client: another of the maker's games shown on a lobby icon and in a
// banner popup. The request step and the picture download are empty, so the promotion is
// never marked loaded and its readers behave as if there were nothing to promote; the reply
// parser is complete for the day the request is sent.
#include <map>
#include <memory>
#include <string>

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

    // The list endpoint on the host the settings name ("crossPromotion.host").
    static std::string BannerURL();
    // The list request's fields; nothing is sent.
    static std::map<std::string, std::string> callAppInfo(const std::string& projectCode, const std::string& display,
                                                          const std::string& platform);
    // Reads a list reply (an array of objects, the first one used). An empty array clears
    // the loaded mark; a reply that is no array of objects changes nothing and is logged.
    // Returns whether a promotion was read.
    static bool jsonParsingForCrossPromotion(const std::string& reply);
    static void SaveLargeImagefile() {}
    static void SaveSmallImagefile() {}
};
