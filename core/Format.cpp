/*
 * Turns numbers and other arguments into text and fills them into patterns such as "{0,5:N1}".
 * FormatArgs finds the placeholders and asks each argument for its text; for numbers,
 * FormatArg::ToString builds a Decimal, and FormatNumber sends it to Fixed, General or Custom
 * according to the format. These three round with RoundNumber on the decimal digits, so binary
 * arithmetic plays no part after the conversion. A malformed placeholder is logged and copied as
 * written, and the rest of the pattern is still filled in.
 */
#include "core/Format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Log.h"

namespace {

// A decimal number: value = 0.d1 d2 d3 ... x 10^scale, digits without trailing zeros.
struct Decimal {
    // Zero is kept in one form: no digits, scale 0 and no sign. Without that a minus could appear
    // before a plain 0.
    bool negative = false;
    std::string digits;  // empty for zero
    // Number of digits before the decimal point, zero or less for values under 1: 12.5 is "125"
    // with scale 2, and 0.05 is "5" with scale -1.
    int scale = 0;
};

void StripTrailingZeros(Decimal& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal n;
    n.negative = negative && v != 0;
    n.digits = std::to_string(v);
    if (v == 0) n.digits.clear();
    // The scale is taken before the zeros are stripped: 1200 becomes "12" with scale 4, so its
    // size is kept.
    n.scale = static_cast<int>(n.digits.size());
    StripTrailingZeros(n);
    return n;
}

Decimal FromSigned(int64_t v) {
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude
    // 9223372036854775808 does not fit the signed type.
    uint64_t mag = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// `precision` significant digits, correctly rounded from the binary value.
Decimal FromFloating(double v, int precision) {
    Decimal n;
    if (v == 0.0) return n;
    n.negative = std::signbit(v);
    char buf[64];
    // The e format puts one digit before the point, hence precision - 1 after it. 12.5 prints as
    // 1.25 followed by zeros and e+01.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    std::string s(buf);
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') n.digits += s[i];
    // The printed exponent counts from after the first digit, the scale from before it, hence + 1:
    // e+01 gives scale 2 for 12.5.
    n.scale = std::stoi(s.substr(e + 1)) + 1;
    StripTrailingZeros(n);
    if (n.digits.empty()) n.negative = false;
    return n;
}

// Keeps `pos` digits (counted from the first), rounding the rest half away from zero.
void RoundNumber(Decimal& n, int pos) {
    // pos may lie past the last digit, which only strips trailing zeros, or below 0, which leaves
    // nothing: 0.04 with no decimals has scale -1, so pos is -1 and the result is zero.
    std::string& d = n.digits;
    int len = static_cast<int>(d.size());
    int i = 0;
    while (i < pos && i < len) ++i;
    // The first dropped digit decides. Nines before it are skipped because the carry turns them
    // into zeros, which are not stored.
    if (i == pos && i < len && d[i] >= '5') {
        while (i > 0 && d[i - 1] == '9') --i;
        if (i > 0) {
            d[i - 1]++;
        } else {
            // The carry ran past the first digit, so the number gains a place: 9.96 to one decimal
            // is "996" with scale 1, and becomes "1" with scale 2, which is 10.
            n.scale++;
            d[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d[i - 1] == '0') --i;
    }
    d.resize(i);
    if (i == 0) {
        n.scale = 0;
        // A negative number rounded away loses its sign, so -0.4 without decimals prints as "0".
        n.negative = false;
    }
}

char DigitAt(const Decimal& n, int index) {
    // Indexes outside the digits read as '0'. This brings back stripped trailing zeros and
    // supplies the zeros after the point in a number such as 0.05, where the index starts below 0.
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[index] : '0';
}

// Integer part of a rounded number, optionally grouped by three.
std::string IntegerPart(const Decimal& n, bool group) {
    std::string s;
    if (n.scale <= 0) return "0";
    for (int i = 0; i < n.scale; ++i) {
        // A comma goes where a multiple of three digits is left: 1234567 has scale 7, so commas
        // fall before indexes 1 and 4, giving 1,234,567.
        if (group && i > 0 && (n.scale - i) % 3 == 0) s += ',';
        s += DigitAt(n, i);
    }
    return s;
}

std::string Fixed(Decimal n, int decimals, bool group) {
    // The decimals wanted are counted from the point, so the scale is added to get a digit count.
    // Rounding may raise the scale, and the lines below must use the new one.
    RoundNumber(n, n.scale + decimals);
    std::string s = n.negative ? "-" : "";
    s += IntegerPart(n, group);
    if (decimals > 0) {
        s += '.';
        for (int i = 0; i < decimals; ++i) s += DigitAt(n, n.scale + i);
    }
    return s;
}

std::string General(Decimal n, int precision) {
    RoundNumber(n, precision);
    if (n.digits.empty()) return "0";
    std::string s = n.negative ? "-" : "";
    int len = static_cast<int>(n.digits.size());
    // Exponent form starts when the integer part has more digits than the precision, or when more
    // than three zeros follow the point: 0.0001 has scale -3 and stays plain, 0.00001 has scale -4
    // and becomes "1E-05".
    if (n.scale > precision || n.scale < -3) {
        s += n.digits[0];
        if (len > 1) {
            s += '.';
            s.append(n.digits, 1, std::string::npos);
        }
        int exp = n.scale - 1;
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        s += buf;
        return s;
    }
    if (n.scale <= 0) {
        s += "0.";
        s.append(static_cast<size_t>(-n.scale), '0');
        s += n.digits;
        return s;
    }
    for (int i = 0; i < n.scale; ++i) s += DigitAt(n, i);
    if (len > n.scale) {
        s += '.';
        s.append(n.digits, static_cast<size_t>(n.scale), std::string::npos);
    }
    return s;
}

// Custom patterns ("00", "#,0", "#.##", "0.0%"), first section only.
std::string Custom(Decimal n, std::string_view format) {
    size_t end = format.find(';');
    if (end != std::string_view::npos) format = format.substr(0, end);

    // A first pass only measures the pattern; the second one, further down, writes. firstDigit and
    // lastDigit mark the span from the first to the last '0' placeholder, and decimalPos the
    // number of placeholders before the point.
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0, scaleAdjust = 0;
    bool thousandSeps = false;
    int thousandPos = -1, thousandCount = 0;
    for (size_t k = 0; k < format.size(); ++k) {
        char ch = format[k];
        switch (ch) {
            case '#': digitCount++; break;
            case '0':
                if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                digitCount++;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                // What a comma means depends on its place, known only after the whole pattern is
                // read. Here its position is noted, and adjacent commas are counted together.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            thousandCount++;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%': scaleAdjust += 2; break;
            case '\'':
            case '"':
                // Quoted text is skipped here, as its '0' or '#' characters are literals and must
                // not count as placeholders.
                while (k + 1 < format.size() && format[++k] != ch) {
                }
                break;
            case '\\':
                if (k + 1 < format.size()) ++k;
                break;
            default: break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // Commas directly before the point scale instead of group: "0," divides by 1000 and "0,,"
        // by 1000000, while the comma in "#,0" turns on grouping.
        if (thousandPos == decimalPos)
            scaleAdjust -= thousandCount * 3;
        else
            thousandSeps = true;
    }
    if (!n.digits.empty()) {
        n.scale += scaleAdjust;
        // Scaling comes before rounding. For 0.1234 and "0.0%" the scale goes from 0 to 2, and 2 +
        // 2 - 1 = 3 digits are kept, giving 12.3%.
        RoundNumber(n, n.scale + digitCount - decimalPos);
    } else {
        n.negative = false;
        n.scale = 0;
    }
    // From here both marks are positions around the point: 1 is the units place, 0 the first
    // decimal, -1 the second. "0.00" gives firstDigit 1 and lastDigit -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = n.scale > decimalPos ? n.scale : decimalPos;
    // Positive when the number has more integer digits than the pattern has places for, negative
    // when it has fewer.
    int adjust = n.scale - decimalPos;

    std::vector<int> sepPos;
    if (thousandSeps) {
        // Separators are needed for the integer digits or the forced zeros, whichever reach
        // further left. 1234567 gives positions 3 and 6, used up from the back as the output runs
        // from left to right.
        int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int g = 3; numDigits > g; g += 3) sepPos.push_back(g);
    }
    int sepCtr = static_cast<int>(sepPos.size()) - 1;

    std::string out = n.negative ? "-" : "";
    size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < n.digits.size() ? n.digits[cur] : '\0'; };
    auto maybeSeparator = [&]() {
        if (thousandSeps && digPos > 1 && sepCtr >= 0 && digPos == sepPos[sepCtr] + 1) {
            out += ',';
            sepCtr--;
        }
    };
    bool decimalWritten = false;
    for (size_t k = 0; k < format.size(); ++k) {
        char ch = format[k];
        // Surplus integer digits all go out before the first placeholder, so none is lost: 123
        // with "00" writes 1 here, then 2 and 3 in the two places.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                char c = nextDigit();
                if (c) {
                    out += c;
                    ++cur;
                } else {
                    out += '0';
                }
                maybeSeparator();
                digPos--;
                adjust--;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                // The number has no digit for this place. A '0' at or left of it in the pattern
                // forces a zero, so 7 gives "07" with "00" but "7" with "#0".
                if (adjust < 0) {
                    adjust++;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    c = nextDigit();
                    // Once the digits run out, zeros continue up to the last '0' placeholder: 1.5
                    // gives "1.50" with "0.00" and "1.5" with "#.##".
                    if (c)
                        ++cur;
                    else
                        c = digPos > lastDigit ? '0' : '\0';
                }
                if (c) {
                    out += c;
                    maybeSeparator();
                }
                digPos--;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if something follows it, a forced zero or a remaining
                // digit; 3 with "#.##" stays "3".
                if (lastDigit < 0 || (decimalPos < digitCount && nextDigit())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%': out += '%'; break;
            case ',': break;
            case '\'':
            case '"':
                while (k + 1 < format.size() && format[++k] != ch) out += format[k];
                break;
            case '\\':
                if (k + 1 < format.size()) out += format[++k];
                break;
            default: out += ch; break;
        }
    }
    return out;
}

// "N2" -> letter 'N', precision 2; -1 when no digits follow. False when not a standard format.
bool ParseStandard(std::string_view f, char& letter, int& precision) {
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    // A standard format is one letter and at most two digits. Anything else, including a letter
    // followed by other text, goes to Custom.
    if (f.size() > 3) return false;
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(f[i]))) return false;
            precision = precision * 10 + (f[i] - '0');
        }
    }
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    return true;
}

std::string FormatNumber(const Decimal& n, bool isInteger, int defaultPrecision, std::string_view f) {
    char letter = 0;
    int precision = -1;
    if (f.empty()) return isInteger ? Fixed(n, 0, false) : General(n, defaultPrecision);
    if (ParseStandard(f, letter, precision)) {
        switch (letter) {
            case 'D':
                if (isInteger) {
                    std::string digits = Fixed(n, 0, false);
                    // The sign is taken off before padding so that the zeros land behind it: -5
                    // with "D3" gives "-005".
                    bool neg = !digits.empty() && digits[0] == '-';
                    if (neg) digits.erase(0, 1);
                    if (precision > static_cast<int>(digits.size()))
                        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                    return (neg ? "-" : "") + digits;
                }
                break;
            case 'F': return Fixed(n, precision < 0 ? 2 : precision, false);
            case 'N': return Fixed(n, precision < 0 ? 2 : precision, true);
            case 'G':
                if (isInteger && precision <= 0) return Fixed(n, 0, false);
                return General(n, precision <= 0 ? defaultPrecision : precision);
            default: break;
        }
        // Reached for an unknown letter, and for D on a floating-point value; the number is then
        // written as if no format were given.
        engine::Log::Error("Format: unsupported number format \"" + std::string(f) + "\"");
        return isInteger ? Fixed(n, 0, false) : General(n, defaultPrecision);
    }
    return Custom(n, f);
}

std::string FloatingText(double v, int precision, std::string_view f) {
    // NaN and the infinities must leave here, because their printed form has no exponent for
    // FromFloating to read.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return FormatNumber(FromFloating(v, precision), false, precision, f);
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    switch (kind_) {
        // 19 and 20 are the most digits a signed and an unsigned 64-bit value can have, so General
        // rounds nothing away by default. The 15 and 7 below keep binary noise out: a float of 0.1
        // prints as "0.1".
        case Kind::Int: return FormatNumber(FromSigned(i_), true, 19, format);
        case Kind::UInt: return FormatNumber(FromUnsigned(u_, false), true, 20, format);
        case Kind::Double: return FloatingText(d_, 15, format);
        case Kind::Float: return FloatingText(d_, 7, format);
        case Kind::Bool: return b_ ? "True" : "False";
        case Kind::Text: return text_;
        case Kind::Custom: return custom_ ? custom_(format) : std::string();
    }
    return {};
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            // "}}" is one brace; a lone one is kept as written.
            out += '}';
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i + 1);
        std::string_view item =
            close == std::string_view::npos ? format.substr(i) : format.substr(i + 1, close - i - 1);
        // Both branches move i past the copied text, which the continue after each call relies on;
        // otherwise the loop would meet the same brace again.
        auto fail = [&](const char* why) {
            engine::Log::Error("Format: " + std::string(why) + " in \"" + std::string(format) + "\"");
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                i = format.size();
            } else {
                out.append(format.substr(i, close - i + 1));
                i = close + 1;
            }
        };
        if (close == std::string_view::npos) {
            fail("unclosed placeholder");
            continue;
        }
        size_t p = 0;
        size_t index = 0;
        bool anyDigit = false;
        while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p]))) {
            index = index * 10 + static_cast<size_t>(item[p] - '0');
            anyDigit = true;
            // Stops before the index can overflow. The digit left unread is neither ',' nor ':',
            // so the placeholder is then rejected as bad.
            if (index > 1000000) break;
            ++p;
        }
        while (p < item.size() && item[p] == ' ') ++p;
        if (!anyDigit) {
            fail("bad placeholder");
            continue;
        }
        int width = 0;
        bool ok = true;
        if (p < item.size() && item[p] == ',') {
            ++p;
            while (p < item.size() && item[p] == ' ') ++p;
            bool neg = p < item.size() && item[p] == '-';
            if (neg) ++p;
            bool widthDigit = false;
            while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p]))) {
                width = width * 10 + (item[p] - '0');
                widthDigit = true;
                if (width > 10000) break;
                ++p;
            }
            while (p < item.size() && item[p] == ' ') ++p;
            // A comma without a number, or a width above 10000, makes the placeholder bad, which
            // also bounds the padding added below.
            ok = widthDigit && width <= 10000;
            if (neg) width = -width;
        }
        std::string_view formatSpec;
        if (ok && p < item.size()) {
            if (item[p] == ':')
                formatSpec = item.substr(p + 1);
            else
                ok = false;
        }
        if (!ok) {
            fail("bad placeholder");
            continue;
        }
        // Checked only after the syntax, so args is never read out of range.
        if (index >= args.size()) {
            fail("missing argument");
            continue;
        }
        std::string text = args[index].ToString(formatSpec);
        size_t w = static_cast<size_t>(width < 0 ? -width : width);
        // The width is a minimum and longer text is not cut. Positive widths pad on the left,
        // negative ones on the right: "{0,5:N1}" with 2.25 gives "2.3" after two blanks.
        if (text.size() < w) {
            if (width > 0)
                text.insert(0, w - text.size(), ' ');
            else
                text.append(w - text.size(), ' ');
        }
        out += text;
        i = close + 1;
    }
    return out;
}
