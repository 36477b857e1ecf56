/*
 * Turns numbers, seconds and colour components into display texts and engine values, and converts
 * between dates and epoch seconds. The functions keep no state beyond the constant epoch.
 */
#include "core/ConvertFormat.h"

#include "core/Format.h"

namespace vantrel {

using engine::DateTime;

const DateTime ConvertFormat::Epoch(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);

std::string ConvertFormat::ConvertNumberToCurrency(int value) { return Format("{0:#,0}", value); }

engine::Color ConvertFormat::ConvertColor(int r, int g, int b) { return ConvertColor(r, g, b, 255); }

engine::Color ConvertFormat::ConvertColor(int r, int g, int b, int a) {
    // The float divisor avoids integer division, which would turn every component below 255 into
    // 0.
    return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

std::string ConvertFormat::ConvertTimToMS(int sec) { return Format("{0:D2}:{1:D2}", sec / 60, sec % 60); }

std::string ConvertFormat::ConvertTimeToHMS(int sec) {
    return Format("{0:D2}:{1:D2}:{2:D2}", sec / 3600, sec % 3600 / 60, sec % 60);
}

int64_t ConvertFormat::ConvertToTimestamp(const DateTime& value) { return (value - Epoch).Milliseconds64() / 1000; }

DateTime ConvertFormat::UnixTimeStampToDateTime(double unixTimeStamp) {
    return Epoch.AddSeconds(unixTimeStamp).ToLocalTime();
}

// The start text is only checked for being a date; the span runs to the end date and turns
// negative once that has passed.
engine::TimeSpan ConvertFormat::GetRemainTime(std::string_view eventStartTime, std::string_view eventEndTime) {
    auto start = DateTime::Parse(eventStartTime);
    auto end = DateTime::Parse(eventEndTime);
    if (!start || !end) return engine::TimeSpan();
    return *end - DateTime::UtcNow();
}

}  // namespace vantrel
