/*
 * Stateless helpers for number and time texts, board directions, curves, strings and JSON. The
 * side functions treat a direction as a pair of x and y steps that can be reversed or split into
 * its parts. JsonToWWWForm builds on JsonToDict, so input that cannot be read comes out as an
 * empty map there and as the placeholder field in the form.
 */
#include "core/Utils.h"

#include "core/Format.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using engine::DateTime;
using engine::DateTimeKind;

const std::string Utils::strCurrencyHeader = "{0:#,0}";
const DateTime Utils::Epoch(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// The order here is not that of the enum values: Right is at index 2 but has the value 3, and
// TopLeft at index 4 has the value 6. A list index must therefore not be cast to a Side.
const std::vector<Side> Utils::allSides = {Side::Top,     Side::Bottom,   Side::Right,       Side::Left,
                                           Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
const std::vector<Side> Utils::straightSides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
const std::vector<Side> Utils::slantedSides = {Side::TopLeft, Side::TopRight, Side::BottomRight,
                                               Side::BottomLeft};

std::string Utils::GetCurrencyNumberString(int value) {
    // The score counter asks every frame as it counts up: the digits grouped by hand, as the
    // pattern "{0:#,0}" writes a whole number.
    const bool negative = value < 0;
    // Widened and negated as unsigned, because the lowest int has no positive counterpart in int:
    // -2147483648 gives 2147483648 without overflow.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(value)) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) text.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // 1234567 that is before index 1 (six left) and index 4 (three left), giving 1,234,567; i
        // > 0 prevents a leading comma in numbers such as 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}
std::string Utils::GetCurrencyNumberString(unsigned value) { return Format(strCurrencyHeader, value); }
std::string Utils::GetCurrencyNumberString(double value) { return Format(strCurrencyHeader, value); }

std::string Utils::GetTimeFormat(int time) {
    // The remainders split the seconds into units: 3725 gives 01:02:05, and 90061 gives
    // 1d:01:01:01. Exactly 3600 already takes the form with hours, and exactly 86400 the form with
    // days.
    if (time < 3600) return Format("{0:00}:{1:00}", time / 60, time % 60);
    if (time < 86400) return Format("{0:00}:{1:00}:{2:00}", time / 3600, time % 3600 / 60, time % 60);
    return Format("{0}d:{1:00}:{2:00}:{3:00}", time / 86400, time % 86400 / 3600, time % 3600 / 60, time % 60);
}

int64_t Utils::ConvertToTimestamp(const DateTime& value) {
    // Civil difference: the value's zone is taken as it stands.
    return (value - Epoch).Milliseconds64() / 1000;
}

double Utils::ConvertToTimestampDouble(const DateTime& value) { return (value - Epoch).TotalSeconds(); }

DateTime Utils::UnixTimeStampToDateTime(double unixTimeStamp) { return Epoch.AddSeconds(unixTimeStamp); }

// The opposite direction, with both offsets negated: TopRight (1, 1) becomes BottomLeft (-1, -1).
// Applying it twice gives the side back.
Side Utils::MirrorSide(Side s) {
    switch (s) {
        case Side::Top: return Side::Bottom;
        case Side::Bottom: return Side::Top;
        case Side::Right: return Side::Left;
        case Side::Left: return Side::Right;
        case Side::TopRight: return Side::BottomLeft;
        case Side::BottomLeft: return Side::TopRight;
        case Side::TopLeft: return Side::BottomRight;
        case Side::BottomRight: return Side::TopLeft;
        default: return Side::Null;
    }
}

// The column step of a side; together with SideOffsetY it gives the neighbouring cell, so TopLeft
// is x - 1 and y + 1. Straight vertical sides and Null give 0.
int Utils::SideOffsetX(Side s) {
    switch (s) {
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight: return 1;
        case Side::Left:
        case Side::TopLeft:
        case Side::BottomLeft: return -1;
        default: return 0;
    }
}

int Utils::SideOffsetY(Side s) {
    switch (s) {
        case Side::Top:
        case Side::TopRight:
        case Side::TopLeft: return 1;
        case Side::Bottom:
        case Side::BottomRight:
        case Side::BottomLeft: return -1;
        default: return 0;
    }
}

// Keeps only the left or right part of a side: BottomLeft gives Left, while Top and Bottom have no
// such part and give Null. SideVertical does the same for the up or down part.
Side Utils::SideHorizontal(Side s) {
    switch (s) {
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight: return Side::Right;
        case Side::Left:
        case Side::TopLeft:
        case Side::BottomLeft: return Side::Left;
        default: return Side::Null;
    }
}

Side Utils::SideVertical(Side s) {
    switch (s) {
        case Side::Top:
        case Side::TopRight:
        case Side::TopLeft: return Side::Top;
        case Side::Bottom:
        case Side::BottomRight:
        case Side::BottomLeft: return Side::Bottom;
        default: return Side::Null;
    }
}

bool Utils::IsDiagonalSide(Side s) {
    int v = static_cast<int>(s);
    // Relies on the four diagonals holding the enum values 5 to 8; renumbering Side or adding a
    // value in between would break this test.
    return v >= 5 && v <= 8;
}

RescueGingerManSize Utils::GetRescueGingerManSize(int w, int h) {
    return RescueGingerManSizeOf(w, h);
}

int Utils::GetRescueGingerManSizeWidth(RescueGingerManSize size) { return RescueGingerManSizeWidth(size); }

int Utils::GetRescueGingerManSizeHeight(RescueGingerManSize size) { return RescueGingerManSizeHeight(size); }

engine::Vector3 Utils::Bezier(float t, const engine::Vector3& startPos, const engine::Vector3& pointPos,
                              const engine::Vector3& TargetPos) {
    using engine::Vector3;
    // A quadratic curve made of three interpolations. It starts at startPos and ends at TargetPos,
    // and pointPos only pulls it: with x values 0, 10 and 0, t = 0.5 gives 5, not 10.
    return Vector3::Lerp(Vector3::Lerp(startPos, pointPos, t), Vector3::Lerp(pointPos, TargetPos, t), t);
}

std::string Utils::StringReplaceAt(const std::string& value, int index, char newchar) {
    // The index counts bytes, so it matches a character position only in single-byte text. An
    // index out of range returns the text unchanged.
    if (index < 0 || index >= static_cast<int>(value.size())) return value;
    std::string copy = value;
    copy[static_cast<size_t>(index)] = newchar;
    return copy;
}

std::string Utils::GetResourcesStringFile(std::string_view fileName) {
    auto text = engine::Resources::LoadText(fileName);
    return text ? *text : std::string();
}

std::map<std::string, engine::Json> Utils::JsonToDict(std::string_view strInputJson) {
    std::map<std::string, engine::Json> dict;
    auto json = engine::ParseJson(strInputJson, "JsonToDict");
    if (!json) return dict;
    if (!json->is_object()) {
        engine::Log::Error("Utils: JsonToDict needs a JSON object");
        return dict;
    }
    // Values keep their JSON type, nested objects included. The map sorts by key, so the order of
    // the members in the text is lost.
    for (auto it = json->begin(); it != json->end(); ++it) dict[it.key()] = it.value();
    return dict;
}

engine::WebForm Utils::JsonToWWWForm(std::string_view strInputJson) {
    engine::WebForm form;
    for (const auto& [key, value] : JsonToDict(strInputJson)) {
        if (value.is_null()) continue;
        std::string text;
        // Strings go in without JSON quotes and booleans with a capital letter. Integers are
        // tested before numbers in general, since is_number also accepts them and a double would
        // lose digits of large ids. Arrays and objects are sent as JSON text.
        if (value.is_string())
            text = value.get<std::string>();
        else if (value.is_boolean())
            text = value.get<bool>() ? "True" : "False";
        else if (value.is_number_integer())
            text = Format("{0}", value.get<int64_t>());
        else if (value.is_number())
            text = Format("{0}", value.get<double>());
        else
            text = engine::WriteJson(value);
        form.AddField(key, text);
    }
    // Reached with no parts when the text was unreadable, was not an object, had no members or had
    // only null ones.
    if (form.Parts().empty()) form.AddField("this post is null", "0");
    return form;
}

void Utils::CompressDirectory(const std::string&, const std::string&) {}
void Utils::DecompressToDirectory(const std::string&, const std::string&) {}
