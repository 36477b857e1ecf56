/*
 * Keeps one native ad at hand by a cycle of delayed requests: LoadNewNative claims isLoading and
 * schedules RequestNativeAd, and the SDK listener releases it again on success or failure. A
 * failure schedules the next try itself, while after a success the next load waits until the ad
 * has been marked used and HideNativeAd is called.
 */
#include "monetization/GoogleNativeManager.h"

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

VEX_REGISTER_COMPONENT(GoogleNativeManager);

void GoogleNativeManager::Awake() {
    sdk::NativeAdSdk::Current().Initialize();
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    NativePlacementID = engine::Settings::GetString("ads.native.unitId");
    ResetPlacementID();
    // A reply may arrive when this component is already gone, so the callbacks hold a Ref and
    // check it first.
    engine::Ref<GoogleNativeManager> self(this);
    sdk::NativeAdSdk::Listener listener;
    listener.loaded = [self](std::shared_ptr<const sdk::NativeAd> ad) {
        GoogleNativeManager* m = self.Get();
        if (!m) return;
        m->unifiedNativeAdLoaded = true;
        m->isLoading = false;
        m->nativeAd = std::move(ad);
    };
    listener.failed = [self](const std::string& error) {
        GoogleNativeManager* m = self.Get();
        if (!m) return;
        engine::Log::Info("GoogleNativeManager: native ad failed to load " + error);
        // Released first, because LoadNewNative returns at once while isLoading is set.
        m->isLoading = false;
        m->LoadNewNative(false);
    };
    sdk::NativeAdSdk::SetListener(std::move(listener));
    LoadNewNative(true);
}

void GoogleNativeManager::OnDestroy() {
    // A replaced instance leaves the listener alone, since it then belongs to the newer one.
    if (instance.Get() != this) return;
    sdk::NativeAdSdk::SetListener({});
    instance = nullptr;
}

void GoogleNativeManager::ResetPlacementID() {
    const std::string stored = engine::PlayerPrefs::GetString("AdmobNativeID", "");
    if (!stored.empty()) NativePlacementID = stored;
}

void GoogleNativeManager::LoadNewNative(bool first) {
    if (isLoading) return;
    // Set before the delay, so calls made during the wait schedule no second request.
    isLoading = true;
    Invoke("RequestNativeAd", first ? 1.0f : 10.0f, [this] { RequestNativeAd(); });
}

void GoogleNativeManager::RequestNativeAd() {
    if (!RedPacketData::IsCheckNativePlace(SourceKey)) {
        // Not loading: a later list that names the source starts again.
        isLoading = false;
        waitingForList_ = true;
        return;
    }
    waitingForList_ = false;
    sdk::NativeAdSdk::Current().LoadAd(NativePlacementID);
}

void GoogleNativeManager::OnNativeListChanged() {
    if (waitingForList_ && RedPacketData::IsCheckNativePlace(SourceKey)) {
        waitingForList_ = false;
        LoadNewNative(true);
    }
}

void GoogleNativeManager::HideNativeAd() {
    if (!unifiedNativeAdLoaded) LoadNewNative(false);
}
