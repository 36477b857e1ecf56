/*
 * Reads typed values out of one JSON object, mostly by turning a value into text and parsing that
 * text, so the number 5 and the text "5" read alike. Required looks the key up, RequiredText adds
 * the text form, and the typed readers parse it; JsonBool, JsonText, List and Object test the JSON
 * type instead. A failed read goes through Fail, whose exception Guard turns into a log line, so
 * reads belong inside Handle or Guard.
 */
#include "core/ReplyMap.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/Format.h"
#include "engine/Log.h"

namespace {

std::string_view TrimReplyText(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Parses the sign by hand and the digits as an unsigned magnitude, so the lowest int64_t can be
// read without overflow. The range test expects lo below zero and hi not below it.
std::optional<int64_t> ParseInteger(std::string_view text, int64_t lo, int64_t hi) {
    text = TrimReplyText(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The whole text must be used up: "12.5" stops at the dot and is refused, and so is "--5",
    // since an unsigned from_chars takes no sign.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Negating lo itself would overflow for the lowest int64_t, hence the detour by one: lo
    // -2147483648 gives 2147483647 + 1 = 2147483648.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(lo + 1)) + 1 : static_cast<uint64_t>(hi);
    if (magnitude > limit) return std::nullopt;
    // Subtracting one before the cast keeps a magnitude of 2^63 within int64_t; zero is handled
    // apart because magnitude - 1 would wrap around.
    if (negative) return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    return static_cast<int64_t>(magnitude);
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = TrimReplyText(text);
    // from_chars accepts a leading minus but no plus, so one plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the finite test turns away; "1e400" already
    // fails as out of range.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<ReplyMap> ReplyMap::Parse(std::string_view text) {
    std::string error;
    engine::Json json = engine::ParseJsonQuiet(text, &error);
    // Garbage is common and its callers say so; a reply built to be too deep is worth a line.
    if (json.is_discarded() && engine::JsonNestingPastLimit(text) != std::string_view::npos)
        engine::Log::Error("ReplyMap: a reply of " + std::to_string(text.size()) + " bytes is refused: " + error);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return ReplyMap(std::move(json));
}

// Whatever is passed in, json_ starts as an object, which the key lookups in Has and Required rely
// on.
ReplyMap::ReplyMap(engine::Json object)
    : json_(object.is_object() ? std::move(object) : engine::Json::object()) {}

// A key that holds null is found too, although Required refuses it.
bool ReplyMap::Has(std::string_view key) const {
    return json_.find(key) != json_.end();
}

std::optional<std::string> ReplyMap::TextForm(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::string:
            return value.get<std::string>();
        case engine::Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case engine::Json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        // Kept apart from the signed case so that values above the int64_t maximum keep their
        // digits; Long then refuses them by range.
        case engine::Json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case engine::Json::value_t::number_float:
            return FormatArg(value.get<double>()).ToString();
        default:
            return std::nullopt;
    }
}

// Does not return, which is why the readers can use their value right after the check and Bool can
// end on this call.
void ReplyMap::Fail(std::string_view key, std::string why) {
    throw MissingValue(std::string(key), std::move(why));
}

// The reference points into json_, so it holds only as long as this map lives unchanged.
const engine::Json& ReplyMap::Required(std::string_view key) const {
    auto it = json_.find(key);
    if (it == json_.end()) Fail(key, "is missing");
    if (it->is_null()) Fail(key, "is null");
    return *it;
}

std::string ReplyMap::RequiredText(std::string_view key) const {
    std::optional<std::string> text = TextForm(Required(key));
    if (!text) Fail(key, "has no text form");
    return *text;
}

std::string ReplyMap::Text(std::string_view key) const {
    return RequiredText(key);
}

int ReplyMap::Int(std::string_view key) const {
    auto v = ParseInteger(RequiredText(key), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!v) Fail(key, "is not a 32-bit integer");
    return static_cast<int>(*v);
}

int64_t ReplyMap::Long(std::string_view key) const {
    auto v = ParseInteger(RequiredText(key), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    if (!v) Fail(key, "is not an integer");
    return *v;
}

// A JSON true arrives here as "True" from TextForm, so it passes the same comparison as a text
// "true".
bool ReplyMap::Bool(std::string_view key) const {
    std::string text = RequiredText(key);
    std::string_view t = TrimReplyText(text);
    if (EqualsIgnoreCase(t, "true")) return true;
    if (EqualsIgnoreCase(t, "false")) return false;
    Fail(key, "is not True or False");
}

float ReplyMap::Float(std::string_view key) const {
    auto v = ParseDecimal(RequiredText(key));
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined. For example, 1e39 reads as a Double but fails here.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) Fail(key, "is not a number");
    return static_cast<float>(*v);
}

double ReplyMap::Double(std::string_view key) const {
    auto v = ParseDecimal(RequiredText(key));
    if (!v) Fail(key, "is not a number");
    return *v;
}

bool ReplyMap::JsonBool(std::string_view key) const {
    const engine::Json& v = Required(key);
    if (!v.is_boolean()) Fail(key, "is not a JSON boolean");
    return v.get<bool>();
}

std::string ReplyMap::JsonText(std::string_view key) const {
    const engine::Json& v = Required(key);
    if (!v.is_string()) Fail(key, "is not a JSON text");
    return v.get<std::string>();
}

// Returns a reference into this map, not a copy; keep the map in a variable while walking the
// list.
const engine::Json& ReplyMap::List(std::string_view key) const {
    const engine::Json& v = Required(key);
    if (!v.is_array()) Fail(key, "is not a list");
    return v;
}

ReplyMap ReplyMap::Object(std::string_view key) const {
    const engine::Json& v = Required(key);
    if (!v.is_object()) Fail(key, "is not an object");
    // The constructor takes its JSON by value, so the new map has its own copy and may outlive
    // this one.
    return ReplyMap(v);
}

void ReplyMap::Handle(std::string_view handler, const ReplyMap& reply,
                      const std::function<void(const ReplyMap&)>& body) {
    Guard(handler, [&] { body(reply); });
}

// Whatever the body did before the failed read stays done. Other exception types pass through, and
// with nested calls the inner one catches, so the outer body carries on. A body that catches
// std::exception itself would swallow the signal before it gets here.
void ReplyMap::Guard(std::string_view handler, const std::function<void()>& body) {
    try {
        body();
    } catch (const MissingValue& missing) {
        engine::Log::Error(std::string(handler) + ": reply value \"" + missing.key + "\" " + missing.why +
                           "; the rest of the reply is ignored");
    }
}
