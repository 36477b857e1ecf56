#pragma once
// A native ad drawn inside a popup or a red-packet view: while enabled it asks every 0.1 s
// for a loaded ad of the server's native order, draws the first one it gets (taking it from
// the loader, so one ad is drawn by one view) and hands it back when disabled.
//
// NativeAdsBoxCollider holds back the close button beside the ad in half of the showings:
// it becomes usable 0.5 s after the player has tapped the ad.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class NativeAds : public engine::Behaviour {
public:
    static inline bool isNativeAdsEnabled = false;

    engine::Ref<engine::GameObject> rootTrans;
    engine::Ref<engine::Image> img_mainAds;
    engine::Ref<engine::Image> img_icon;
    engine::Ref<engine::Text> t_title;
    engine::Ref<engine::Text> t_des;
    engine::Ref<engine::Text> t_install;
    // The star bar: filled to rating / 5.
    engine::Ref<engine::Image> rateImage;
    engine::Ref<engine::Text> t_price;
    std::string page = "PopUI";
    bool isShowed = false;
    std::string _adsPlace;

    void ShowNative();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("rootTrans", &NativeAds::rootTrans);
        f.Field("img_mainAds", &NativeAds::img_mainAds);
        f.Field("img_icon", &NativeAds::img_icon);
        f.Field("t_title", &NativeAds::t_title);
        f.Field("t_des", &NativeAds::t_des);
        f.Field("t_install", &NativeAds::t_install);
        f.Field("rateImage", &NativeAds::rateImage);
        f.Field("t_price", &NativeAds::t_price);
        f.Field("page", &NativeAds::page);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class NativeAdsBoxCollider : public engine::Behaviour {
public:
    static constexpr float HoldBackSeconds = 0.5f;

    engine::Ref<engine::Selectable> CloseButton;
    bool isAdClick = false;
    float delaytime = 0;

    // The player tapped the ad.
    void OnAdClick();
    bool IsCloseUsable() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("CloseButton", &NativeAdsBoxCollider::CloseButton);
        f.Method("OnAdClick", &NativeAdsBoxCollider::OnAdClick);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void SetCloseUsable(bool usable);
};
