#pragma once
// The ad-mediation SDK: rewarded videos, interstitials and a bottom banner behind one app key.
// The game asks it whether an ad is ready and to show it; the SDK answers with events that
// reach the one listener on the main thread (posted, never inside the call that caused them).
//
// The null SDK (installed by default) never has an ad. FakeAdMediationSdk is scripted by
// tests and drives the desktop demo: ads become ready a set time after a load, and what it
// "shows" is handed to a presenter that draws it (or to the test that finishes it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdMediationSdk {
public:
    struct Listener {
        std::function<void()> bannerLoaded;
        std::function<void()> bannerLoadFailed;
        std::function<void(const std::string& error)> interstitialLoadFailed;
        std::function<void()> interstitialShown;
        std::function<void()> interstitialClosed;
        std::function<void()> interstitialClicked;
        std::function<void()> rewardedRewarded;
        std::function<void()> rewardedClosed;
        std::function<void()> rewardedClicked;
    };

    virtual ~AdMediationSdk() = default;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ShouldTrackNetworkState(bool on) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    // A banner of the standard size at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    static AdMediationSdk& Current();
    static void Install(std::shared_ptr<AdMediationSdk> sdk);
    // The one listener (kept across Install); an empty one removes it.
    static void SetListener(Listener listener);

protected:
    // Posts the event to the main thread, where the listener gets it if it still listens.
    static void Raise(std::function<void()> Listener::*event);
    static void RaiseText(std::function<void(const std::string&)> Listener::*event, std::string text);
};

class NullAdMediationSdk : public AdMediationSdk {
public:
    void Init(const std::string&) override {}
    void ShouldTrackNetworkState(bool) override {}
    void SetAdaptersDebug(bool) override {}
    void ValidateIntegration() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadBanner() override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo() override {}
    void OnApplicationPause(bool) override {}
};

// Records every call. Rewarded videos are available from readyAfter seconds (engine time)
// after Init or the end of the last one; an interstitial is ready that long after each load;
// a banner load succeeds at once. A load fails (the event, nothing ready) when the seeded
// draw falls below the fail rate. Shows go to the presenter, which ends them with
// FinishRewarded / CloseInterstitial.
class FakeAdMediationSdk : public AdMediationSdk {
public:
    enum class Kind { Rewarded, Interstitial };
    struct Config {
        double readyAfter = 0;  // seconds
        float failRate = 0;
        bool bannerLoads = true;
    };

    FakeAdMediationSdk() = default;
    explicit FakeAdMediationSdk(Config config) : config_(config) {}

    void Init(const std::string& appKey) override;
    void ShouldTrackNetworkState(bool on) override { Record(on ? "TrackNetworkState on" : "TrackNetworkState off"); }
    void SetAdaptersDebug(bool on) override { Record(on ? "AdaptersDebug on" : "AdaptersDebug off"); }
    void ValidateIntegration() override { Record("ValidateIntegration"); }
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

    // ---- script ----
    void SetRewardedAvailable(bool on);
    void SetInterstitialReady(bool on);
    // Ends the video on display: the reward event when paid, then the close event.
    void FinishRewarded(bool paid);
    void ClickRewarded() { Raise(&Listener::rewardedClicked); }
    void ClickInterstitial() { Raise(&Listener::interstitialClicked); }
    void CloseInterstitial();
    void FailInterstitialLoad(const std::string& error);

    // Told of every show; the desktop demo draws the ad from here.
    std::function<void(Kind)> presenter;
    // Told when the banner goes up or down.
    std::function<void(bool shown)> bannerPresenter;

    const std::vector<std::string>& Calls() const { return calls_; }
    int CountOf(const std::string& call) const;
    const std::string& AppKey() const { return appKey_; }
    bool BannerShown() const { return bannerShown_; }
    bool Showing() const { return showing_; }

private:
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    bool LoadFails();
    double Now() const;

    Config config_;
    std::vector<std::string> calls_;
    std::string appKey_;
    bool rewardedLoaded_ = false;
    double rewardedReadyAt_ = 0;
    bool interstitialLoaded_ = false;
    double interstitialReadyAt_ = 0;
    bool bannerShown_ = false;
    bool showing_ = false;
};

}  // namespace sdk
