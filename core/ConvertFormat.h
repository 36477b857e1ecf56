#pragma once
// Number, time and colour texts of the red-packet screens, and their epoch conversions.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/platform/DateTime.h"

namespace vantrel {

class ConvertFormat {
public:
    static const engine::DateTime Epoch;  // 1970-01-01 00:00:00 UTC

    // "{0:#,0}": 1234567 gives "1,234,567".
    static std::string ConvertNumberToCurrency(int value);
    // Components 0..255 to a colour (alpha 1 when not given).
    static engine::Color ConvertColor(int r, int g, int b);
    static engine::Color ConvertColor(int r, int g, int b, int a);
    // Minutes (not wrapped) and seconds: 3725 gives "62:05".
    static std::string ConvertTimToMS(int sec);
    // Hours (not wrapped at 24), minutes and seconds: 3725 gives "01:02:05".
    static std::string ConvertTimeToHMS(int sec);
    // Whole seconds from the epoch to the value's own wall clock, truncated.
    static int64_t ConvertToTimestamp(const engine::DateTime& value);
    // The epoch plus the seconds, in local time.
    static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
    // From now (UTC) to the end date; a zero span when either text is no date.
    static engine::TimeSpan GetRemainTime(std::string_view eventStartTime, std::string_view eventEndTime);
};

}  // namespace vantrel
