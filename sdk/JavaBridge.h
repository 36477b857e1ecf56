#pragma once
// The bridge to the phone's Java runtime: static calls and fields of Java classes by name,
// Java objects made through it, and listener proxies whose methods the Java side calls by
// name. The desktop has no Java runtime, so the bridge in use is the null bridge (never
// ready; every call fails with JavaException, as on a platform without the runtime) unless a
// test or the desktop demo installs a FakeJavaBridge with scripted answers.
//
//     auto& java = sdk::JavaBridge::Current();
//     auto activity = java.GetStatic<sdk::JavaObjectPtr>(sdk::JavaBridge::PlayerClass, "currentActivity");
//     std::string id = java.CallStatic<std::string>("com.brindo.GetAID.AndroidID", "GetID", activity);
//
// Callbacks of the Java side (proxy methods, messages to a named object) reach the game
// through engine::MainThread::Post, so they run on the main thread in frame step 2.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace sdk {

class JavaObject;
class JavaProxy;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<JavaProxy>;

// A Java value: null, boolean, int, long, float, double, String, an object or a proxy.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               JavaObjectPtr, JavaProxyPtr>;
using JavaArgs = std::vector<JavaValue>;

// A failed bridge call: no runtime, no such class or method, a Java exception, or an answer
// of another type than asked for.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace java_detail {

template <class T>
JavaValue ToValue(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, JavaValue>)
        return v;
    else if constexpr (std::is_same_v<D, bool>)
        return JavaValue(v);
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, const char*> ||
                       std::is_same_v<D, char*>)
        return JavaValue(std::string(v));
    else if constexpr (std::is_convertible_v<D, JavaProxyPtr> && !std::is_same_v<D, std::nullptr_t>)
        return JavaValue(JavaProxyPtr(v));
    else if constexpr (std::is_convertible_v<D, JavaObjectPtr> && !std::is_same_v<D, std::nullptr_t>)
        return JavaValue(JavaObjectPtr(v));
    else if constexpr (std::is_same_v<D, std::nullptr_t>)
        return JavaValue();
    else if constexpr (std::is_same_v<D, float>)
        return JavaValue(v);
    else if constexpr (std::is_same_v<D, double>)
        return JavaValue(v);
    else if constexpr (std::is_integral_v<D> && sizeof(D) <= 4)
        return JavaValue(static_cast<int32_t>(v));
    else if constexpr (std::is_integral_v<D>)
        return JavaValue(static_cast<int64_t>(v));
    else
        static_assert(sizeof(D) == 0, "no Java form for this argument");
}

template <class... A>
JavaArgs Args(A&&... args) {
    return JavaArgs{ToValue(std::forward<A>(args))...};
}

// The answer as T: the same type, or a widening (int to long, float to double, null to an
// empty object handle); anything else throws JavaException naming `what`.
template <class T>
T FromValue(const JavaValue& v, const std::string& what) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return v;
    } else {
        if (auto* exact = std::get_if<T>(&v)) return *exact;
        if constexpr (std::is_same_v<T, int64_t>) {
            if (auto* i = std::get_if<int32_t>(&v)) return *i;
        } else if constexpr (std::is_same_v<T, double>) {
            if (auto* f = std::get_if<float>(&v)) return *f;
        } else if constexpr (std::is_same_v<T, JavaObjectPtr> || std::is_same_v<T, JavaProxyPtr>) {
            if (std::holds_alternative<std::monostate>(v)) return nullptr;
        }
        throw JavaException(what + ": the answer is of another type than asked for");
    }
}

}  // namespace java_detail

// A Java object: made by a bridge (New) or handed over by it.
class JavaObject {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObject() = default;
    const std::string& className() const { return className_; }

    virtual JavaValue CallValue(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaValue GetValue(const std::string& field) = 0;

    template <class T = void, class... A>
    T Call(const std::string& method, A&&... args) {
        JavaValue v = CallValue(method, java_detail::Args(std::forward<A>(args)...));
        return java_detail::FromValue<T>(v, className_ + "." + method);
    }
    template <class T>
    T Get(const std::string& field) {
        return java_detail::FromValue<T>(GetValue(field), className_ + "." + field);
    }

private:
    std::string className_;
};

// A listener implemented here for a Java interface: the Java side calls its methods by name.
// Give handlers with On, or override Invoke.
class JavaProxy {
public:
    using Handler = std::function<JavaValue(const JavaArgs&)>;

    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& interfaceName() const { return interfaceName_; }

    void On(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }
    // Runs the method's handler; a method without one is logged and answers null.
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

private:
    std::string interfaceName_;
    std::map<std::string, Handler> handlers_;
};

class JavaBridge {
public:
    // The app's host activity class; its static field "currentActivity" is the activity.
    static constexpr const char* PlayerClass = "com.vexmarrow.app.PlayerActivity";

    virtual ~JavaBridge() = default;
    virtual bool IsReady() const = 0;
    virtual JavaValue CallStaticValue(const std::string& className, const std::string& method,
                                      const JavaArgs& args) = 0;
    virtual JavaValue GetStaticValue(const std::string& className, const std::string& field) = 0;
    virtual JavaObjectPtr NewObject(const std::string& className, const JavaArgs& args) = 0;

    template <class T = void, class... A>
    T CallStatic(const std::string& className, const std::string& method, A&&... args) {
        JavaValue v = CallStaticValue(className, method, java_detail::Args(std::forward<A>(args)...));
        return java_detail::FromValue<T>(v, className + "." + method);
    }
    template <class T>
    T GetStatic(const std::string& className, const std::string& field) {
        return java_detail::FromValue<T>(GetStaticValue(className, field), className + "." + field);
    }
    template <class... A>
    JavaObjectPtr New(const std::string& className, A&&... args) {
        return NewObject(className, java_detail::Args(std::forward<A>(args)...));
    }

    // The bridge in use: the null bridge until one is installed (null puts it back). Don't
    // keep the reference across an Install.
    static JavaBridge& Current();
    static void Install(std::shared_ptr<JavaBridge> bridge);

    // Messages the Java side sends to a named object of the game ("AuthorizationBack" to the
    // notification manager, ...). The game installs the receiver; Deliver posts the call to
    // the main thread, where it reaches the receiver (a message without one is logged).
    using MessageReceiver =
        std::function<void(const std::string& object, const std::string& method, const std::string& text)>;
    static void SetMessageReceiver(MessageReceiver receiver);
    static void Deliver(const std::string& object, const std::string& method, const std::string& text);
};

// Not ready; every call throws JavaException.
class NullJavaBridge : public JavaBridge {
public:
    bool IsReady() const override { return false; }
    JavaValue CallStaticValue(const std::string& className, const std::string& method,
                              const JavaArgs&) override;
    JavaValue GetStaticValue(const std::string& className, const std::string& field) override;
    JavaObjectPtr NewObject(const std::string& className, const JavaArgs&) override;
};

// A scriptable bridge for tests and the desktop demo. Static methods, static fields and
// instance methods answer what they were given (a value or a function of the arguments);
// an unscripted method answers null (so a void call succeeds and a typed one fails), an
// unscripted static field fails, New succeeds for any class. Every call is recorded.
class FakeJavaBridge : public JavaBridge {
public:
    using StaticFn = std::function<JavaValue(const JavaArgs&)>;
    using MethodFn = std::function<JavaValue(JavaObject& self, const JavaArgs&)>;

    struct Call {
        enum class Kind { Static, Field, New, Method };
        Kind kind;
        std::string className;
        std::string name;  // method or field; empty for New
        JavaArgs args;
    };

    FakeJavaBridge();

    bool IsReady() const override;
    void SetReady(bool ready);

    void SetStatic(const std::string& className, const std::string& method, JavaValue answer);
    void SetStatic(const std::string& className, const std::string& method, StaticFn fn);
    void SetStaticField(const std::string& className, const std::string& field, JavaValue value);
    void SetMethod(const std::string& className, const std::string& method, MethodFn fn);
    // Calls of this static method (or method) throw JavaException with this text.
    void SetThrows(const std::string& className, const std::string& method, std::string message);

    JavaValue CallStaticValue(const std::string& className, const std::string& method,
                              const JavaArgs& args) override;
    JavaValue GetStaticValue(const std::string& className, const std::string& field) override;
    JavaObjectPtr NewObject(const std::string& className, const JavaArgs& args) override;

    const std::vector<Call>& Calls() const;
    std::vector<Call> CallsOf(const std::string& className, const std::string& name) const;
    void ClearCalls();

    // As the Java side would: calls a proxy's method; it runs on the main thread (posted).
    static void CallProxy(JavaProxyPtr proxy, std::string method, JavaArgs args);

    struct Script;  // the scripted answers and the record, shared with the objects made

private:
    std::shared_ptr<Script> script_;
};

}  // namespace sdk
