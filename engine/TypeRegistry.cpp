/*
 * Keeps the process-wide table of component types and turns template JSON into field values and
 * bound calls. Registration puts each TypeInfo into two indexes, by name and by C++ type, which
 * later look-ups share. Readers check the JSON at once and report failure by returning false with
 * a message, which outer readers prefix with the field or index. Calls are read in two steps:
 * BindCall parses the text immediately, then defers the search for object, component and method
 * until the template's objects exist.
 */
#include "engine/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace engine {
namespace {

// Together with std::equal_to<>, `is_transparent` lets byName be searched with a string_view,
// without building a std::string for each look-up.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Hashed: every reference and call bound in a new instance looks its type up by name, and
// every clone looks up each component's class.
struct Registry {
    // Owns the TypeInfos. Holding them by unique_ptr keeps their addresses fixed when the map
    // rehashes, which byType and the pointers handed out by Find depend on.
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

// Built on first use, because registrations run from static initialisers in other .cpp files,
// whose order relative to this one is not fixed.
Registry& Types() {
    static Registry r;
    return r;
}

// Returns false so that a reader can report and leave in one statement. A null `error` just drops
// the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Gives 0..15, or -1 for any other character; 'B' is lowered to 'b' and gives 11. The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "Path:Type.Method" / "Path.Method" -> its parts.
bool SplitCallSpec(const std::string& target, std::string& path, std::string& type,
                   std::string& method) {
    // The last dot is used, so dots in the path or type survive: "Panel:Popup.Close" gives path
    // "Panel", type "Popup", method "Close". No dot, or nothing after it, is refused. Without a
    // ':' the type comes back empty.
    auto dot = target.rfind('.');
    if (dot == std::string::npos || dot + 1 >= target.size()) return false;
    method = target.substr(dot + 1);
    detail::SplitComponentSpec(std::string_view(target).substr(0, dot), path, type);
    return true;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Later entries win, so a derived class may describe a field of its base again.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->name == fieldName) return &*it;
    }
    return nullptr;
}

// Searches from the back like FindField, so a derived class's entry hides a base entry of the same
// name. BindCall keeps the returned pointer in a PersistentCall, so `methods` must not grow after
// registration.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
        if (it->name == methodName) return &*it;
    }
    return nullptr;
}

// Both checks come before either insertion, so a refused type leaves the two indexes unchanged and
// in step. An empty name is refused as well.
bool TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto& r = Types();
    if (info->name.empty() || r.byName.count(info->name)) {
        Log::Error("TypeRegistry: component type name \"" + info->name + "\" is already taken");
        return false;
    }
    if (r.byType.count(info->type)) {
        Log::Error("TypeRegistry: the class of \"" + info->name + "\" is already registered as \"" +
                   r.byType[info->type]->name + "\"");
        return false;
    }
    // Taken before ownership moves into byName; the TypeInfo itself stays where it is, so the
    // pointer in byType remains good.
    const TypeInfo* raw = info.get();
    r.byType[info->type] = raw;
    r.byName.emplace(info->name, std::move(info));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Types();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

// typeid on the reference gives the dynamic type. A subclass that is not registered itself
// therefore gives null, even when its base class is registered.
const TypeInfo* TypeRegistry::FindFor(const Component& component) {
    auto& r = Types();
    auto it = r.byType.find(std::type_index(typeid(component)));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, info] : Types().byName) out.push_back(name);
    // Hash order is unspecified; sorting gives callers the same list whatever the order of
    // registration.
    std::sort(out.begin(), out.end());
    return out;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    auto& r = Types();
    if (auto it = r.byType.find(type); it != r.byType.end()) return it->second->name;
    int status = 0;
    // The demangler allocates its result with malloc, so it must go back through std::free, which
    // also accepts the null left by a failure. In that case the raw type name is used.
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : type.name();
    std::free(plain);
    return out;
}

std::string TypeRegistry::NameOf(const Component& component) {
    return NameOf(std::type_index(typeid(component)));
}

namespace detail {

// Splits at the first single colon: "Panel/Title:ui::Text" gives path "Panel/Title" and type
// "ui::Text". Text without one is all path, with an empty type, so "ui::Text" alone is read as a
// path.
void SplitComponentSpec(std::string_view target, std::string& path, std::string& type) {
    // The separator is a single ':'; "::" belongs to a namespaced type name.
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] != ':') continue;
        // Looks both ways, so that the second colon of a "::" is skipped as well as the first.
        bool doubleColon = (i + 1 < target.size() && target[i + 1] == ':') ||
                           (i > 0 && target[i - 1] == ':');
        if (doubleColon) continue;
        path = std::string(target.substr(0, i));
        type = std::string(target.substr(i + 1));
        return;
    }
    path = std::string(target);
    type.clear();
}

void LogBoundCallError(const PersistentCall& call, const char* what) {
    std::string method = call.method ? call.method->name : "(no method)";
    std::string target = "a destroyed component";
    // The target is looked up again here because the method that threw may have destroyed its own
    // component.
    if (Component* c = call.target.Get()) {
        target = TypeRegistry::NameOf(*c) + " of '" + c->name() + "'";
    }
    Log::Error("Exception in bound call " + method + " on " + target + ": " + what);
}

// Writes only as many numbers as the JSON has, so the caller's initial values stand in for the
// missing ones. `out` needs room for maxCount floats, and may be partly written when a later
// element turns out not to be a number.
bool ReadFloatArray(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount,
                    std::string* error) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        return Fail(error, minCount == maxCount
                               ? "expected an array of " + std::to_string(minCount) + " numbers"
                               : "expected an array of " + std::to_string(minCount) + " to " +
                                     std::to_string(maxCount) + " numbers");
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return Fail(error, "expected numbers");
        out[i] = v[i].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& v, Color& out, std::string* error) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return Fail(error, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        // Alpha starts at 1, so a colour without an alpha part is opaque, in both the text and the
        // array form.
        float c[4] = {0, 0, 0, 1};
        // One pass per pair of digits: 7 characters give three passes, 9 give four. "#FF8000"
        // becomes 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]);
            int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return Fail(error, "expected hexadecimal digits in \"" + s + "\"");
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloatArray(v, c, 3, 4, error)) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Keys have two to four numbers, and a missing in or out value is 0. The curve is assigned only
// after every key has been read, so a bad key leaves `out` as it was.
bool ReadCurve(const nlohmann::json& v, AnimationCurve& out, std::string* error) {
    if (!v.is_array()) return Fail(error, "expected an array of keys [time, value(, in, out)]");
    std::vector<Keyframe> keys;
    for (const auto& k : v) {
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloatArray(k, f, 2, 4, error)) return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

bool ReadSprite(const nlohmann::json& v, std::shared_ptr<const Sprite>& out, std::string* error) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string() || v.get<std::string>().empty()) return Fail(error, "expected a sprite path");
    // NormalizePath serves only as a check here; the path is passed to Sprite::Named as written.
    if (!Resources::NormalizePath(v.get<std::string>())) {
        return Fail(error, "sprite path leaves the data folder");
    }
    out = Sprite::Named(v.get<std::string>());
    return true;
}

// Null counts as settled, since a JSON null gives null on every read.
bool Settled(const std::shared_ptr<const Sprite>& sprite) { return !sprite || !sprite->file.empty(); }
bool Settled(const std::shared_ptr<const AudioClip>& clip) { return !clip || !clip->file.empty(); }

// Follows the same steps as ReadSprite: null clears the field, and a path outside the data folder
// is an error.
bool ReadClip(const nlohmann::json& v, std::shared_ptr<const AudioClip>& out, std::string* error) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string() || v.get<std::string>().empty()) return Fail(error, "expected a clip path");
    if (!Resources::NormalizePath(v.get<std::string>())) {
        return Fail(error, "clip path leaves the data folder");
    }
    out = AudioClip::Named(v.get<std::string>());
    return true;
}

bool ReadTemplate(const nlohmann::json& v, std::shared_ptr<const Template>& out,
                  std::string* error) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string() || v.get<std::string>().empty()) {
        return Fail(error, "expected a template path");
    }
    // Unlike a sprite or clip, a template that does not load fails the read. By then `out` has
    // already been overwritten with null.
    out = Resources::LoadTemplate(v.get<std::string>());
    if (!out) return Fail(error, "template \"" + v.get<std::string>() + "\" is missing or bad");
    return true;
}

// Returns the first match in component order. A named type is tested through its `cast`, a
// dynamic_cast, so components of derived classes match too.
Component* PickComponent(GameObject* go, const std::string& typeName,
                         const std::function<bool(Component*)>& accepts, std::type_index wanted,
                         std::string* error) {
    const TypeInfo* info = nullptr;
    if (!typeName.empty()) {
        info = TypeRegistry::Find(typeName);
        // The comma operator sets the message through Fail, discards its false and returns null.
        if (!info) return Fail(error, "unknown component type \"" + typeName + "\""), nullptr;
    }
    for (const auto& c : go->components()) {
        if (!c) continue;
        if (info && !info->cast(c.get())) continue;
        if (accepts(c.get())) return c.get();
    }
    Fail(error, "\"" + go->name() + "\" has no " +
                    (typeName.empty() ? TypeRegistry::NameOf(wanted) : typeName));
    return nullptr;
}

// Returning true means only that the JSON has the right shape; unknown objects, types or methods
// are reported later by the deferred function. `out` must keep its address until then, which is
// why the event reader resizes its call list once, before binding.
bool BindCall(PersistentCall& out, const nlohmann::json& target, std::type_index eventParams,
              BindContext& ctx, std::string* error) {
    std::string path, type, method;
    nlohmann::json arg;
    bool hasArg = false;
    if (target.is_string()) {
        if (!SplitCallSpec(target.get<std::string>(), path, type, method)) {
            return Fail(error, "expected \"Path:Type.Method\"");
        }
    } else if (target.is_object()) {
        for (auto& [key, value] : target.items()) {
            if (key == "target" || key == "component" || key == "method") {
                if (!value.is_string()) return Fail(error, "\"" + key + "\" must be a text");
                if (key == "target") path = value.get<std::string>();
                else if (key == "component") type = value.get<std::string>();
                else method = value.get<std::string>();
            } else if (key == "arg") {
                arg = value;
                // Kept apart from `arg`, whose default is also a JSON null, so that an explicit
                // "arg": null still counts as a given argument.
                hasArg = true;
            } else {
                return Fail(error, "unknown key \"" + key + "\" in a call");
            }
        }
        // SplitCallSpec already refuses an empty method in the text form, so only the object form
        // needs this test.
        if (method.empty()) return Fail(error, "a call needs a \"method\"");
    } else {
        return Fail(error, "expected a call");
    }

    PersistentCall* slot = &out;
    // Strings and JSON are captured by value because the locals are gone when this runs; `ctx` is
    // captured by reference and must still exist.
    ctx.Defer([slot, path, type, method, arg, hasArg, eventParams, &ctx](std::string* err) {
        GameObject* go = ctx.FindObject(path, err);
        if (!go) return false;
        Component* receiver = nullptr;
        const MethodInfo* m = nullptr;
        if (!type.empty()) {
            const TypeInfo* info = TypeRegistry::Find(type);
            if (!info) return Fail(err, "unknown component type \"" + type + "\"");
            // The method is looked up in the named type's table, while the receiver may be of a
            // class derived from it.
            m = info->FindMethod(method);
            if (!m) return Fail(err, type + " has no method \"" + method + "\"");
            receiver = PickComponent(go, type, [](Component*) { return true; },
                                     typeid(Component), err);
            if (!receiver) return false;
        } else {
            // With no type given, the first component whose own table has the method receives the
            // call. Components of unregistered types are passed over.
            for (const auto& c : go->components()) {
                if (!c) continue;
                const TypeInfo* info = TypeRegistry::FindFor(*c);
                if (info && (m = info->FindMethod(method))) {
                    receiver = c.get();
                    break;
                }
            }
            if (!receiver) {
                return Fail(err, "no component of \"" + go->name() + "\" has a method \"" +
                                     method + "\"");
            }
        }
        // Filled in locally and moved into the slot last, so a failure leaves the slot with a null
        // target and method, which BoundEvent::Invoke skips.
        PersistentCall call;
        call.target = receiver;
        call.method = m;
        // A constant takes precedence, even if the method could take the event's arguments. It is
        // converted once, here, and the same tuple is passed at each call.
        if (hasArg) {
            if (!m->makeArg) return Fail(err, method + " takes no constant argument");
            std::string inner;
            call.arg = m->makeArg(arg, &inner);
            if (!call.arg) return Fail(err, "argument of " + method + ": " + inner);
            call.mode = PersistentCall::Mode::Constant;
        } else if (m->arity == 0) {
            // A method without parameters fits any event; the event's arguments are not passed on.
            call.mode = PersistentCall::Mode::NoArgs;
        } else if (m->params == eventParams) {
            // Needs the same tuple type, because the call casts the argument pointer to the
            // method's tuple unchecked. Parameters are compared decayed, so `const std::string&`
            // matches std::string, but int does not match float.
            call.mode = PersistentCall::Mode::EventArgs;
        } else {
            return Fail(err, method + " takes arguments that the event does not give");
        }
        *slot = std::move(call);
        return true;
    });
    return true;
}

// Fields absent from the JSON keep their values. An unknown key stops the read, with fields
// already read staying set. Messages nest: a bad third element of a list named "sizes" gives
// "sizes: [2]: expected an integer".
bool ReadRecord(const TypeInfo& info, void* obj, const nlohmann::json& v, BindContext& ctx,
                std::string* error) {
    if (!v.is_object()) return Fail(error, "expected an object");
    for (auto& [key, value] : v.items()) {
        const FieldInfo* f = info.FindField(key);
        if (!f) return Fail(error, "unknown field \"" + key + "\"");
        std::string inner;
        if (!f->read(obj, value, ctx, &inner)) return Fail(error, key + ": " + inner);
    }
    return true;
}


// The field kinds most classes have, made once here for every table (TypeRegistry.h).
template FieldInfo MakeFieldOf<bool>(std::string, FieldAccess);
// Each of these needs its `extern template` line in the header and the reverse: the declaration
// stops other files from generating the code, so removing only the line here would leave them with
// an unresolved symbol.
template FieldInfo MakeFieldOf<int>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<float>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<double>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::string>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Vector2>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Vector3>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Color>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<AnimationCurve>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::shared_ptr<const Sprite>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::shared_ptr<const AudioClip>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::shared_ptr<const Template>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<GameObject>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Transform>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<RectTransform>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<int>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<float>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<std::string>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Vector2>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Vector3>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Color>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<std::shared_ptr<const Sprite>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<std::shared_ptr<const Template>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Ref<GameObject>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Ref<Transform>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Ref<RectTransform>>>(std::string, FieldAccess);

}  // namespace detail
}  // namespace engine
