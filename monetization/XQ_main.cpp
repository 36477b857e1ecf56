#include "monetization/XQ_main.h"

#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"

std::string XQ_main::BannerURL() { return engine::Settings::GetString("crossPromotion.host") + ListPath; }

std::map<std::string, std::string> XQ_main::callAppInfo(const std::string& projectCode, const std::string& display,
                                                        const std::string& platform) {
    return {{"from", projectCode}, {"display", display}, {"platform", platform}, {"data", "json"}};
}

bool XQ_main::jsonParsingForCrossPromotion(const std::string& reply) {
    engine::Json doc = engine::ParseJsonQuiet(reply);
    if (doc.is_discarded() || !doc.is_array()) {
        engine::Log::Error("XQ_main: the cross-promotion list is no array");
        return false;
    }
    if (doc.empty()) {
        isCrossPromotionSuceess = false;
        return false;
    }
    const engine::Json& first = doc.front();
    if (!first.is_object()) {
        engine::Log::Error("XQ_main: the cross-promotion entry is no object");
        return false;
    }
    auto text = [&first](const char* key, std::string& into) {
        auto it = first.find(key);
        if (it != first.end() && it->is_string()) into = it->get<std::string>();
    };
    text("destination_app", TargetProjectCode);
    text("store_url", TargetAppUrl);
    text("icon_url", TargetSmallIconUrl);
    text("image_url", TargetLargeBannerUrl);
    return true;
}
