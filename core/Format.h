#pragma once
// The game's one text formatter for numbers, times and dates: composite formats such as
// Format("{0} of {1:N0}", done, total), with the invariant culture ("." decimal point,
// "," group separator).
//
// A placeholder is {index[,alignment][:format]}; "{{" and "}}" stand for braces.
// Formats understood:
//   integers  "D" + n (at least n digits), "N" + n, "F" + n, "G", and custom patterns
//   floats    "N" + n, "F" + n (default 2 decimals), "G" + n, and custom patterns
//   custom    "0" digit or zero, "#" digit or nothing, "." decimal point, "," grouping,
//             "%" percent, 'quoted' and \escaped literals: "00", "000", "#,0", "#.##"
//   none      integers in full; double with up to 15 significant digits, float with 7
//             (scientific as "1E+20" beyond that); bool "True"/"False"; texts as given.
// Doubles are taken at 15 significant digits (floats at 7) before they are rounded to the
// asked decimals, halves away from zero, so 2.675 gives "2.68" with "F2". A value that rounds
// to zero shows no minus sign.
//
// A malformed placeholder or a missing argument logs one error line and stays in the
// result as written, so a bad text never throws and loses nothing around it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg {
public:
    enum class Kind { Int, UInt, Double, Float, Bool, Text, Custom };

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> &&
                                            !std::is_same_v<T, char> && !std::is_same_v<T, bool>,
                                        int> = 0>
    FormatArg(T v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                            !std::is_same_v<T, bool>,
                                        int> = 0>
    FormatArg(T v) : kind_(Kind::UInt), u_(static_cast<uint64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    // Any other type that formats itself: `std::string ToString(std::string_view format) const`
    // (dates and times); without a format its ToString() is used when it has one.
    template <class T, std::enable_if_t<std::is_class_v<T> && !std::is_convertible_v<T, std::string_view> &&
                                            std::is_convertible_v<decltype(std::declval<const T&>().ToString(
                                                                      std::string_view{})),
                                                                  std::string>,
                                        int> = 0>
    FormatArg(const T& v)
        : kind_(Kind::Custom), custom_([v](std::string_view f) {
              // No format: the type's own default text when it has one.
              if constexpr (requires { v.ToString(); }) {
                  if (f.empty()) return std::string(v.ToString());
              }
              return std::string(v.ToString(f));
          }) {}

    Kind kind() const { return kind_; }

    // The value's text for one format ("" is the default text). An unknown standard format
    // logs one error line and gives the default text.
    std::string ToString(std::string_view format = {}) const;

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0.0;
    bool b_ = false;
    std::string text_;
    std::function<std::string(std::string_view)> custom_;
};

// The composite format with its arguments.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
}

// One value in one format, as "{0:format}" would give it: FormatValue(1234.5, "N1").
inline std::string FormatValue(const FormatArg& value, std::string_view format = {}) {
    return value.ToString(format);
}
