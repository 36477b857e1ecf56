#pragma once
// Loads the native ads of the "Admob" source for the native views (a scene component kept
// across scenes): one ad at a time, the next once the drawn one's view goes away, again 10 s
// after a failure. While the server's native order list lacks the source nothing is loaded;
// a later list that names it starts the loading again.
//
// Settings: "ads.native.unitId", the ad unit until the server stores "AdmobNativeID".
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "monetization/GameAdsChannel.h"
#include "sdk/NativeAdSdk.h"

class GoogleNativeManager : public engine::Behaviour {
public:
    static inline engine::Ref<GoogleNativeManager> instance;
    static constexpr const char* SourceKey = GameAdsChannel::Admob;

    bool unifiedNativeAdLoaded = false;
    std::shared_ptr<const sdk::NativeAd> nativeAd;
    bool isLoading = false;
    std::string NativePlacementID;

    void ResetPlacementID();
    void LoadNewNative(bool first);
    void RequestNativeAd();
    bool IsNativeReady() const { return unifiedNativeAdLoaded; }
    void SetNativeHasUsed() { unifiedNativeAdLoaded = false; }
    std::shared_ptr<const sdk::NativeAd> GetNativeAdData() const { return nativeAd; }
    void HideNativeAd();
    // The server's native order list changed.
    void OnNativeListChanged();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A request found the source missing from the list.
    bool waitingForList_ = false;
};
