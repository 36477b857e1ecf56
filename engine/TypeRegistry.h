#pragma once
// Component types by name, and for every class the one table of what a template can set on
// it: its serialized fields and its callable methods. The table sits next to the fields:
//
//   class PopupMessage : public Popup {
//   public:
//       Ref<Text> textTitle;
//       float tweenTimeToOpen = 0.4f;
//       std::vector<Ref<GameObject>> tweeningButtons;
//       void OnEventClose();
//
//       template <class F>
//       static void DescribeFields(F& f) {
//           Popup::DescribeFields(f);  // the base class's entries first
//           f.Field("textTitle", &PopupMessage::textTitle);
//           f.Field("tweenTimeToOpen", &PopupMessage::tweenTimeToOpen);
//           f.Field("tweeningButtons", &PopupMessage::tweeningButtons);
//           f.Method("OnEventClose", &PopupMessage::OnEventClose);
//       }
//   };
//   VEX_REGISTER_COMPONENT(PopupMessage);   // in PopupMessage.cpp
//
// Field kinds: bool, integers, floats, enums (as ints), std::string, Vector2, Vector3, Color,
// AnimationCurve, sprites, audio clips and templates (std::shared_ptr<const Sprite> /
// <const AudioClip> / <const Template>, by resource path), Ref<GameObject>, Ref<Transform>,
// Ref<RectTransform>, Ref<AnyComponent> (by path inside the template), std::vector of any of
// these, plain records that have a DescribeFields of their own, and BoundEvent<Args...>
// (calls bound by name to a registered method). The JSON forms are in Template.h.
//
// Registered methods take no argument, the arguments of the event they are bound to, or one
// constant (bool, integer, float, enum, text) given in the binding.
//
// The same table copies a component when a live object is cloned (Instantiate), with
// references inside the copied tree moved to the copies.
//
// A type is registered by a static registration in its .cpp file; a .cpp that nothing else
// links in registers nothing, so a component used only by templates must be linked in.
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

struct Sprite;
struct AudioClip;
class Template;

namespace detail {

// Resolution of references while a template is built.
class BindContext {
public:
    virtual ~BindContext() = default;
    // The object at a path inside the template being built; null with *error set.
    virtual GameObject* FindObject(std::string_view path, std::string* error) = 0;
    // Runs `fn` once every object of the template exists; it returns false with *error set.
    virtual void Defer(std::function<bool(std::string* error)> fn) = 0;
};

// While a live tree is cloned: the copy of an object of the source tree, or the object
// itself when it lies outside that tree.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* source) const = 0;
};

// "Path:Type" -> path and type; a "::" inside the type name is kept.
void SplitComponentSpec(std::string_view target, std::string& path, std::string& type);

}  // namespace detail

struct FieldInfo {
    std::string name;
    std::function<bool(void* obj, const nlohmann::json& value, detail::BindContext& ctx,
                       std::string* error)>
        read;
    std::function<void(const void* src, void* dst, const detail::CloneMap& map)> copy;
    std::function<void(void* obj, const detail::CloneMap& map)> remap;
    // Fields whose value the JSON alone fixes (no reference into the instance, no template):
    // `decode` reads it once into a value of the field's type, which `assign` then sets on
    // each new instance. Null from `decode` when the value does not read or may differ on a
    // later read (a sprite or clip without a file is looked for again each time); both null
    // for other fields.
    std::function<std::shared_ptr<const void>(const nlohmann::json& value)> decode;
    std::function<void(void* obj, const void* value)> assign;
};

struct MethodInfo {
    std::string name;
    std::type_index params = typeid(std::tuple<>);  // std::tuple of the decayed parameters
    size_t arity = 0;
    std::function<void(Component& target, const void* args)> call;
    // One-parameter methods of a constant kind: the argument tuple made from a JSON value.
    std::function<std::shared_ptr<void>(const nlohmann::json& value, std::string* error)> makeArg;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<Component*(GameObject&)> create;  // components only
    std::function<void*(Component*)> cast;          // components only: the object or null

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

template <class T>
class Fields;

template <class T>
concept HasFieldTable = requires(Fields<T>& f) { T::DescribeFields(f); };

class TypeRegistry {
public:
    // Registers a component type under a name; refused (error line) for a name or type that
    // is taken. Returns whether it was registered.
    template <class T>
    static bool Register(std::string name);

    static const TypeInfo* Find(std::string_view name);
    // The registered type of a component's exact dynamic type, or null.
    static const TypeInfo* FindFor(const Component& component);
    // The field table of a plain record type, built on first use.
    template <class T>
    static const TypeInfo& Record();
    static std::vector<std::string> Names();
    // A name for error lines: the registered name of the type, else its C++ name.
    static std::string NameOf(std::type_index type);
    static std::string NameOf(const Component& component);

private:
    static bool Add(std::unique_ptr<TypeInfo> info);
};

// ---- event bindings ---------------------------------------------------------------------

namespace detail {
struct PersistentCall {
    enum class Mode { NoArgs, EventArgs, Constant };
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    Mode mode = Mode::NoArgs;
    std::shared_ptr<void> arg;  // the constant's argument tuple
};
void LogBoundCallError(const PersistentCall& call, const char* what);
}  // namespace detail

// An event with calls bound by a template ("persistent" calls to named methods) and
// listeners added by code. Invoke runs the bound calls in order, then the listeners. A call
// whose target is gone is skipped. Copies keep the bound calls, not the listeners.
template <class... Args>
class BoundEvent {
public:
    EventHandle AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(EventHandle handle) { return listeners_.Remove(handle); }
    void RemoveAllListeners() { listeners_.RemoveAll(); }

    void Invoke(Args... args) {
        for (size_t i = 0; i < calls_.size(); ++i) {
            detail::PersistentCall call = calls_[i];
            Component* target = call.target.Get();
            if (!target || !call.method) continue;
            try {
                switch (call.mode) {
                    case detail::PersistentCall::Mode::NoArgs:
                        call.method->call(*target, nullptr);
                        break;
                    case detail::PersistentCall::Mode::Constant:
                        call.method->call(*target, call.arg.get());
                        break;
                    case detail::PersistentCall::Mode::EventArgs: {
                        std::tuple<std::decay_t<Args>...> tuple(args...);
                        call.method->call(*target, &tuple);
                        break;
                    }
                }
            } catch (const std::exception& e) {
                detail::LogBoundCallError(call, e.what());
            } catch (...) {
                detail::LogBoundCallError(call, "unknown exception");
            }
        }
        listeners_.Raise(args...);
    }

    size_t persistentCount() const { return calls_.size(); }
    size_t listenerCount() const { return listeners_.count(); }
    std::vector<detail::PersistentCall>& persistentCalls() { return calls_; }
    const std::vector<detail::PersistentCall>& persistentCalls() const { return calls_; }
    // The parameter tuple type that a method needs to take this event's arguments.
    static std::type_index EventParams() { return typeid(std::tuple<std::decay_t<Args>...>); }

private:
    std::vector<detail::PersistentCall> calls_;
    Event<Args...> listeners_;
};

// ---- field codecs -------------------------------------------------------------------------

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsBoundEvent : std::false_type {};
template <class... A>
struct IsBoundEvent<BoundEvent<A...>> : std::true_type {};

bool ReadFloatArray(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount,
                    std::string* error);
bool ReadColor(const nlohmann::json& v, Color& out, std::string* error);
bool ReadCurve(const nlohmann::json& v, AnimationCurve& out, std::string* error);
bool ReadSprite(const nlohmann::json& v, std::shared_ptr<const Sprite>& out, std::string* error);
bool ReadClip(const nlohmann::json& v, std::shared_ptr<const AudioClip>& out, std::string* error);
bool ReadTemplate(const nlohmann::json& v, std::shared_ptr<const Template>& out,
                  std::string* error);
// Whether a read sprite or clip reads the same next time: none, or one whose file was found.
bool Settled(const std::shared_ptr<const Sprite>& sprite);
bool Settled(const std::shared_ptr<const AudioClip>& clip);
// Resolves a component reference: the first component on `go` that the registered type
// `typeName` names (any when empty) and that `accepts`; `wanted` names the field's type
// in the error when none does.
Component* PickComponent(GameObject* go, const std::string& typeName,
                         const std::function<bool(Component*)>& accepts, std::type_index wanted,
                         std::string* error);
bool BindCall(PersistentCall& out, const nlohmann::json& target, std::type_index eventParams,
              BindContext& ctx, std::string* error);
// Reads a record's JSON object through its table.
bool ReadRecord(const TypeInfo& info, void* obj, const nlohmann::json& v, BindContext& ctx,
                std::string* error);

template <class M>
struct FieldCodec {
    static bool Read(M& out, const nlohmann::json& v, BindContext& ctx, std::string* error) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!v.is_boolean()) return Fail(error, "expected true or false");
            out = v.get<bool>();
        } else if constexpr (std::is_enum_v<M>) {
            if (!v.is_number_integer()) return Fail(error, "expected an integer (enum value)");
            out = static_cast<M>(v.get<std::underlying_type_t<M>>());
        } else if constexpr (std::is_integral_v<M>) {
            if (!v.is_number_integer()) return Fail(error, "expected an integer");
            out = v.get<M>();
        } else if constexpr (std::is_floating_point_v<M>) {
            if (!v.is_number()) return Fail(error, "expected a number");
            out = v.get<M>();
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (!v.is_string()) return Fail(error, "expected a text");
            out = v.get<std::string>();
        } else if constexpr (std::is_same_v<M, Vector2>) {
            float f[2] = {0, 0};
            if (!ReadFloatArray(v, f, 2, 2, error)) return false;
            out = Vector2(f[0], f[1]);
        } else if constexpr (std::is_same_v<M, Vector3>) {
            float f[3] = {0, 0, 0};
            if (!ReadFloatArray(v, f, 2, 3, error)) return false;
            out = Vector3(f[0], f[1], f[2]);
        } else if constexpr (std::is_same_v<M, Color>) {
            return ReadColor(v, out, error);
        } else if constexpr (std::is_same_v<M, AnimationCurve>) {
            return ReadCurve(v, out, error);
        } else if constexpr (std::is_same_v<M, std::shared_ptr<const Sprite>>) {
            return ReadSprite(v, out, error);
        } else if constexpr (std::is_same_v<M, std::shared_ptr<const AudioClip>>) {
            return ReadClip(v, out, error);
        } else if constexpr (std::is_same_v<M, std::shared_ptr<const Template>>) {
            return ReadTemplate(v, out, error);
        } else if constexpr (IsRef<M>::value) {
            return ReadRef(out, v, ctx, error);
        } else if constexpr (IsVector<M>::value) {
            if (!v.is_array()) return Fail(error, "expected an array");
            out.clear();
            out.resize(v.size());  // sized once: deferred references point into it
            for (size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (!FieldCodec<typename M::value_type>::Read(out[i], v[i], ctx, &inner)) {
                    return Fail(error, "[" + std::to_string(i) + "]: " + inner);
                }
            }
        } else if constexpr (IsBoundEvent<M>::value) {
            if (!v.is_array()) return Fail(error, "expected an array of calls");
            auto& calls = out.persistentCalls();
            calls.clear();
            calls.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (!BindCall(calls[i], v[i], M::EventParams(), ctx, &inner)) {
                    return Fail(error, "[" + std::to_string(i) + "]: " + inner);
                }
            }
        } else if constexpr (HasFieldTable<M>) {
            return ReadRecord(TypeRegistry::Record<M>(), &out, v, ctx, error);
        } else {
            static_assert(sizeof(M) == 0, "this field type cannot be set from a template");
        }
        return true;
    }

    static void Copy(const M& src, M& dst, const CloneMap& map) {
        if constexpr (IsRef<M>::value) {
            dst = MapRef(src, map);
        } else if constexpr (IsVector<M>::value) {
            dst.clear();
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i) {
                FieldCodec<typename M::value_type>::Copy(src[i], dst[i], map);
            }
        } else if constexpr (IsBoundEvent<M>::value) {
            dst.persistentCalls() = src.persistentCalls();
            Remap(dst, map);
        } else if constexpr (HasFieldTable<M> && !std::is_arithmetic_v<M>) {
            for (const FieldInfo& f : TypeRegistry::Record<M>().fields) f.copy(&src, &dst, map);
        } else {
            dst = src;
        }
    }

    static void Remap(M& value, const CloneMap& map) {
        if constexpr (IsRef<M>::value) {
            value = MapRef(value, map);
        } else if constexpr (IsVector<M>::value) {
            for (auto& e : value) FieldCodec<typename M::value_type>::Remap(e, map);
        } else if constexpr (IsBoundEvent<M>::value) {
            for (auto& call : value.persistentCalls()) {
                call.target = Ref<Component>(
                    dynamic_cast<Component*>(map.Map(call.target.Get())));
            }
        } else if constexpr (HasFieldTable<M> && !std::is_arithmetic_v<M>) {
            for (const FieldInfo& f : TypeRegistry::Record<M>().fields) f.remap(&value, map);
        }
    }

private:
    static bool Fail(std::string* error, std::string text) {
        if (error) *error = std::move(text);
        return false;
    }

    template <class T>
    static Ref<T> MapRef(const Ref<T>& r, const CloneMap& map) {
        T* target = r.Get();
        if (!target) return Ref<T>();
        return Ref<T>(dynamic_cast<T*>(map.Map(target)));
    }

    template <class T>
    static bool ReadRef(Ref<T>& out, const nlohmann::json& v, BindContext& ctx,
                        std::string* error) {
        out.Reset();
        if (v.is_null()) return true;
        if (!v.is_string()) return Fail(error, "expected a path");
        std::string path, type;
        SplitComponentSpec(v.get<std::string>(), path, type);
        Ref<T>* slot = &out;
        ctx.Defer([slot, path, type, &ctx](std::string* err) {
            GameObject* go = ctx.FindObject(path, err);
            if (!go) return false;
            if constexpr (std::is_same_v<T, GameObject>) {
                if (!type.empty()) return Fail(err, "an object reference takes no type");
                *slot = go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = go->transform();
            } else if constexpr (std::is_same_v<T, RectTransform>) {
                if (!go->rectTransform()) {
                    return Fail(err, "\"" + path + "\" has no rect transform");
                }
                *slot = go->rectTransform();
            } else {
                static_assert(std::is_base_of_v<Component, T>,
                              "Ref fields name objects or components");
                Component* c = PickComponent(
                    go, type, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; },
                    typeid(T), err);
                if (!c) return false;
                *slot = dynamic_cast<T*>(c);
            }
            return true;
        });
        return true;
    }
};

// Kinds a template's JSON fixes alone, so that one read serves every instance.
template <class M>
struct DecodedOnce
    : std::bool_constant<std::is_arithmetic_v<M> || std::is_enum_v<M> ||
                         std::is_same_v<M, std::string> || std::is_same_v<M, Vector2> ||
                         std::is_same_v<M, Vector3> || std::is_same_v<M, Color> ||
                         std::is_same_v<M, AnimationCurve> ||
                         std::is_same_v<M, std::shared_ptr<const Sprite>> ||
                         std::is_same_v<M, std::shared_ptr<const AudioClip>>> {};
template <class T, class A>
struct DecodedOnce<std::vector<T, A>> : DecodedOnce<T> {};

template <class M>
bool SettledValue(const M& v) {
    if constexpr (std::is_same_v<M, std::shared_ptr<const Sprite>> ||
                  std::is_same_v<M, std::shared_ptr<const AudioClip>>) {
        return Settled(v);
    } else if constexpr (IsVector<M>::value) {
        for (const auto& e : v) {
            if (!SettledValue(e)) return false;
        }
        return true;
    } else {
        return true;
    }
}

// Resolves nothing: the kinds read through it hold no references.
struct NoBindContext : BindContext {
    GameObject* FindObject(std::string_view, std::string*) override { return nullptr; }
    void Defer(std::function<bool(std::string*)>) override {}
};

// Where a field lives: a plain function of the class and the field's type finds the field in
// an object from the member pointer kept beside it. A field's read, copy and remap are then
// made once per field type (the common ones once in the engine), not once per field of every
// class: most of what a component's table cost to compile.
struct FieldAccess {
    void* (*at)(const void* obj, const FieldAccess& access) = nullptr;
    alignas(std::ptrdiff_t) unsigned char member[2 * sizeof(std::ptrdiff_t)] = {};

    template <class M>
    M& Of(const void* obj) const {
        return *static_cast<M*>(at(obj, *this));
    }
};

template <class T, class C, class M>
void* MemberOf(const void* obj, const FieldAccess& access) {
    M C::*member;
    std::memcpy(&member, access.member, sizeof member);
    C& self = *static_cast<T*>(const_cast<void*>(obj));
    return &(self.*member);
}

template <class M>
FieldInfo MakeFieldOf(std::string name, FieldAccess access) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [access](void* obj, const nlohmann::json& v, BindContext& ctx, std::string* err) {
        return FieldCodec<M>::Read(access.Of<M>(obj), v, ctx, err);
    };
    f.copy = [access](const void* src, void* dst, const CloneMap& map) {
        FieldCodec<M>::Copy(access.Of<M>(src), access.Of<M>(dst), map);
    };
    f.remap = [access](void* obj, const CloneMap& map) { FieldCodec<M>::Remap(access.Of<M>(obj), map); };
    if constexpr (DecodedOnce<M>::value) {
        // A read's result does not depend on the member's value before it, so a copy of
        // one read is what a read of the same JSON would leave.
        f.decode = [](const nlohmann::json& v) -> std::shared_ptr<const void> {
            auto value = std::make_shared<M>();
            NoBindContext none;
            std::string error;
            if (!FieldCodec<M>::Read(*value, v, none, &error)) return nullptr;
            if (!SettledValue(*value)) return nullptr;
            return value;
        };
        f.assign = [access](void* obj, const void* value) { access.Of<M>(obj) = *static_cast<const M*>(value); };
    }
    return f;
}

// Made once in the engine (TypeRegistry.cpp).
extern template FieldInfo MakeFieldOf<bool>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<int>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<float>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<double>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::string>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Vector2>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Vector3>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Color>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<AnimationCurve>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::shared_ptr<const Sprite>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::shared_ptr<const AudioClip>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::shared_ptr<const Template>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Ref<GameObject>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Ref<Transform>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<Ref<RectTransform>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<int>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<float>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<std::string>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Vector2>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Vector3>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Color>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<std::shared_ptr<const Sprite>>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<std::shared_ptr<const Template>>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Ref<GameObject>>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Ref<Transform>>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Ref<RectTransform>>>(std::string, FieldAccess);

template <class T, class C, class M>
FieldInfo MakeField(std::string name, M C::*member) {
    FieldAccess access;
    static_assert(sizeof member <= sizeof access.member);
    access.at = &MemberOf<T, C, M>;
    std::memcpy(access.member, &member, sizeof member);
    return MakeFieldOf<M>(std::move(name), access);
}

template <class P>
constexpr bool kConstantParam = std::is_arithmetic_v<P> || std::is_enum_v<P> ||
                                std::is_same_v<P, std::string>;

}  // namespace detail

// Builder of one class's table (see the example at the top).
template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    Fields& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
        info_.fields.push_back(detail::MakeField<T>(std::move(name), member));
        return *this;
    }

    template <class C, class R, class... P>
    Fields& Method(std::string name, R (C::*fn)(P...)) {
        static_assert(std::is_base_of_v<Component, C>, "methods are bound on components");
        static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
        using Tuple = std::tuple<std::decay_t<P>...>;
        MethodInfo m;
        m.name = std::move(name);
        m.params = typeid(Tuple);
        m.arity = sizeof...(P);
        m.call = [fn](Component& target, const void* args) {
            C* self = dynamic_cast<C*>(&target);
            if (!self) return;
            if constexpr (sizeof...(P) == 0) {
                (void)args;
                (self->*fn)();
            } else {
                const Tuple& t = *static_cast<const Tuple*>(args);
                std::apply([&](const auto&... a) { (self->*fn)(a...); }, t);
            }
        };
        if constexpr (sizeof...(P) == 1) {
            using P0 = std::tuple_element_t<0, Tuple>;
            if constexpr (detail::kConstantParam<P0>) {
                m.makeArg = [](const nlohmann::json& v, std::string* error) {
                    auto tuple = std::make_shared<Tuple>();
                    struct NoBind : detail::BindContext {
                        GameObject* FindObject(std::string_view, std::string*) override {
                            return nullptr;
                        }
                        void Defer(std::function<bool(std::string*)>) override {}
                    } none;
                    if (!detail::FieldCodec<P0>::Read(std::get<0>(*tuple), v, none, error)) {
                        return std::shared_ptr<void>();
                    }
                    return std::shared_ptr<void>(tuple);
                };
            }
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
bool TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered by name");
    static_assert(!std::is_base_of_v<Transform, T>, "transforms come with their object");
    static_assert(std::is_default_constructible_v<T>, "a registered component needs T()");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    info->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    if constexpr (HasFieldTable<T>) {
        Fields<T> builder(*info);
        T::DescribeFields(builder);
    }
    return Add(std::move(info));
}

template <class T>
const TypeInfo& TypeRegistry::Record() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = typeid(T).name();
        i.type = typeid(T);
        Fields<T> builder(i);
        T::DescribeFields(builder);
        return i;
    }();
    return info;
}

}  // namespace engine

#define VEX_REGISTRY_CONCAT_INNER(a, b) a##b
#define VEX_REGISTRY_CONCAT(a, b) VEX_REGISTRY_CONCAT_INNER(a, b)
// Registers a component type under a name of its own (for types inside a namespace).
#define VEX_REGISTER_COMPONENT_AS(Type, Name)                                          \
    [[maybe_unused]] static const bool VEX_REGISTRY_CONCAT(vexRegistered_, __COUNTER__) = \
        ::engine::TypeRegistry::Register<Type>(Name)
// Registers a component type under its class name.
#define VEX_REGISTER_COMPONENT(Type) VEX_REGISTER_COMPONENT_AS(Type, #Type)
