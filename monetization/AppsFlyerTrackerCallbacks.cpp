/*
 * Takes in the attribution SDK's conversion callbacks and answers where the player came from.
 * Awake registers a receiver that passes each callback to the component; the conversion data then
 * goes into the static fields and from there to PlayerPrefs. The getters prefer the static fields
 * once isCallBack is set and fall back to the stored values until then. The statics outlive the
 * component, so an engine reset hook puts them back to their starting values.
 */
#include "monetization/AppsFlyerTrackerCallbacks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/AttributionSdk.h"

VEX_REGISTER_COMPONENT(AppsFlyerTrackerCallbacks);

namespace {

// A new run (an engine reset) has had no conversion data yet.
void ForgetRunOnReset() {
    // The initializer of a function-local static runs once, so the hook is added a single time
    // however often this is called. The static methods call it first, so the hook is in place
    // before they read or change the run's state.
    static const int hook = engine::Engine::AddResetHook([] {
        AppsFlyerTrackerCallbacks::isCallBack = false;
        AppsFlyerTrackerCallbacks::media_source = AppsFlyerTrackerCallbacks::Organic;
        AppsFlyerTrackerCallbacks::campaign = AppsFlyerTrackerCallbacks::Organic;
    });
    (void)hook;
}

// A missing key and a value that is not a string both give an empty string, so the caller needs no
// check of its own.
std::string TextField(const engine::Json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool AppsFlyerTrackerCallbacks::HasChannelData() {
    ForgetRunOnReset();
    return isCallBack || engine::PlayerPrefs::HasKey(MediaSourceKey);
}

std::string AppsFlyerTrackerCallbacks::GetMediaSource() {
    ForgetRunOnReset();
    if (isCallBack) return media_source;
    return engine::PlayerPrefs::GetString(MediaSourceKey, Organic);
}

std::string AppsFlyerTrackerCallbacks::GetCampaign() {
    ForgetRunOnReset();
    if (isCallBack) return campaign;
    return engine::PlayerPrefs::GetString(CampaignKey, Organic);
}

void AppsFlyerTrackerCallbacks::ResetChannelData(const std::string& source) {
    ForgetRunOnReset();
    // Writing both places keeps the getter consistent: before conversion data arrives it reads the
    // stored value, afterwards the static one. The campaign is left as it was.
    engine::PlayerPrefs::SetString(MediaSourceKey, source);
    media_source = source;
}

void AppsFlyerTrackerCallbacks::Awake() {
    ForgetRunOnReset();
    engine::Object::DontDestroyOnLoad(gameObject());
    // The SDK keeps the lambda, so it holds a Ref and not a bare this; a callback that finds the
    // component gone is dropped.
    engine::Ref<AppsFlyerTrackerCallbacks> self(this);
    sdk::AttributionSdk::SetReceiver(ObjectName, [self](const std::string& method, const std::string& text) {
        AppsFlyerTrackerCallbacks* receiver = self.Get();
        if (!receiver) return;
        if (method == sdk::AttributionSdk::ConversionData)
            receiver->didReceiveConversionData(text);
        else if (method == sdk::AttributionSdk::ConversionDataError)
            receiver->didReceiveConversionDataWithError(text);
        else
            engine::Log::Info("AppsFlyerTrackerCallbacks:: callback " + method + " is not handled");
    });
}

void AppsFlyerTrackerCallbacks::Start() {
    engine::Log::Info("AppsFlyerTrackerCallbacks on Start");
}

void AppsFlyerTrackerCallbacks::OnDestroy() {
    // Clears the receiver registered in Awake under the same name.
    sdk::AttributionSdk::SetReceiver(ObjectName, nullptr);
}

void AppsFlyerTrackerCallbacks::didReceiveConversionData(const std::string& conversionData) {
    ForgetRunOnReset();
    // Set before the text is parsed, so even unreadable data ends the wait in HasChannelData. From
    // here on the getters return the static fields, which are still "Organic" if nothing has
    // changed them.
    isCallBack = true;
    engine::Log::Info("AppsFlyerTrackerCallbacks:: got conversion data = " + conversionData);
    engine::Json record = engine::ParseJsonQuiet(conversionData);
    if (record.is_discarded() || !record.is_object()) {
        engine::Log::Error("AppsFlyerTrackerCallbacks:: conversion data is no JSON object; nothing stored");
        return;
    }
    auto status = record.find("af_status");
    if (status == record.end() || !status->is_string()) {
        engine::Log::Error("AppsFlyerTrackerCallbacks:: conversion data without af_status; nothing stored");
        return;
    }
    // Any other status keeps the current source and campaign, and these are then stored below.
    if (status->get<std::string>() == "Non-organic") {
        std::string source = TextField(record, "media_source");
        engine::Log::Info("Non-organic " + source);
        media_source = source;
        campaign = TextField(record, "campaign");
    }
    engine::PlayerPrefs::SetString(MediaSourceKey, media_source);
    engine::PlayerPrefs::SetString(CampaignKey, campaign);
}

void AppsFlyerTrackerCallbacks::didReceiveConversionDataWithError(const std::string& error) {
    engine::Log::Info("AppsFlyerTrackerCallbacks:: got conversion data error = " + error);
}
