/*
 * Routes calls by class and member name to the installed bridge, and queues messages and proxy
 * callbacks for the main thread. The fake bridge answers from a Script that it shares with the
 * objects it makes: a method call is recorded first, then may throw a scripted exception, then
 * runs the scripted function. Field reads are recorded too, but skip the throw step. Script has
 * its own mutex, separate from the one that guards the installed bridge and the message receiver.
 */
#include "sdk/JavaBridge.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<JavaBridge> current = std::make_shared<NullJavaBridge>();
    JavaBridge::MessageReceiver receiver;
};

BridgeState& Bridge() {
    static BridgeState state;
    return state;
}

// Joins both parts into one map key: "Foo" and "bar" give "Foo#bar". New has an empty name, so its
// key is "Foo#".
std::string Key(const std::string& className, const std::string& name) {
    return className + "#" + name;
}

}  // namespace

JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        engine::Log::Error("JavaProxy " + interfaceName_ + ": no handler for \"" + method + "\"");
        return {};
    }
    return it->second(args);
}

JavaBridge& JavaBridge::Current() {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    s.current = bridge ? std::move(bridge) : std::make_shared<NullJavaBridge>();
}

void JavaBridge::SetMessageReceiver(MessageReceiver receiver) {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    s.receiver = std::move(receiver);
}

void JavaBridge::Deliver(const std::string& object, const std::string& method, const std::string& text) {
    engine::MainThread::Post([object, method, text] {
        // Read when the task runs, not when it was posted, so a receiver set in between still gets
        // the message. Working on a copy lets the receiver call SetMessageReceiver without
        // blocking on the mutex.
        MessageReceiver receiver;
        {
            auto& s = Bridge();
            std::lock_guard lock(s.mutex);
            receiver = s.receiver;
        }
        if (!receiver) {
            engine::Log::Error("JavaBridge: no receiver for the message " + object + "." + method);
            return;
        }
        receiver(object, method, text);
    });
}

JavaValue NullJavaBridge::CallStaticValue(const std::string& className, const std::string& method,
                                          const JavaArgs&) {
    // Throws rather than answering null, because a null answer would pass for a successful void
    // call.
    throw JavaException("no Java runtime: " + className + "." + method);
}

JavaValue NullJavaBridge::GetStaticValue(const std::string& className, const std::string& field) {
    throw JavaException("no Java runtime: " + className + "." + field);
}

JavaObjectPtr NullJavaBridge::NewObject(const std::string& className, const JavaArgs&) {
    throw JavaException("no Java runtime: new " + className);
}

// The maps are keyed by Key. One entry in fields serves static and instance reads alike, and one
// in throws covers a static method and an instance method of the same class and name.
struct FakeJavaBridge::Script {
    std::mutex mutex;
    bool ready = true;
    std::map<std::string, StaticFn> statics;
    std::map<std::string, JavaValue> fields;
    std::map<std::string, MethodFn> methods;
    std::map<std::string, std::string> throws;
    std::vector<Call> calls;

    // Takes the mutex itself, so callers must not hold it. The arguments are stored by value, but
    // objects and proxies among them are shared pointers and stay alive until the record is
    // cleared.
    void Record(Call::Kind kind, const std::string& className, const std::string& name,
                const JavaArgs& args) {
        std::lock_guard lock(mutex);
        calls.push_back(Call{kind, className, name, args});
    }
    void ThrowIfScripted(const std::string& className, const std::string& name) {
        std::string message;
        {
            std::lock_guard lock(mutex);
            auto it = throws.find(Key(className, name));
            if (it == throws.end()) return;
            // Copied so that the exception is thrown after the lock is released.
            message = it->second;
        }
        throw JavaException(message);
    }
};

namespace {

// Holds its bridge's script weakly: the script records (and may hold) the objects it made.
class FakeObject : public JavaObject {
public:
    FakeObject(std::string className, const std::shared_ptr<FakeJavaBridge::Script>& script)
        : JavaObject(std::move(className)), script_(script) {}

    JavaValue CallValue(const std::string& method, const JavaArgs& args) override;
    JavaValue GetValue(const std::string& field) override;

private:
    // Returns an owning pointer, so the script outlives the call in progress even if the bridge is
    // destroyed during it. Once the bridge and its script are gone, using the object throws.
    std::shared_ptr<FakeJavaBridge::Script> Script() const {
        auto script = script_.lock();
        if (!script) throw JavaException("the bridge of this " + className() + " is gone");
        return script;
    }
    std::weak_ptr<FakeJavaBridge::Script> script_;
};

}  // namespace

JavaValue FakeObject::CallValue(const std::string& method, const JavaArgs& args) {
    auto script = Script();
    script->Record(FakeJavaBridge::Call::Kind::Method, className(), method, args);
    script->ThrowIfScripted(className(), method);
    FakeJavaBridge::MethodFn fn;
    {
        std::lock_guard lock(script->mutex);
        auto it = script->methods.find(Key(className(), method));
        if (it != script->methods.end()) fn = it->second;
    }
    // Runs on a copy and without the lock: a scripted function may call the bridge or this object
    // again, and Record would then lock the same mutex. Without a function the answer is null,
    // which suits a void call, turns into an empty handle where an object is asked for, and makes
    // a call for an int or a string throw.
    return fn ? fn(*this, args) : JavaValue{};
}

JavaValue FakeObject::GetValue(const std::string& field) {
    auto script = Script();
    // Recorded before the lookup, so a read that fails still shows up in the calls. An unscripted
    // field throws, unlike an unscripted method, which answers null.
    script->Record(FakeJavaBridge::Call::Kind::Field, className(), field, {});
    std::lock_guard lock(script->mutex);
    auto it = script->fields.find(Key(className(), field));
    if (it == script->fields.end()) throw JavaException("no field " + className() + "." + field);
    return it->second;
}

FakeJavaBridge::FakeJavaBridge() : script_(std::make_shared<Script>()) {}

bool FakeJavaBridge::IsReady() const {
    std::lock_guard lock(script_->mutex);
    return script_->ready;
}

// Changes only what IsReady reports; calls are still recorded and answered while it is false.
void FakeJavaBridge::SetReady(bool ready) {
    std::lock_guard lock(script_->mutex);
    script_->ready = ready;
}

void FakeJavaBridge::SetStatic(const std::string& className, const std::string& method, JavaValue answer) {
    // Wraps the value in a function, so the call path knows only one kind of answer. Each call
    // returns a copy; if the value is an object handle, every copy points to the same object.
    SetStatic(className, method, StaticFn([answer](const JavaArgs&) { return answer; }));
}

void FakeJavaBridge::SetStatic(const std::string& className, const std::string& method, StaticFn fn) {
    std::lock_guard lock(script_->mutex);
    script_->statics[Key(className, method)] = std::move(fn);
}

void FakeJavaBridge::SetStaticField(const std::string& className, const std::string& field, JavaValue value) {
    std::lock_guard lock(script_->mutex);
    script_->fields[Key(className, field)] = std::move(value);
}

void FakeJavaBridge::SetMethod(const std::string& className, const std::string& method, MethodFn fn) {
    std::lock_guard lock(script_->mutex);
    script_->methods[Key(className, method)] = std::move(fn);
}

void FakeJavaBridge::SetThrows(const std::string& className, const std::string& method, std::string message) {
    std::lock_guard lock(script_->mutex);
    script_->throws[Key(className, method)] = std::move(message);
}

// Same order as FakeObject::CallValue: record, scripted throw, then the function outside the lock.
// A call that throws is therefore in the record as well.
JavaValue FakeJavaBridge::CallStaticValue(const std::string& className, const std::string& method,
                                          const JavaArgs& args) {
    script_->Record(Call::Kind::Static, className, method, args);
    script_->ThrowIfScripted(className, method);
    StaticFn fn;
    {
        std::lock_guard lock(script_->mutex);
        auto it = script_->statics.find(Key(className, method));
        if (it != script_->statics.end()) fn = it->second;
    }
    return fn ? fn(args) : JavaValue{};
}

JavaValue FakeJavaBridge::GetStaticValue(const std::string& className, const std::string& field) {
    script_->Record(Call::Kind::Field, className, field, {});
    std::lock_guard lock(script_->mutex);
    auto it = script_->fields.find(Key(className, field));
    if (it == script_->fields.end()) throw JavaException("no static field " + className + "." + field);
    return it->second;
}

JavaObjectPtr FakeJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    script_->Record(Call::Kind::New, className, "", args);
    // SetThrows with an empty method name makes New fail for that class: for "Foo" both sides use
    // the key "Foo#".
    script_->ThrowIfScripted(className, "");
    // The object gets the script, not the bridge, and keeps only a weak reference to it; a strong
    // one would form a cycle when the object is stored in the recorded arguments.
    return std::make_shared<FakeObject>(className, script_);
}

const std::vector<FakeJavaBridge::Call>& FakeJavaBridge::Calls() const {
    return script_->calls;
}

// Returns copies in call order, so the result stays valid after ClearCalls or further calls. An
// empty name selects the New calls of the class.
std::vector<FakeJavaBridge::Call> FakeJavaBridge::CallsOf(const std::string& className,
                                                          const std::string& name) const {
    std::lock_guard lock(script_->mutex);
    std::vector<Call> out;
    for (const Call& c : script_->calls) {
        if (c.className == className && c.name == name) out.push_back(c);
    }
    return out;
}

void FakeJavaBridge::ClearCalls() {
    std::lock_guard lock(script_->mutex);
    script_->calls.clear();
}

void FakeJavaBridge::CallProxy(JavaProxyPtr proxy, std::string method, JavaArgs args) {
    if (!proxy) {
        engine::Log::Error("FakeJavaBridge: a callback to a null proxy was dropped");
        return;
    }
    // The task owns the proxy, the method name and the arguments, so the caller may let go of them
    // before it runs. The answer of Invoke is discarded, as the caller has already moved on.
    engine::MainThread::Post(
        [proxy, method = std::move(method), args = std::move(args)] { proxy->Invoke(method, args); });
}

}  // namespace sdk
