/*
 * Keeps one SDK in use and a table of named receivers behind a single mutex, and carries callback
 * texts to those receivers on the main thread. Deliver only queues; the receiver is looked up when
 * the queued task runs, so one that was replaced in between gets the text instead of the old one.
 * The fake holds one conversion text until its receiver object exists, trying again after Init,
 * SetConversionData and OnReceiverSet.
 */
#include "sdk/AttributionSdk.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct AttributionState {
    std::mutex mutex;
    std::shared_ptr<AttributionSdk> current = std::make_shared<NullAttributionSdk>();
    std::map<std::string, AttributionSdk::Receiver> receivers;
};

AttributionState& Attribution() {
    static AttributionState state;
    return state;
}

}  // namespace

AttributionSdk& AttributionSdk::Current() {
    auto& s = Attribution();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) {
    auto& s = Attribution();
    std::lock_guard lock(s.mutex);
    s.current = sdk ? std::move(sdk) : std::make_shared<NullAttributionSdk>();
}

void AttributionSdk::SetReceiver(const std::string& object, Receiver receiver) {
    std::shared_ptr<AttributionSdk> current;
    {
        auto& s = Attribution();
        std::lock_guard lock(s.mutex);
        if (!receiver) {
            s.receivers.erase(object);
            return;
        }
        s.receivers[object] = std::move(receiver);
        current = s.current;
    }
    // Called after the lock is released: the fake's OnReceiverSet reaches HasReceiver, which locks
    // the same non-recursive mutex. The shared_ptr copy keeps this SDK alive if another thread
    // installs a new one meanwhile.
    current->OnReceiverSet(object);
}

bool AttributionSdk::HasReceiver(const std::string& object) {
    auto& s = Attribution();
    std::lock_guard lock(s.mutex);
    return s.receivers.count(object) > 0;
}

void AttributionSdk::Deliver(const std::string& object, const std::string& method, const std::string& text) {
    engine::MainThread::Post([object, method, text] {
        // Copied out under the lock and run without it, so a receiver may itself call SetReceiver.
        Receiver receiver;
        {
            auto& s = Attribution();
            std::lock_guard lock(s.mutex);
            auto it = s.receivers.find(object);
            if (it != s.receivers.end()) receiver = it->second;
        }
        if (!receiver) {
            engine::Log::Error("AttributionSdk: no receiver object " + object + " for " + method);
            return;
        }
        receiver(method, text);
    });
}

FakeAttributionSdk::FakeAttributionSdk(std::string receiverObject) : receiverObject_(std::move(receiverObject)) {}

void FakeAttributionSdk::Init(const std::string& devKey, const std::string& receiverObject) {
    devKey_ = devKey;
    receiverObject_ = receiverObject;
    initialized_ = true;
    DeliverPending();
}

void FakeAttributionSdk::TrackRichEvent(const std::string& eventName, const Values& values) {
    events_.push_back(Event{eventName, values});
}

void FakeAttributionSdk::SetConversionData(std::string json) {
    pendingConversion_ = std::move(json);
    DeliverPending();
}

void FakeAttributionSdk::DeliverNow(const std::string& method, const std::string& text) {
    Deliver(receiverObject_, method, text);
}

void FakeAttributionSdk::OnReceiverSet(const std::string& object) {
    if (object == receiverObject_) DeliverPending();
}

void FakeAttributionSdk::DeliverPending() {
    if (!pendingConversion_ || !HasReceiver(receiverObject_)) return;
    // The text is taken out before it is posted, so a later try finds nothing and it goes out
    // once. If the receiver is removed before the task runs, the text is lost.
    std::string json = std::move(*pendingConversion_);
    pendingConversion_.reset();
    Deliver(receiverObject_, ConversionData, json);
}

}  // namespace sdk
