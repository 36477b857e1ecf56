/*
 * Stores a date and time as one count of milliseconds since 1970-01-01 on the clock of its kind,
 * and derives year, month, hour and the rest from it on demand. The current time and the local
 * zone come from one mutex-guarded state, which can be frozen, shifted or given a set zone offset.
 * Conversions between local and universal time look up that zone offset, while arithmetic works on
 * the bare count. Text goes through Parse and ToString, which share the calendar helpers with the
 * constructor.
 */
#include "engine/platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// The mutex guards the other three fields. fixedMs replaces the system time, offsetMs is added to
// whichever time is used, and zoneOffset, in seconds ahead of UTC, replaces the system zone.
struct ClockState {
    std::mutex mutex;
    std::optional<int64_t> fixedMs;
    int64_t offsetMs = 0;
    std::optional<int> zoneOffset;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of a year that starts on 1 March. The 153 formula gives the days before a month: 0 for
    // March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 719468 is the count from 0000-03-01 to 1970-01-01, so
    // 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same year starting in March. Day 0 gives era 4, year 369
// of the era and day 306, which is 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down where plain division rounds toward zero. One millisecond before 1970 must fall on
// day -1, not day 0. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t RealNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t CurrentUnixMs() {
    auto& c = Clock();
    std::lock_guard lock(c.mutex);
    return (c.fixedMs ? *c.fixedMs : RealNowMs()) + c.offsetMs;
}

// Seconds the local zone is ahead of UTC at the given instant.
int64_t ZoneOffsetAt(int64_t unixSeconds) {
    {
        // The inner block drops the lock before the system zone lookup.
        auto& c = Clock();
        std::lock_guard lock(c.mutex);
        if (c.zoneOffset) return *c.zoneOffset;
    }
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the system can't convert the time, the zone counts as UTC.
    if (!::localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Unix seconds of a local civil time (seconds since 1970 of the local wall clock).
int64_t LocalCivilToUnix(int64_t civilSeconds) {
    {
        // The lock must end with this block: ZoneOffsetAt takes the same mutex, which is not
        // recursive, so holding it would deadlock.
        auto& c = Clock();
        std::lock_guard lock(c.mutex);
        if (c.zoneOffset) return civilSeconds - *c.zoneOffset;
    }
    // Two passes settle the offset across a daylight-saving change.
    int64_t guess = civilSeconds - ZoneOffsetAt(civilSeconds);
    // The first pass looks up the offset as if the civil time were UTC; this one looks it up at
    // the corrected instant. One hour ahead of UTC, civil 7200 gives guess 3600 and result 3600.
    return civilSeconds - ZoneOffsetAt(guess);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads 1..maxDigits digits.
bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& out) {
    int n = 0, count = 0;
    // Stops after maxDigits and leaves further digits unread, so Parse rejects a month of 123 when
    // it finds 3 where the separator belongs.
    while (i < s.size() && IsDigit(s[i]) && count < maxDigits) {
        n = n * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    if (count == 0) return false;
    out = n;
    return true;
}

// The sign is not counted in the width: -5 at width 4 gives -0005. Longer numbers are not cut.
void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

}  // namespace

// Out-of-range parts roll over instead of failing. Month 14 of 2023 becomes February 2024, month 0
// is December of the year before, and hour 25 runs into the next day.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + FloorDiv(m0, 12);
    int m = static_cast<int>(m0 - FloorDiv(m0, 12) * 12) + 1;
    int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
    ms_ = days * kMsPerDay + static_cast<int64_t>(hour) * 3600000 + static_cast<int64_t>(minute) * 60000 +
          static_cast<int64_t>(second) * 1000 + millisecond;
}

DateTime DateTime::UtcNow() {
    return DateTime(CurrentUnixMs(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    // Read once, so the zone offset belongs to the same instant it is added to.
    int64_t ms = CurrentUnixMs();
    return DateTime(ms + ZoneOffsetAt(FloorDiv(ms, 1000)) * 1000, DateTimeKind::Local);
}

DateTime DateTime::Today() {
    return Now().Date();
}

int64_t DateTime::UnixSeconds() {
    return FloorDiv(CurrentUnixMs(), 1000);
}
int64_t DateTime::UnixMilliseconds() {
    return CurrentUnixMs();
}

// seconds is a true instant. For a kind other than Utc it is shifted to local wall time, so
// Unspecified is treated like Local.
DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    if (kind == DateTimeKind::Utc) return DateTime(seconds * 1000, DateTimeKind::Utc);
    return DateTime((seconds + ZoneOffsetAt(seconds)) * 1000, kind);
}

// Drops the milliseconds, rounding down. Unspecified values are read as local time.
int64_t DateTime::ToUnixSeconds() const {
    int64_t civilSeconds = FloorDiv(ms_, 1000);
    if (kind_ == DateTimeKind::Utc) return civilSeconds;
    return LocalCivilToUnix(civilSeconds);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // An unspecified time is taken to be local already, so just the kind changes.
    if (kind_ == DateTimeKind::Unspecified) return DateTime(ms_, DateTimeKind::Local);
    int64_t offset = ZoneOffsetAt(FloorDiv(ms_, 1000));
    return DateTime(ms_ + offset * 1000, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // ToUnixSeconds loses the part below a second, so it is saved here and added back. Rounding
    // down keeps it in 0..999 before 1970 too.
    int64_t sub = ms_ - FloorDiv(ms_, 1000) * 1000;
    return DateTime(ToUnixSeconds() * 1000 + sub, DateTimeKind::Utc);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
    return d;
}
// Stays within 0 and one day before 1970 as well: -1 ms gives 23:59:59.999. The hour, minute,
// second and millisecond getters depend on this.
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan::FromMilliseconds(ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay);
}
int DateTime::Hour() const {
    return static_cast<int>(TimeOfDay().Milliseconds64() / 3600000);
}
int DateTime::Minute() const {
    return static_cast<int>(TimeOfDay().Milliseconds64() / 60000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TimeOfDay().Milliseconds64() / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(TimeOfDay().Milliseconds64() % 1000);
}

int DateTime::DayOfWeek() const {
    int64_t days = FloorDiv(ms_, kMsPerDay);  // 1970-01-01 was a Thursday
    // 0 is Sunday. Day 0 gives 4, and adding 7 keeps earlier days from going negative: day -1
    // gives 3, Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    int64_t days = FloorDiv(ms_, kMsPerDay);
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay, kind_);
}

int DateTime::DaysInMonth(int year, int month) {
    // Guards the table index below; 0 means there is no such month.
    if (month < 1 || month > 12) return 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

DateTime DateTime::AddMilliseconds(double ms) const {
    return DateTime(ms_ + static_cast<int64_t>(std::llround(ms)), kind_);
}

DateTime DateTime::operator+(TimeSpan t) const {
    return DateTime(ms_ + t.Milliseconds64(), kind_);
}
DateTime DateTime::operator-(TimeSpan t) const {
    return DateTime(ms_ - t.Milliseconds64(), kind_);
}
// Subtracts the stored counts without looking at the kinds, so a Local and a Utc value differ by
// their clock readings, not by elapsed time.
TimeSpan DateTime::operator-(const DateTime& other) const {
    return TimeSpan::FromMilliseconds(ms_ - other.ms_);
}

// Handles the format one run of equal letters at a time, the run's length choosing the width.
// There is no escape: the letters y, M, d, H, m, s and f are replaced wherever they stand, and
// other characters are copied.
std::string DateTime::ToString(std::string_view format) const {
    int y, mo, d;
    CivilFromDays(FloorDiv(ms_, kMsPerDay), y, mo, d);
    std::string out;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < format.size() && format[i + n] == c) ++n;
        return n;
    };
    while (i < format.size()) {
        char c = format[i];
        size_t n = run(c);
        switch (c) {
            case 'y':
                if (n >= 4)
                    AppendPadded(out, y, static_cast<int>(n));
                else
                    AppendPadded(out, ((y % 100) + 100) % 100, n == 1 ? 1 : 2);
                break;
            case 'M':
                AppendPadded(out, mo, n >= 2 ? 2 : 1);
                break;
            case 'd':
                AppendPadded(out, d, n >= 2 ? 2 : 1);
                break;
            case 'H':
                AppendPadded(out, Hour(), n >= 2 ? 2 : 1);
                break;
            case 'm':
                AppendPadded(out, Minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                AppendPadded(out, Second(), n >= 2 ? 2 : 1);
                break;
            case 'f': {
                std::string f;
                AppendPadded(f, Millisecond(), 3);
                // Cuts without rounding: 45 ms is 045, so ff gives 04. More than three letters add
                // no digits.
                out += f.substr(0, std::min<size_t>(n, 3));
                break;
            }
            default:
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

// Reads year, month and day, then optionally hours and minutes, seconds and a fraction. Blanks
// around the text are ignored, and a mismatch gives nullopt. A short year is taken literally: 24
// is the year 24.
std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    std::string_view s = text.substr(b, e - b);
    size_t i = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    if (!ReadNumber(s, i, 4, y)) return std::nullopt;
    if (i >= s.size() || (s[i] != '-' && s[i] != '/')) return std::nullopt;
    // The second separator must equal the first, so 2024-01/02 is refused.
    char sep = s[i++];
    if (!ReadNumber(s, i, 2, mo)) return std::nullopt;
    if (i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    if (!ReadNumber(s, i, 2, d)) return std::nullopt;
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
        while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
        if (!ReadNumber(s, i, 2, h)) return std::nullopt;
        if (i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        if (!ReadNumber(s, i, 2, mi)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!ReadNumber(s, i, 2, sec)) return std::nullopt;
            if (i < s.size() && s[i] == '.') {
                ++i;
                int digits = 0, frac = 0;
                while (i < s.size() && IsDigit(s[i])) {
                    // Digits past the third are read but dropped. Shorter fractions are scaled up
                    // below, so .5 becomes 500 ms.
                    if (digits < 3) frac = frac * 10 + (s[i] - '0');
                    ++digits;
                    ++i;
                }
                if (digits == 0) return std::nullopt;
                for (int k = digits; k < 3; ++k) frac *= 10;
                ms = frac;
            }
        }
        // Leftover text fails, including a zone suffix such as Z; the kind comes from the caller
        // alone.
        if (i != s.size()) return std::nullopt;
    }
    // Needed because the constructor would roll 2023-02-30 over to 2 March. The month is tested
    // before DaysInMonth uses it.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59) {
        return std::nullopt;
    }
    return DateTime(y, mo, d, h, mi, sec, ms, kind);
}

// Freezes the time at this instant. An offset from OffsetClock is still added to it.
void DateTime::SetClock(int64_t unixMilliseconds) {
    auto& c = Clock();
    std::lock_guard lock(c.mutex);
    c.fixedMs = unixMilliseconds;
}

void DateTime::OffsetClock(double seconds) {
    auto& c = Clock();
    std::lock_guard lock(c.mutex);
    // Calls add up: 1.5 and then 2 move the clock 3500 ms ahead.
    c.offsetMs += static_cast<int64_t>(std::llround(seconds * 1000.0));
}

// nullopt goes back to the system zone.
void DateTime::SetTimeZoneOffset(std::optional<int> seconds) {
    auto& c = Clock();
    std::lock_guard lock(c.mutex);
    c.zoneOffset = seconds;
}

// Clears the three settings under one lock, so other threads can't see a partly reset clock.
void DateTime::ResetClock() {
    auto& c = Clock();
    std::lock_guard lock(c.mutex);
    c.fixedMs.reset();
    c.offsetMs = 0;
    c.zoneOffset.reset();
}

}  // namespace engine
