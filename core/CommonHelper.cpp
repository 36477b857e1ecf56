/*
 * Builds countdown texts, converts time stamps, calculates with (value, unit) amounts and fetches
 * the date over the network. The network readers pass each raw reply through a strict parser that
 * gives nullopt for anything off-format; the blocking reader then falls back to the dummy date,
 * the callback reader to the device clock. Amounts are normalised by a shared carry step that
 * leaves the value at 1000 or below, and the comparisons and the subtraction rely on that form
 * because they look at the units first. The text builder and the retry counter are plain statics
 * of each twin, so calls that use them must not overlap on two threads.
 */
#include "core/CommonHelper.h"

#include <charconv>
#include <cmath>
#include <random>

#include "core/Format.h"
#include "core/HttpHelper.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TcpClient.h"

namespace {

constexpr int kNistAttempts = 5;
// Tested with <=, so the counter values 0 to 4 each allow one more call: five further calls, and
// at most 30 attempts with the first one.
constexpr int kNistFurtherCalls = 4;

// Accepts decimal digits only, so a sign, a space or a text that ends too early gives nullopt
// instead of a partial number.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Compares a built date with the digits it came from. A day such as 30 February passes the digit
// checks, but no real date can carry those fields.
bool SameFields(const engine::DateTime& d, int y, int mo, int day, int h, int mi, int s) {
    return d.Year() == y && d.Month() == mo && d.Day() == day && d.Hour() == h && d.Minute() == mi && d.Second() == s;
}

}  // namespace

// The builder is emptied first because it is shared by all calls of the twin, and the caller gets
// a copy of it. Under one hour the hour part is left out: 3599 with type 0 gives "59:59".
template <class Twin>
std::string CommonHelperFunctions<Twin>::ConvertToTime(int time, int type) {
    sb_.clear();
    sb_.reserve(32);
    if (time >= 3600) {
        if (time < 36000) sb_ += '0';
        sb_ += std::to_string(time / 3600);
        sb_ += ':';
    }
    // 600 seconds are ten minutes, so the zero is added just when the minutes have a single digit.
    if (time % 3600 < 600) sb_ += '0';
    sb_ += std::to_string(time % 3600 / 60);
    if (type == 0) {
        sb_ += ':';
        if (time % 60 < 10) sb_ += '0';
        sb_ += std::to_string(time % 60);
    }
    return std::string(sb_);
}

template <class Twin>
std::string CommonHelperFunctions<Twin>::ConvertToTimeEx(int time) {
    return Format("{0:00}:{1:00}:{2:00}", time / 3600, time % 3600 / 60, time % 60);
}

template <class Twin>
std::string CommonHelperFunctions<Twin>::ParseTimeSeconds(int t, int type) {
    const std::string h = std::to_string(t % 86400 / 3600), m = std::to_string(t % 3600 / 60),
                      s = std::to_string(t % 60);
    if (t > 86399) {
        std::string text = std::to_string(t / 86400) + "d" + h + "h" + m + "min";
        return type == 0 ? text + s + "s" : text;
    }
    if (t >= 3600) return type == 0 ? h + "h" + m + "min" + s + "s" : h + "h" + m + "min";
    // Under one hour the type no longer matters: 61 gives "1min1s" either way.
    if (t >= 60) return m + "min" + s + "s";
    return std::to_string(t) + "s";
}

template <class Twin>
int64_t CommonHelperFunctions<Twin>::GetTimeStamp() {
    const int64_t ms = engine::DateTime::UnixMilliseconds();
    int64_t seconds = ms / 1000, rest = ms % 1000;
    // Integer division truncates toward zero, so a clock before 1970 leaves a negative rest.
    // Moving it into 0..999 lets the rounding below work for both signs: -1 ms becomes second -1
    // with rest 999, which rounds up to 0.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // A rest of exactly 500 goes to the even second: 1500 ms and 2500 ms both give 2.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return seconds;
}

template <class Twin>
engine::DateTime CommonHelperFunctions<Twin>::GetLocalTime(int64_t unixTimeStamp, bool accurateToMilliseconds) {
    // The epoch is written as 08:00 device-local time and then taken to UTC, so converting back at
    // the end gives 1970-01-01 08:00 for stamp 0 whatever the device's zone is.
    engine::DateTime start =
        engine::DateTime(1970, 1, 1, 8, 0, 0, 0, engine::DateTimeKind::Local).ToUniversalTime();
    engine::DateTime sum = accurateToMilliseconds ? start.AddMilliseconds(static_cast<double>(unixTimeStamp))
                                                  : start.AddSeconds(static_cast<double>(unixTimeStamp));
    return sum.ToLocalTime();
}

template <class Twin>
engine::DateTime CommonHelperFunctions<Twin>::GetUtcTime() {
    return engine::DateTime::UtcNow();
}

template <class Twin>
std::string CommonHelperFunctions<Twin>::GetUtcTimeString() {
    return UtcNowToString(engine::DateTime::UtcNow());
}

template <class Twin>
std::string CommonHelperFunctions<Twin>::UtcNowToString(const engine::DateTime& date) {
    return date.ToString("MM/dd/yyyy HH:mm:ss");
}

template <class Twin>
std::string CommonHelperFunctions<Twin>::GetUtcTimeStringNonHours() {
    return engine::DateTime::UtcNow().ToString("MM/dd/yyyy");
}

// The same day as GetDefaultUTCTime, in the format of GetUtcTimeStringNonHours; change the two
// together.
template <class Twin>
std::string CommonHelperFunctions<Twin>::GetDefaultUTCTimeString() {
    return "01/01/2000";
}

template <class Twin>
engine::DateTime CommonHelperFunctions<Twin>::GetDefaultUTCTime() {
    return engine::DateTime(2000, 1, 1);
}

template <class Twin>
engine::DateTime CommonHelperFunctions<Twin>::GetDummyDate() {
    return engine::DateTime(1000, 1, 1);
}

template <class Twin>
std::optional<engine::DateTime> CommonHelperFunctions<Twin>::ReadNistReply(std::string_view reply) {
    // The length test must come first, since substr throws when its start lies past the end of a
    // short reply.
    if (reply.size() < 48 || reply.substr(38, 9) != "UTC(NIST)") return std::nullopt;
    auto jd = Digits(reply, 1, 5), yr = Digits(reply, 7, 2), mo = Digits(reply, 10, 2), dy = Digits(reply, 13, 2),
         hr = Digits(reply, 16, 2), mm = Digits(reply, 19, 2), sc = Digits(reply, 22, 2);
    if (!jd || !yr || !mo || !dy || !hr || !mm || !sc) return std::nullopt;
    // The reply has a two-digit year, and the five-digit day number before it picks the century:
    // day 60310 with year 24 gives 2024.
    const int year = *yr + (*jd > 51544 ? 2000 : 1999);
    engine::DateTime when(year, *mo, *dy, *hr, *mm, *sc, 0, engine::DateTimeKind::Utc);
    if (!SameFields(when, year, *mo, *dy, *hr, *mm, *sc)) return std::nullopt;
    return when;
}

// Tries random hosts until one reply parses, then calls itself again while the retry counter
// allows. Each attempt can wait for both the connect and the receive timeout. With no usable host
// list the further calls still run, but they open no connection and end in the dummy date.
template <class Twin>
engine::DateTime CommonHelperFunctions<Twin>::GetNISTDate() {
    std::minstd_rand random(static_cast<unsigned>(engine::DateTime::Now().Millisecond()));
    std::optional<engine::DateTime> result;
    std::optional<engine::Json> hosts = engine::Settings::Get("networkTime.hosts");
    const int port = engine::Settings::GetInt("networkTime.port", 13);
    const int connectMs = engine::Settings::GetInt("networkTime.connectTimeoutMs", 2000);
    const int receiveMs = engine::Settings::GetInt("networkTime.receiveTimeoutMs", 2000);
    if (hosts && hosts->is_array() && !hosts->empty()) {
        for (int attempt = 0; attempt < kNistAttempts && !result; ++attempt) {
            const engine::Json& host = (*hosts)[random() % hosts->size()];
            // An entry that is not a string still uses up one of the attempts.
            if (!host.is_string()) continue;
            engine::TcpClient socket;
            std::string reply;
            if (!socket.Connect(host.get<std::string>(), port, connectMs) || !socket.ReceiveAll(reply, receiveMs, 4096))
                continue;
            result = ReadNistReply(reply);
        }
    }
    if (!result && count_gettime <= kNistFurtherCalls) {
        ++count_gettime;
        return GetNISTDate();
    }
    // Reached after a success as well as after the last failure, so the next caller starts with
    // the full number of retries.
    count_gettime = 0;
    const engine::DateTime date = result.value_or(GetDummyDate());
    // Rebuilt field by field so that the dummy date is marked UTC too, like a date from a server.
    return engine::DateTime(date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second(), 0,
                            engine::DateTimeKind::Utc);
}

template <class Twin>
std::optional<engine::DateTime> CommonHelperFunctions<Twin>::ReadTimePage(std::string_view body) {
    engine::Json page = engine::ParseJsonQuiet(body);
    if (page.is_discarded() || !page.is_object()) return std::nullopt;
    auto field = page.find("t");
    if (field == page.end() || !field->is_string()) return std::nullopt;
    const std::string t = field->get<std::string>();
    // "MM/dd/yyyy HH:mm:ss": the page sends a 24-hour clock.
    if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    auto mo = Digits(t, 0, 2), dy = Digits(t, 3, 2), yr = Digits(t, 6, 4), hr = Digits(t, 11, 2),
         mi = Digits(t, 14, 2), sc = Digits(t, 17, 2);
    if (!mo || !dy || !yr || !hr || !mi || !sc) return std::nullopt;
    engine::DateTime when(*yr, *mo, *dy, *hr, *mi, *sc, 0, engine::DateTimeKind::Utc);
    if (!SameFields(when, *yr, *mo, *dy, *hr, *mi, *sc)) return std::nullopt;
    return when;
}

// The callback may be empty. When the address is refused it runs before this function returns;
// otherwise it runs when the request reports its reply, so callers must cope with both orders.
template <class Twin>
void CommonHelperFunctions<Twin>::GetNISTDateEx(std::function<void(engine::DateTime)> callback) {
    const std::string url = engine::Settings::GetString("networkTime.timePageUrl", "");
    if (!RedPacketData::IsAllowedUrlPrefix(url)) {
        engine::Log::Error("CommonHelper: the setting networkTime.timePageUrl is not an https address (or http on a "
                           "loopback or test host); the device time is used");
        if (callback) callback(engine::DateTime::UtcNow());
        return;
    }
    HttpHelper::Request(
        url, MethodTypeInfo::GET, {},
        [callback = std::move(callback)](const HttpReply& reply) {
            // A reply without text and the literal text "error" both count as a failed fetch;
            // other text goes to the parser.
            const std::string* text = std::get_if<std::string>(&reply);
            std::optional<engine::DateTime> when;
            if (!text || *text == "error")
                engine::Log::Error("CommonHelper: the time page could not be fetched; the device time is used");
            else if (!(when = ReadTimePage(*text)))
                engine::Log::Error("CommonHelper: the time page is unreadable; the device time is used");
            if (callback) callback(when.value_or(engine::DateTime::UtcNow()));
        },
        ResponseTypeInfo::TEXT);
}

template <class Twin>
void CommonHelperFunctions<Twin>::GetNISTDateExString(std::function<void(std::string)> callback) {
    GetNISTDateEx([callback = std::move(callback)](engine::DateTime date) {
        // The wrapping lambda is never empty itself, so an empty callback has to be caught here.
        if (callback) callback(UtcNowToString(date));
    });
}

// ---- large amounts ----

template <class Twin>
float CommonHelperFunctions<Twin>::FixNumber(float& value, int& unit) {
    while (value < 1000 && unit > 0) {
        --unit;
        value *= 1000;
    }
    return value;
}

template <class Twin>
double CommonHelperFunctions<Twin>::FixNumber(double& value, int& unit) {
    while (value < 1000 && unit > 0) {
        --unit;
        value *= 1000;
    }
    return value;
}

// Carries upward: (2500000, 0) becomes (2500, 1) and then (2.5, 2). Exactly 1000 is not carried.
// The value must be finite, since infinity stays above 1000 however often it is divided.
template <class Twin>
int CommonHelperFunctions<Twin>::FixUnit(double& value, int& unit) {
    while (value > 1000) {
        value /= 1000;
        ++unit;
    }
    return unit;
}

// Scales the amount with the smaller unit into the larger one before adding: (500, 0) plus (2, 1)
// gives 2 + 0.5, so (2.5, 1).
template <class Twin>
void CommonHelperFunctions<Twin>::AddValue(double& value, int& unit, double valueAdd, int unitAdd, int times) {
    if (unitAdd < unit) {
        value += valueAdd * times * std::pow(0.001, unit - unitAdd);
    } else {
        value = valueAdd * times + value * std::pow(0.001, unitAdd - unit);
        unit = unitAdd;
    }
    FixUnit(value, unit);
}

// Subtracts and stops at (0, 0) instead of going negative. The inputs are copies, so the caller
// may pass the same variables as outputs. A first amount with the smaller unit counts as the
// smaller one without a look at the values, so both should come in normalised.
template <class Twin>
void CommonHelperFunctions<Twin>::MinusValue(double value, int unit, double valueMinus, int unitMinus,
                                              double& valueOut, int& unitOut) {
    const int d = unit - unitMinus;
    if (d < 0) {
        valueOut = 0;
        unitOut = 0;
        return;
    }
    // Beyond five units apart the subtracted part is too small to matter and is skipped.
    if (d <= 5) value -= valueMinus * std::pow(0.001, d);
    if (value < 0) {
        valueOut = 0;
        unitOut = 0;
        return;
    }
    // FixNumber goes down far enough to lift a small remainder and FixUnit carries it back: (1.5,
    // 2) minus (600, 1) leaves (0.9, 2), which becomes (900000, 0) and then (900, 1).
    FixNumber(value, unit);
    FixUnit(value, unit);
    valueOut = value;
    unitOut = unit;
}

template <class Twin>
double CommonHelperFunctions<Twin>::GetRealValue(double value, int unit) {
    return value * std::pow(1000.0, unit);
}

// The first two parameters are outputs only; their old contents are overwritten. An exchange of
// (500, 1) with factor 3 and unit step 1 gives (1500, 2), carried to (1.5, 3).
template <class Twin>
void CommonHelperFunctions<Twin>::GetRealExchangeCoins(double& coins, int& unit, double exchange, int unitExchange,
                                                        double factor, int coinExchangeUnit) {
    coins = exchange * factor;
    unit = unitExchange + coinExchangeUnit;
    FixUnit(coins, unit);
}

// True when the second amount is at most the first. The values count only when the units are
// equal, so both amounts must be normalised.
template <class Twin>
bool CommonHelperFunctions<Twin>::IsEqualOrSmaller(double valueBigger, int unitBigger, double valueSmaller,
                                                    int unitSmaller) {
    if (unitBigger != unitSmaller) return unitBigger > unitSmaller;
    return valueSmaller <= valueBigger;
}

template <class Twin>
bool CommonHelperFunctions<Twin>::IsSmaller(double valueBigger, int unitBigger, double valueSmaller,
                                             int unitSmaller) {
    return !IsEqualOrSmaller(valueBigger, unitBigger, valueSmaller, unitSmaller);
}

// Tells how many times the second amount fits into the first. The quotient is moved to smaller
// units before rounding down so that the floor drops little: (5, 2) by (2, 1) is (2.5, 1), then
// (2500, 0). If the first unit is the smaller one, unitOut stays negative.
template <class Twin>
void CommonHelperFunctions<Twin>::GetTimesValue(double coins, int unit, double valueIn, int unitIn, double& valueOut,
                                                 int& unitOut) {
    unitOut = unit - unitIn;
    double v = coins / valueIn;
    while (v < 1000 && unitOut > 0) {
        --unitOut;
        v *= 1000;
    }
    valueOut = std::floor(v);
}

// The member bodies exist only in this source file, so each twin has to be instantiated here or
// its callers will not link.
template class CommonHelperFunctions<CommonHelper>;
template class CommonHelperFunctions<NCommonHelper>;
