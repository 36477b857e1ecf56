#pragma once
// The attribution SDK: it is given the app id and started with the developer key and the
// name of the receiver object, sends named events with text values, and answers with the
// install's conversion data (and a few other callbacks), each one text, delivered to the
// receiver object by method name through the main-thread queue.
//
//     sdk::AttributionSdk::Current().Init(devKey, "AppsFlyerTrackerCallbacks");
//     // later, on the main thread: receiver("didReceiveConversionData", json)
//
// The null SDK (installed by default) is never ready, records nothing and never calls back,
// as on a platform without it. FakeAttributionSdk is scripted by tests and the desktop demo.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class AttributionSdk {
public:
    // Callback method names of the receiver object.
    static constexpr const char* ConversionData = "didReceiveConversionData";
    static constexpr const char* ConversionDataError = "didReceiveConversionDataWithError";

    using Values = std::map<std::string, std::string>;

    virtual ~AttributionSdk() = default;
    virtual bool IsReady() const = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void Init(const std::string& devKey, const std::string& receiverObject) = 0;
    virtual void TrackRichEvent(const std::string& eventName, const Values& values) = 0;

    // The SDK in use: the null SDK until one is installed (null puts it back). Don't keep
    // the reference across an Install.
    static AttributionSdk& Current();
    static void Install(std::shared_ptr<AttributionSdk> sdk);

    // The receiver objects, by name. A receiver set again replaces the old one; an empty one
    // removes it.
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    static void SetReceiver(const std::string& object, Receiver receiver);
    static bool HasReceiver(const std::string& object);
    // Posts the callback to the main thread, where it reaches the receiver of that object
    // (a callback without receiver is logged and dropped).
    static void Deliver(const std::string& object, const std::string& method, const std::string& text);

protected:
    // Told when a receiver object appears, so an SDK can deliver what it holds.
    virtual void OnReceiverSet(const std::string& /*object*/) {}
};

class NullAttributionSdk : public AttributionSdk {
public:
    bool IsReady() const override { return false; }
    void SetAppId(const std::string&) override {}
    void Init(const std::string&, const std::string&) override {}
    void TrackRichEvent(const std::string&, const Values&) override {}
};

// Ready at once; records every call. Conversion data given with SetConversionData is
// delivered once, at once: to the receiver object of Init when it is set, else to the one
// named with SetReceiverObject as soon as that receiver exists.
class FakeAttributionSdk : public AttributionSdk {
public:
    struct Event {
        std::string name;
        Values values;
    };

    explicit FakeAttributionSdk(std::string receiverObject = "AppsFlyerTrackerCallbacks");

    bool IsReady() const override { return true; }
    void SetAppId(const std::string& appId) override { appId_ = appId; }
    void Init(const std::string& devKey, const std::string& receiverObject) override;
    void TrackRichEvent(const std::string& eventName, const Values& values) override;

    void SetConversionData(std::string json);
    // Delivers a callback now (through the main-thread queue).
    void DeliverNow(const std::string& method, const std::string& text);

    const std::string& AppId() const { return appId_; }
    const std::string& DevKey() const { return devKey_; }
    bool Initialized() const { return initialized_; }
    const std::vector<Event>& Events() const { return events_; }

protected:
    void OnReceiverSet(const std::string& object) override;

private:
    void DeliverPending();

    std::string receiverObject_;
    std::string appId_;
    std::string devKey_;
    bool initialized_ = false;
    std::optional<std::string> pendingConversion_;
    std::vector<Event> events_;
};

}  // namespace sdk
