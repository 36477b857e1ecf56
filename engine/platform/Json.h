#pragma once
// The engine's JSON type and a typed record reader and writer.
//
// Json keeps keys in insertion order, so what the game writes (request bodies, level texts)
// comes out in the order it was built.
//
// Records: list a struct's fields once, next to it, in the struct's namespace:
//
//     struct Coin { int lid = 0; float price = 0; std::vector<int> marks; Sub sub; };
//     ENGINE_JSON_RECORD(Coin, lid, price, marks, sub)
//
// The JSON key is the field name. Reading leaves a field as it was (its default, for a fresh
// record) when its key is absent or null; a value of the wrong type does the same for that
// field (a wrong element of a list reads as the element's default) and logs one line. Field
// types: bool, integers, enums (as integers), float, double, std::string, Json, std::vector of
// these, and other records. Nothing here throws.
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/JsonParse.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Parses outside text (through ParseJsonQuiet, engine/JsonParse.h: nesting is limited to
// kJsonMaxDepth); a syntax error or too deep a nesting logs one line naming `what` and
// answers nullopt.
std::optional<Json> ParseJson(std::string_view text, std::string_view what = "JSON text");
// Compact (indent < 0) or indented text; invalid UTF-8 in strings is replaced, never thrown.
std::string WriteJson(const Json& json, int indent = -1);

namespace json_detail {

void LogWrongType(const std::string& path, std::string_view expected, const Json& got);

template <class T>
concept Record = requires(T& t, const T& c) {
    EngineJsonFields(t, [](const char*, auto&) {});
    EngineJsonFields(c, [](const char*, const auto&) {});
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Read(const Json& j, T& out, const std::string& path);

template <class T>
void ReadFields(const Json& j, T& out, const std::string& path) {
    EngineJsonFields(out, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        Read(*it, field, path.empty() ? std::string(name) : path + "." + name);
    });
}

template <class T>
void Read(const Json& j, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            LogWrongType(path, "a boolean", j);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        bool wasSet = false;
        if (j.is_number_integer()) {
            Read(j, raw, path);
            wasSet = true;
        }
        if (wasSet)
            out = static_cast<T>(raw);
        else
            LogWrongType(path, "an integer", j);
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        bool ok = false;
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(L::max())) {
                out = static_cast<T>(v);
                ok = true;
            }
        } else if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if ((L::is_signed || v >= 0) && v >= static_cast<int64_t>(L::min()) &&
                (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(L::max()))) {
                out = static_cast<T>(v);
                ok = true;
            }
        } else if (j.is_number_float()) {
            // 3.0 is read as 3; 3.5 is not an integer.
            double v = j.get<double>();
            // The bound is max() + 1, a power of two and so exact; a 64-bit max() rounds up to it.
            if (std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(L::min()) &&
                v < static_cast<double>(L::max()) + 1.0) {
                out = static_cast<T>(v);
                ok = true;
            }
        }
        if (!ok) LogWrongType(path, "an integer in range", j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number())
            out = static_cast<T>(j.get<double>());
        else
            LogWrongType(path, "a number", j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            LogWrongType(path, "a string", j);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            LogWrongType(path, "a list", j);
            return;
        }
        T list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            if (!j[i].is_null()) Read(j[i], element, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (Record<T>) {
        if (j.is_object())
            ReadFields(j, out, path);
        else
            LogWrongType(path, "an object", j);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form");
    }
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        // The shortest text of the float, so 0.1f is written as 0.1.
        if (!std::isfinite(value)) return Json(nullptr);
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, value);
        double d = 0;
        std::from_chars(buf, res.ptr, d);
        return Json(d);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return Json(nullptr);
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const auto& element : value) list.push_back(Write(element));
        return list;
    } else if constexpr (Record<T>) {
        Json object = Json::object();
        EngineJsonFields(value, [&](const char* name, const auto& field) { object[name] = Write(field); });
        return object;
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form");
    }
}

}  // namespace json_detail

// Fills a record from a JSON object; false (and a log line) when json is not an object.
template <class T>
bool ReadRecord(const Json& json, T& out, std::string_view what = "") {
    if (!json.is_object()) {
        json_detail::LogWrongType(what.empty() ? "record" : std::string(what), "an object", json);
        return false;
    }
    json_detail::ReadFields(json, out, std::string(what));
    return true;
}

// Any supported value (a record, a list of records, a number...) read from JSON.
template <class T>
void ReadValue(const Json& json, T& out, std::string_view what = "value") {
    json_detail::Read(json, out, std::string(what));
}

template <class T>
Json WriteRecord(const T& value) {
    return json_detail::Write(value);
}

// A record (or list of records) from JSON text; nullopt when the text does not parse or is
// of the wrong shape.
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string_view what = "record") {
    auto json = ParseJson(text, what);
    if (!json) return std::nullopt;
    T out{};
    if constexpr (json_detail::IsVector<T>::value) {
        if (!json->is_array()) {
            json_detail::LogWrongType(std::string(what), "a list", *json);
            return std::nullopt;
        }
        json_detail::Read(*json, out, std::string(what));
    } else {
        if (!ReadRecord(*json, out, what)) return std::nullopt;
    }
    return out;
}

template <class T>
std::string RecordToText(const T& value, int indent = -1) {
    return WriteJson(WriteRecord(value), indent);
}

}  // namespace engine

#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER
#define ENGINE_JSON_VISIT_FIELD(field) visit(#field, record.field);

// The field table of a record; use it in the record's namespace, after the record.
#define ENGINE_JSON_RECORD(Type, ...)                                   \
    template <class Visitor>                                            \
    inline void EngineJsonFields(Type& record, Visitor&& visit) {       \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)      \
    }                                                                   \
    template <class Visitor>                                            \
    inline void EngineJsonFields(const Type& record, Visitor&& visit) { \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)      \
    }
