#pragma once
// The receiver of the attribution SDK's callbacks: a component on the object
// "AppsFlyerTrackerCallbacks", kept across scenes. It keeps the media source and campaign
// of this run's conversion data and stores them ("AF_media_source", "AF_media_campaign") for
// later runs; the reward-server login waits for them and sends the media source.
#include <string>

#include "engine/Behaviour.h"

class AppsFlyerTrackerCallbacks : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AppsFlyerTrackerCallbacks";
    static constexpr const char* MediaSourceKey = "AF_media_source";
    static constexpr const char* CampaignKey = "AF_media_campaign";
    static constexpr const char* Organic = "Organic";

    // Conversion data arrived in this run.
    static inline bool isCallBack = false;
    static inline std::string media_source = Organic;
    static inline std::string campaign = Organic;

    // Conversion data arrived in this run, or a stored media source exists.
    static bool HasChannelData();
    // This run's media source when its data arrived, else the stored one, else "Organic".
    static std::string GetMediaSource();
    // This run's campaign when its data arrived, else the stored one, else "Organic".
    static std::string GetCampaign();
    static bool IsNotOrganic() { return GetMediaSource() != Organic; }
    // Stores source as the media source of this run and of later ones.
    static void ResetChannelData(const std::string& source);

    // The SDK's callbacks.
    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
