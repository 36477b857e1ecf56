/*
 * Declares the interface the game calls, the set of callbacks that answer it, and two
 * implementations. Calls go through Current() to the installed SDK; answers come back through the
 * protected Raise to the listener, which is static and so shared by whichever SDK is installed.
 */
#pragma once
// The second ad network's SDK: one rewarded-video, one interstitial and one banner unit.
// Requests are answered with events on the main thread (posted, never inside the call).
//
// The null SDK never loads anything. FakeSecondAdNetworkSdk answers every request with a
// load (or, when told, a failure), hands shows to a presenter and records every call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class SecondAdNetworkSdk {
public:
    // Each callback may be left empty, and Raise skips those. SetListener replaces the whole set,
    // so a field left empty in the new one drops the earlier handler.
    struct Listener {
        std::function<void(const std::string& unit)> rewardLoaded;
        std::function<void(const std::string& error)> rewardLoadFailed;
        // The fake does not raise this event, nor interstitialShowFailed, interstitialPlayed or
        // bannerFailed; handlers for these four need another way to be exercised.
        std::function<void(const std::string& error)> rewardShowFailed;
        std::function<void(const std::string& unit)> rewardClicked;
        // converted: the video paid out.
        std::function<void(bool converted)> rewardClosed;
        std::function<void(const std::string& unit)> interstitialLoaded;
        std::function<void(const std::string& error)> interstitialLoadFailed;
        std::function<void(const std::string& error)> interstitialShowFailed;
        std::function<void(const std::string& unit)> interstitialPlayed;
        std::function<void(const std::string& unit)> interstitialDismissed;
        std::function<void(const std::string& unit)> bannerLoaded;
        std::function<void(const std::string& error)> bannerFailed;
    };

    virtual ~SecondAdNetworkSdk() = default;
    virtual void Init(const std::string& appId, const std::string& apiKey) = 0;
    virtual void RegisterUnits(const std::string& banner, const std::string& reward,
                               const std::string& interstitial) = 0;
    virtual void RequestRewardVideo(const std::string& unit) = 0;
    virtual void RequestInterstitial(const std::string& unit) = 0;
    virtual void CleanVideoCache(const std::string& unit) = 0;
    virtual void ShowRewardVideo(const std::string& unit, const std::string& rewardId, const std::string& userId) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void CreateBanner(const std::string& unit, int width, int height) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    // The reference does not keep the SDK alive, so fetch it anew after an Install instead of
    // storing it.
    static SecondAdNetworkSdk& Current();
    // Null puts the null SDK back, so Current() has an object to return. The listener stays as it
    // was.
    static void Install(std::shared_ptr<SecondAdNetworkSdk> sdk);
    static void SetListener(Listener listener);

protected:
    // The body is in the .cpp file, so the instances made there serve the classes implemented
    // there. A subclass in another source file needs the definition visible or an explicit
    // instantiation to link.
    template <class... A>
    static void Raise(std::function<void(A...)> Listener::*event, std::decay_t<A>... args);
    static Listener CurrentListener();
};

// Requests here raise neither a loaded nor a failed event, so a caller must not wait for an answer
// without a limit of its own.
class NullSecondAdNetworkSdk : public SecondAdNetworkSdk {
public:
    void Init(const std::string&, const std::string&) override {}
    void RegisterUnits(const std::string&, const std::string&, const std::string&) override {}
    void RequestRewardVideo(const std::string&) override {}
    void RequestInterstitial(const std::string&) override {}
    void CleanVideoCache(const std::string&) override {}
    void ShowRewardVideo(const std::string&, const std::string&, const std::string&) override {}
    void ShowInterstitial(const std::string&) override {}
    void CreateBanner(const std::string&, int, int) override {}
    void DestroyBanner(const std::string&) override {}
};

// Drives an ad's life in steps: a request posts its answer, a show calls the presenter, and the
// presenter or test then calls FinishRewarded or DismissInterstitial to post the closing event.
// None of these checks that an earlier step took place.
class FakeSecondAdNetworkSdk : public SecondAdNetworkSdk {
public:
    enum class Kind { Rewarded, Interstitial };

    void Init(const std::string& appId, const std::string& apiKey) override;
    void RegisterUnits(const std::string& banner, const std::string& reward, const std::string& interstitial) override;
    void RequestRewardVideo(const std::string& unit) override;
    void RequestInterstitial(const std::string& unit) override;
    void CleanVideoCache(const std::string& unit) override { Record("CleanVideoCache " + unit); }
    void ShowRewardVideo(const std::string& unit, const std::string& rewardId, const std::string& userId) override;
    void ShowInterstitial(const std::string& unit) override;
    void CreateBanner(const std::string& unit, int width, int height) override;
    void DestroyBanner(const std::string& unit) override;

    // ---- script ----
    // Requests fail (the failed-to-load event) while this is set.
    bool failLoads = false;
    // Posts rewardClosed with the given flag: true for a video that paid out, false for one closed
    // without a reward.
    void FinishRewarded(bool converted);
    void DismissInterstitial();
    void ClickRewarded();

    // Called synchronously from the show methods with the kind of ad, but not with its unit. May
    // be empty.
    std::function<void(Kind)> presenter;

    // A reference to the live list, in call order; later calls append to it, so copy it to compare
    // states.
    const std::vector<std::string>& Calls() const { return calls_; }
    int CountOf(const std::string& call) const;
    bool BannerUp() const { return bannerUp_; }

private:
    void Record(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string> calls_;
    // Filled by RegisterUnits. Click and dismiss events take their unit from here, because the
    // script calls carry none.
    std::string rewardUnit_, interstitialUnit_, bannerUnit_;
    bool bannerUp_ = false;
};

}  // namespace sdk
