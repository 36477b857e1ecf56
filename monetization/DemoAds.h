#pragma once
// The desktop's ads: the fake ad SDKs driven by the demo settings, and what they show drawn
// like any other screen. A rewarded video is a full-screen panel with a countdown; its close
// button pays once the countdown has ended. Interstitials use the same panel without a
// reward; the banner is a strip at the bottom; native views get a demo native ad. Every one
// of them says it is a demo ad.
//
// Settings ("ads.demo.*"): enabled (off: the null SDKs stay), readyAfterSeconds (an ad is
// ready that long after a load), videoSeconds (the video's length), failRate (chance that a
// load fails, 0 to 1).
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DemoAdPanel : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/Ads/DemoVideoPanel";

    engine::Ref<engine::Text> labTitle;
    engine::Ref<engine::Text> labCountdown;
    engine::Ref<engine::Text> labHint;
    engine::Ref<engine::Text> labClose;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::GameObject> buttonClose;

    // Plays a video of the given length (rewarded) or an interstitial (no reward); onEnd
    // gets whether the reward was earned, once, when the close button is pressed.
    void Play(bool rewarded, float seconds, std::function<void(bool earned)> onEnd);
    void CloseClick();
    bool Finished() const { return remaining_ <= 0; }
    float Remaining() const { return remaining_; }

    // A panel on a root of its own, kept across scenes; it destroys itself when closed.
    static DemoAdPanel* Open(bool rewarded, float seconds, std::function<void(bool earned)> onEnd);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTitle", &DemoAdPanel::labTitle);
        f.Field("labCountdown", &DemoAdPanel::labCountdown);
        f.Field("labHint", &DemoAdPanel::labHint);
        f.Field("labClose", &DemoAdPanel::labClose);
        f.Field("progressFill", &DemoAdPanel::progressFill);
        f.Field("buttonClose", &DemoAdPanel::buttonClose);
        f.Method("CloseClick", &DemoAdPanel::CloseClick);
    }

protected:
    void Update() override;

private:
    void Refresh();

    bool rewarded_ = true;
    float length_ = 0;
    float remaining_ = 0;
    bool closed_ = false;
    std::function<void(bool)> onEnd_;
};

// The bottom banner strip of the demo.
class DemoBannerStrip : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/Ads/DemoBannerStrip";
    // Puts the strip up or takes it down.
    static void Show(bool shown);
    static bool IsShown();
    // How far the shown strip reaches up from the screen's bottom, in units of the 640-wide
    // layout reference (what the lobby's canvas uses); 0 while it is hidden.
    static float CoveredHeight();

    template <class F>
    static void DescribeFields(F&) {}
};

namespace DemoAds {
// Installs the fake SDKs when the demo is enabled; false (and the null SDKs stay) otherwise.
bool Install();
}  // namespace DemoAds
