/*
 * Two ways of handling bad level text meet here. TryParseInt reports it to its caller, while
 * Lenient reads it as 0 and sends a note through Warn, so the read goes on. Fail and CheckRange
 * stop the step by throwing LevelTextError. Warn joins the contexts open on this thread in front
 * of its message, logs the text and hands it to the innermost WarningScope, if there is one.
 * Contexts and scope are thread-local, so reads on different threads do not mix.
 */
#include "board/level/LevelText.h"

#include <cctype>
#include <limits>

#include "engine/Log.h"

namespace leveltext {

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The value is written only on success, so a caller's default survives a false return. Blanks are
// skipped only at the two ends: " -12 " gives -12, but "- 12" fails at the inner blank.
bool TryParseInt(std::string_view text, int32_t& value) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return false;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return false;
    int64_t v = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Stops long digit runs before v can overflow. The limit is one above the int32 maximum so
        // that -2147483648 still gets through; a positive 2147483648 is refused after the sign is
        // applied.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

namespace {
// The reads of one thread: their open contexts and the scope collecting their warnings.
thread_local std::vector<const std::string*> t_contexts;
thread_local WarningScope* t_scope = nullptr;

// Digits with an optional sign: a number too large for the field rather than no number.
bool IsOverflow(std::string_view text) {
    // Tells the two kinds of failure apart once TryParseInt has refused the text; by itself it
    // also holds for a short number such as "12".
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return false;
    text = text.substr(b, e - b + 1);
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

namespace detail {
// Only the address is kept, so the string must outlive the matching PopContext.
void PushContext(const std::string& context) { t_contexts.push_back(&context); }
void PopContext() {
    if (!t_contexts.empty()) t_contexts.pop_back();
}
}  // namespace detail

// Scopes form a chain through previous_, so they must end in the reverse order of their creation,
// as locals do.
WarningScope::WarningScope() : previous_(t_scope) { t_scope = this; }
WarningScope::~WarningScope() { t_scope = previous_; }

void Warn(const std::string& message) {
    std::string text;
    for (const std::string* context : t_contexts) text += *context + ": ";
    text += message;
    // Logging comes first because the next step moves the text away.
    engine::Log::Warning("Level text: " + text);
    if (t_scope) t_scope->warnings_.push_back(std::move(text));
}

int32_t Lenient(std::string_view text) {
    int32_t v = 0;
    if (TryParseInt(text, v)) return v;
    if (text.empty()) Warn("a missing number read as 0");
    else if (IsOverflow(text)) Warn("number " + Quote(text) + " overflows, read as 0");
    else Warn(Quote(text) + " is not a number, read as 0");
    return 0;
}

std::string_view CharAt(std::string_view text, std::size_t index) {
    return index < text.size() ? text.substr(index, 1) : std::string_view();
}

std::string_view After(std::string_view text, std::size_t index) {
    // The test keeps substr from throwing when the index lies beyond the end.
    return index < text.size() ? text.substr(index) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string TwoDigits(int32_t value) {
    // The sign is set aside while padding, so -5 gives "-05"; longer numbers such as 123 stay
    // whole.
    std::string s = std::to_string(value < 0 ? -value : value);
    if (s.size() < 2) s = "0" + s;
    return value < 0 ? "-" + s : s;
}

// An echoed value is cut: a level text can carry megabytes in one field.
std::string Quote(std::string_view text) { return engine::Log::Quote(text); }

void Fail(const std::string& message) { throw LevelTextError(message); }

void CheckRange(int64_t value, int64_t lo, int64_t hi, const std::string& field) {
    // Both ends belong to the range.
    if (value < lo || value > hi)
        Fail(field + " " + std::to_string(value) + " out of range " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace leveltext
