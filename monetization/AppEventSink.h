#pragma once
// Where the analytics events go. The build installs one sink; the default discards every
// event, so no analytics leaves the app unless a build connects one. Tests install the
// capturing sink. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using AppEventValue = std::variant<int, float, std::string>;

// The parameters of one event in the order they were written; a key written twice keeps its
// first place and its last value.
class AppEventParams {
public:
    void Set(const std::string& key, AppEventValue value);
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    const AppEventValue* Find(const std::string& key) const;
    std::vector<std::string> Keys() const;
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, AppEventValue>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, AppEventValue>> entries_;
};

struct AppEvent {
    std::string name;  // empty for the two parameter maps that carry no event name
    std::optional<float> valueToSum;
    bool hasParameters = true;
    AppEventParams parameters;
};

class AppEventSink {
public:
    virtual ~AppEventSink() = default;
    virtual void Send(const AppEvent& event) = 0;

    static AppEventSink& Current();
    // Null puts the discarding sink back.
    static void Install(std::shared_ptr<AppEventSink> sink);
};

class NullAppEventSink : public AppEventSink {
public:
    void Send(const AppEvent&) override {}
};

class CapturingAppEventSink : public AppEventSink {
public:
    void Send(const AppEvent& event) override { events.push_back(event); }
    // The last event of that name, or null.
    const AppEvent* Last(const std::string& name) const;
    std::vector<AppEvent> events;
};
