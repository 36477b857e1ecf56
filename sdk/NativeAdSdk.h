#pragma once
// The native-ad SDK: loads one unified native ad for an ad unit at a time; the game draws it
// itself from the ad's texts and pictures. Loaded and failed events reach the one listener on
// the main thread (posted).
//
// The null SDK never loads. FakeNativeAdSdk answers a load with the ad it was given (or a
// failure) and records every load.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct NativeAd {
    std::string headline;
    std::string body;
    std::string callToAction;
    std::string price;
    std::string store;
    std::string advertiser;
    double starRating = 0;
    // Sprite paths of the pictures ("" / empty when the ad has none).
    std::string iconTexture;
    std::vector<std::string> imageTextures;
};

class NativeAdSdk {
public:
    struct Listener {
        std::function<void(std::shared_ptr<const NativeAd>)> loaded;
        std::function<void(const std::string& error)> failed;
    };

    virtual ~NativeAdSdk() = default;
    virtual void Initialize() = 0;
    // A loader for one unified native ad of the unit, loaded with an empty request.
    virtual void LoadAd(const std::string& unitId) = 0;
    // Registers the drawn picture as the ad's icon view; false when the SDK refuses.
    virtual bool RegisterIconView(const std::string& objectName) = 0;

    static NativeAdSdk& Current();
    static void Install(std::shared_ptr<NativeAdSdk> sdk);
    static void SetListener(Listener listener);

protected:
    static void RaiseLoaded(std::shared_ptr<const NativeAd> ad);
    static void RaiseFailed(std::string error);
};

class NullNativeAdSdk : public NativeAdSdk {
public:
    void Initialize() override {}
    void LoadAd(const std::string&) override {}
    bool RegisterIconView(const std::string&) override { return false; }
};

class FakeNativeAdSdk : public NativeAdSdk {
public:
    // What the next loads answer; without an ad they fail.
    std::optional<NativeAd> ad;

    void Initialize() override { ++initializations_; }
    void LoadAd(const std::string& unitId) override;
    bool RegisterIconView(const std::string&) override { return true; }

    const std::vector<std::string>& Loads() const { return loads_; }
    int Initializations() const { return initializations_; }

private:
    std::vector<std::string> loads_;
    int initializations_ = 0;
};

}  // namespace sdk
