#pragma once
// The two earn-coins walls: the offer wall (placements with content and a virtual currency
// that the game spends to convert into coins) and the survey wall (placements that pay by a
// reward callback). The null SDKs (installed by default) never connect, never have a
// placement ready and never call back, as on a platform without them; the fakes are scripted
// by tests and the desktop demo. Callbacks reach the game on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class OfferWallSdk {
public:
    struct Listener {
        std::function<void()> onConnectSuccess;
        std::function<void(const std::string& placement)> onRequestSuccess, onRequestFailure, onContentReady,
            onContentShow, onContentDismiss;
        std::function<void(const std::string& currency, int balance)> onGetCurrencyBalanceResponse,
            onSpendCurrencyResponse;
        std::function<void(const std::string& error)> onGetCurrencyBalanceFailure, onSpendCurrencyFailure;
    };

    virtual ~OfferWallSdk() = default;
    virtual void Connect() = 0;
    virtual bool IsConnected() const = 0;
    virtual void CreatePlacement(const std::string& name) = 0;
    virtual void RequestContent(const std::string& name) = 0;
    virtual bool IsContentAvailable(const std::string& name) const = 0;
    virtual bool IsContentReady(const std::string& name) const = 0;
    virtual void ShowContent(const std::string& name) = 0;
    virtual void GetCurrencyBalance() = 0;
    virtual void SpendCurrency(int amount) = 0;

    void SetListener(Listener l) { listener_ = std::move(l); }
    const Listener& listener() const { return listener_; }

    static OfferWallSdk& Current();
    static void Install(std::shared_ptr<OfferWallSdk> sdk);

private:
    Listener listener_;
};

class NullOfferWallSdk : public OfferWallSdk {
public:
    void Connect() override {}
    bool IsConnected() const override { return false; }
    void CreatePlacement(const std::string&) override {}
    void RequestContent(const std::string&) override {}
    bool IsContentAvailable(const std::string&) const override { return false; }
    bool IsContentReady(const std::string&) const override { return false; }
    void ShowContent(const std::string&) override {}
    void GetCurrencyBalance() override {}
    void SpendCurrency(int) override {}
};

// Records every call; answers nothing by itself. A test connects it (Connect then
// DeliverConnect), makes content ready and delivers balance and spend replies.
class FakeOfferWallSdk : public OfferWallSdk {
public:
    void Connect() override { calls.push_back("Connect"); }
    bool IsConnected() const override { return connected; }
    void CreatePlacement(const std::string& name) override { calls.push_back("CreatePlacement " + name); }
    void RequestContent(const std::string& name) override { calls.push_back("RequestContent " + name); }
    bool IsContentAvailable(const std::string&) const override { return contentReady; }
    bool IsContentReady(const std::string&) const override { return contentReady; }
    void ShowContent(const std::string& name) override { calls.push_back("ShowContent " + name); }
    void GetCurrencyBalance() override { calls.push_back("GetCurrencyBalance"); }
    void SpendCurrency(int amount) override { calls.push_back("SpendCurrency " + std::to_string(amount)); }

    // Each posts the callback to the main thread.
    void DeliverConnect();
    void DeliverBalance(const std::string& currency, int balance);
    void DeliverSpend(const std::string& currency, int newBalance);
    void DeliverSpendFailure(const std::string& error);
    void DeliverContent(const std::string& what, const std::string& placement);

    bool connected = false;
    bool contentReady = false;
    std::vector<std::string> calls;
};

class SurveyWallSdk {
public:
    struct Placement {
        std::string placementIdentifier;
        int placementCode = -1;  // -1: the SDK is not ready
        bool isSurveyWallAvailable = false;
        int maxPayoutInCurrency = 0;
        std::string errorMessage;
    };
    struct Reward {
        int rewardAmount = 0;
        std::string currencyName;
        std::string transactionIdentifier;
    };
    struct Receivers {
        std::function<void(const Reward&)> onReward;
        std::function<void()> onWallOpened, onWallDismissed;
        std::function<void(const Placement&)> onPlacementReady;
    };

    virtual ~SurveyWallSdk() = default;
    virtual void Configure(const std::string& apiToken) = 0;
    virtual void SetUniqueUserIdentifier(const std::string& id) = 0;
    virtual void SetDebugMode(bool on) = 0;
    virtual void InitPlacement(const std::string& placementIdentifier) = 0;
    virtual void ShowSurveyWall(const std::string& placementIdentifier) = 0;

    void SetReceivers(Receivers r) { receivers_ = std::move(r); }
    const Receivers& receivers() const { return receivers_; }

    static SurveyWallSdk& Current();
    static void Install(std::shared_ptr<SurveyWallSdk> sdk);

private:
    Receivers receivers_;
};

class NullSurveyWallSdk : public SurveyWallSdk {
public:
    void Configure(const std::string&) override {}
    void SetUniqueUserIdentifier(const std::string&) override {}
    void SetDebugMode(bool) override {}
    void InitPlacement(const std::string&) override {}
    void ShowSurveyWall(const std::string&) override {}
};

class FakeSurveyWallSdk : public SurveyWallSdk {
public:
    void Configure(const std::string& token) override { calls.push_back("Configure " + token); }
    void SetUniqueUserIdentifier(const std::string& id) override { calls.push_back("SetUniqueUserIdentifier " + id); }
    void SetDebugMode(bool on) override { calls.push_back(on ? "SetDebugMode on" : "SetDebugMode off"); }
    void InitPlacement(const std::string& id) override { calls.push_back("InitPlacement " + id); }
    void ShowSurveyWall(const std::string& id) override { calls.push_back("ShowSurveyWall " + id); }

    // Each posts the callback to the main thread.
    void DeliverPlacement(const Placement& p);
    void DeliverReward(const Reward& r);
    void DeliverDismissed();

    std::vector<std::string> calls;
};

}  // namespace sdk
