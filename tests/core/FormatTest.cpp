/*
 * Fixes the text that composite format strings give for numbers, flags, dates and types with a
 * ToString of their own, and how broken placeholders are handled. The number cases run through a
 * table that calls FormatArgs with one argument; the other tests use the variadic Format. A bad
 * placeholder is logged and not thrown, so LogCapture counts error lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Format.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"

namespace {

struct FormatCase {
    std::string format;
    // The argument's own type matters: a float prints with up to 7 significant digits and a double
    // with up to 15.
    FormatArg value;
    std::string expected;
};

// Collects error lines for its lifetime with the console silent. The listener holds this object's
// address, so the destructor must remove it.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetConsole(false);
        id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
    }
    ~LogCapture() {
        engine::Log::RemoveListener(id_);
        engine::Log::SetConsole(true);
    }
    std::vector<std::string> errors;

private:
    int id_;
};

}  // namespace

TEST(FormatTest, NumberFormatsOfTheGame) {
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and by decimal digits: 2.675 gives
    // 2.68 although the nearest double lies slightly below it. A result that rounds to zero loses
    // its minus sign, as -0.4 does under N0. A # shows no digit for zero, so 0.0 under #.## is
    // empty.
    const std::vector<FormatCase> cases = {
        {"{0}", 42, "42"},
        {"{0}", -7, "-7"},
        {"{0}", INT64_MIN, "-9223372036854775808"},
        {"{0}", 4000000000u, "4000000000"},
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -5, "-05"},
        {"{0:000}", 7, "007"},
        {"{0:D2}", 9, "09"},
        {"{0:D2}", -3, "-03"},
        {"{0:D2}", 1234, "1234"},
        {"{0:#,0}", 1234567, "1,234,567"},
        {"{0:#,0}", 999, "999"},
        {"{0:#,0}", -1500, "-1,500"},
        {"{0:#,0}", 0, "0"},
        {"{0:#,0}", 1000, "1,000"},
        {"{0:#,0}", 2.5, "3"},
        {"{0:#,0}", -2.5, "-3"},
        {"{0:#,0}", 1234.4, "1,234"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N0}", 1234.5, "1,235"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:N0}", -0.4, "0"},
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:F2}", 2.675, "2.68"},
        {"{0:F2}", 0.005, "0.01"},
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F2}", 5, "5.00"},
        {"{0:F2}", 1e16, "10000000000000000.00"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F1}", 0.05f, "0.1"},
        {"{0:#.##}", 2.5, "2.5"},
        {"{0:#.##}", 2.0, "2"},
        {"{0:#.##}", 0.456, ".46"},
        {"{0:#.##}", 1.999, "2"},
        {"{0:#.##}", 0.0, ""},
        {"{0:#.##}", 25000 / 10000.0, "2.5"},
        {"{0:0.0%}", 0.256, "25.6%"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0f / 3.0f, "0.3333333"},
        {"{0}", 2.5, "2.5"},
        {"{0}", 100.0, "100"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 1e-5, "1E-05"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", -0.0, "0"},
        {"{0}", 0.05, "0.05"},
        {"{0}", 16777216.0f, "1.677722E+07"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatArgs(c.format, std::span<const FormatArg>(&c.value, 1)), c.expected)
            << c.format << " expected " << c.expected;
    }
}

TEST(FormatTest, CompositeTextsMixArgumentsAndAlignment) {
    EXPECT_EQ(Format("{0} of {1:N0}", 3, 12000), "3 of 12,000");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03");
    EXPECT_EQ(Format("{1}{0}", "b", std::string("a")), "ab");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]");
    // Doubled braces are literal: the outer pairs print one brace each, and the inner {0} is
    // replaced.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("score_{0}", 20000), "score_20000");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    EXPECT_EQ(FormatValue(1234567, "N0"), "1,234,567");
}

TEST(FormatTest, TypesThatFormatThemselves) {
    struct Stamp {
        std::string ToString(std::string_view f) const { return f.empty() ? "now" : "at " + std::string(f); }
    };
    // Everything after the first colon goes to ToString, so the second colon belongs to the
    // format.
    EXPECT_EQ(Format("{0} / {0:HH:mm}", Stamp{}), "now / at HH:mm");
    engine::DateTime d(2024, 3, 7, 9, 5, 2);
    EXPECT_EQ(Format("{0}", d), "2024-03-07 09:05:02");
    EXPECT_EQ(Format("{0:yyyy-MM-dd} at {0:HH:mm}", d), "2024-03-07 at 09:05");
}

TEST(FormatTest, BadPlaceholdersStayAsWrittenAndLogOnce) {
    LogCapture log;
    EXPECT_EQ(Format("a {1} b", 1), "a {1} b");
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(Format("x {0", 1), "x {0");
    // The bad {abc} stays as text while the {0} after it is still filled in.
    EXPECT_EQ(Format("{abc} {0}", 1), "{abc} 1");
    EXPECT_EQ(Format("{0,x}", 1), "{0,x}");
    // One line from each of the four calls so far.
    EXPECT_EQ(log.errors.size(), 4u);
    // An unknown standard format gives the default text.
    EXPECT_EQ(Format("{0:Q3}", 12), "12");
    EXPECT_EQ(log.errors.size(), 5u);
}
