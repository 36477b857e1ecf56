/*
 * Asks a configured host for a list of promotions, reads the first entry into the class statics
 * and fetches its two pictures. callAppInfo sends the request; its reply callback runs
 * jsonParsingForCrossPromotion and then both Save functions, whose picture callbacks meet in
 * PictureArrived. That sets the loaded mark and raises Loaded. The Save functions must follow the
 * parse, because they read the addresses and the generation number it has just set.
 */
#include "monetization/XQ_main.h"

#include "core/AsyncImageDownload.h"
#include "core/HttpHelper.h"
#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"

namespace {

// The static local registers the hook on the first call and not again. Loaded() calls this before
// handing out the event, so a listener cannot be added without the hook that drops it at a reset.
void ForgetRunOnReset() {
    static const int hook = engine::Engine::AddResetHook([] { XQ_main::Loaded().RemoveAll(); });
    (void)hook;
}

}  // namespace

engine::Event<>& XQ_main::Loaded() {
    static engine::Event<> loaded;
    ForgetRunOnReset();
    return loaded;
}

std::string XQ_main::BannerURL() { return engine::Settings::GetString("crossPromotion.host") + ListPath; }

std::map<std::string, std::string> XQ_main::callAppInfo(const std::string& projectCode, const std::string& display,
                                                        const std::string& platform) {
    std::map<std::string, std::string> fields{
        {"from", projectCode}, {"display", display}, {"platform", platform}, {"data", "json"}};
    const std::string host = engine::Settings::GetString("crossPromotion.host");
    if (host.empty()) {
        engine::Log::Info("XQ_main: no cross-promotion host is set; the list is not asked for");
        return fields;
    }
    if (!RedPacketData::IsAllowedUrlPrefix(host)) {
        engine::Log::Error("XQ_main: the cross-promotion host is not https (or plain http to a test host); the list "
                           "is not asked for");
        return fields;
    }
    HttpFormData form;
    // The keys are listed by hand because a std::map would yield them sorted, with "data" first.
    for (const char* key : {"from", "display", "platform", "data"}) form.emplace_back(key, fields[key]);
    HttpHelper::Request(BannerURL(), MethodTypeInfo::GET, form, [](const HttpReply& reply) {
        const std::string* text = std::get_if<std::string>(&reply);
        if (!text || *text == "error") return;  // the helper logged the cause
        if (jsonParsingForCrossPromotion(*text)) {
            SaveSmallImagefile();
            SaveLargeImagefile();
        }
    }, ResponseTypeInfo::TEXT);
    return fields;
}

bool XQ_main::jsonParsingForCrossPromotion(const std::string& reply) {
    engine::Json doc = engine::ParseJsonQuiet(reply);
    if (doc.is_discarded() || !doc.is_array()) {
        engine::Log::Error("XQ_main: the cross-promotion list is no array");
        return false;
    }
    if (doc.empty()) {
        isCrossPromotionSuceess = false;
        // Pictures still on their way for the previous promotion now carry an old number, so they
        // cannot set the mark again.
        ++generation_;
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
    // A new promotion shows once its own pictures are in.
    isCrossPromotionSuceess = false;
    XQ_SmallIcon = XQ_LageBanner = nullptr;
    // Example: a reply makes this 1 and a second one makes it 2; the first one's icon, arriving
    // late with 1, is dropped.
    ++generation_;
    return true;
}

void XQ_main::SaveLargeImagefile() {
    const uint32_t generation = generation_;
    AsyncImageDownload::Instance()->GetAsyncSprite(TargetLargeBannerUrl, [generation](auto sprite) {
        if (generation != generation_) return;
        if (!sprite) {
            engine::Log::Warning("XQ_main: the promotion banner did not load; the promotion is not shown");
            return;
        }
        XQ_LageBanner = std::move(sprite);
        PictureArrived(generation);
    });
}

void XQ_main::SaveSmallImagefile() {
    const uint32_t generation = generation_;
    AsyncImageDownload::Instance()->GetAsyncSprite(TargetSmallIconUrl, [generation](auto sprite) {
        if (generation != generation_) return;
        if (!sprite) {
            engine::Log::Warning("XQ_main: the promotion icon did not load; the promotion is not shown");
            return;
        }
        XQ_SmallIcon = std::move(sprite);
        PictureArrived(generation);
    });
}

void XQ_main::PictureArrived(uint32_t generation) {
    // The pictures may arrive in either order: the first finds the other slot null and stops here,
    // the second passes. Once the mark is set, a repeated arrival raises nothing.
    if (generation != generation_ || !XQ_SmallIcon || !XQ_LageBanner || isCrossPromotionSuceess) return;
    isCrossPromotionSuceess = true;
    Loaded().Raise();
}
