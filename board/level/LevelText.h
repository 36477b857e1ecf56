#pragma once
// Helpers of the level text reader and writer. Inside the reader and writer a malformed or
// unwritable value throws LevelTextError; every public entry turns it into a LevelResult, so
// no exception leaves this module.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "board/level/LevelResult.h"

class LevelTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace leveltext {

// Splits at every separator; an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator);
// Decimal integer with optional sign and surrounding blanks; false for anything else.
bool TryParseInt(std::string_view text, int32_t& value);
// Lenient reading: a text that is not a decimal integer reads as 0, with a warning.
int32_t Lenient(std::string_view text);
// The character at a position as a text of its own; empty past the end.
std::string_view CharAt(std::string_view text, std::size_t index);
// The text from a position on; empty past the end.
std::string_view After(std::string_view text, std::size_t index);
bool StartsWith(std::string_view text, std::string_view prefix);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
// "{0:00}".
std::string TwoDigits(int32_t value);
// The text quoted for a message.
std::string Quote(std::string_view text);

[[noreturn]] void Fail(const std::string& message);
// Throws "<field> <value> out of range <lo>..<hi>" when the value is outside.
void CheckRange(int64_t value, int64_t lo, int64_t hi, const std::string& field);

// Collects the warnings of the reads run on this thread while it lives. Scopes nest: a warning
// goes to the innermost one only, and each read starts from no warnings of an earlier one.
class WarningScope {
public:
    WarningScope();
    ~WarningScope();
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    friend void Warn(const std::string& message);
    WarningScope* previous_;
    std::vector<std::string> warnings_;
};

// A lenient spot of the reader: logs one warning naming where the read is (the contexts of
// InContext, innermost last) and what was taken leniently; the read goes on.
void Warn(const std::string& message);

namespace detail {
void PushContext(const std::string& context);
void PopContext();
struct ContextGuard {
    explicit ContextGuard(const std::string& context) { PushContext(context); }
    ~ContextGuard() { PopContext(); }
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;
};
}  // namespace detail

// Runs a reader or writer step and turns its failure into a result.
template <class F>
auto Guard(F&& f) -> LevelResult<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    try {
        return LevelResult<R>::Ok(f());
    } catch (const LevelTextError& e) {
        return LevelResult<R>::Fail(e.what());
    } catch (const std::exception& e) {
        return LevelResult<R>::Fail(std::string("unexpected failure: ") + e.what());
    }
}

// Adds the context in front of the message of a failure raised inside f.
template <class F>
auto InContext(const std::string& context, F&& f) -> std::invoke_result_t<F> {
    const detail::ContextGuard guard(context);
    try {
        return f();
    } catch (const LevelTextError& e) {
        throw LevelTextError(context + ": " + e.what());
    }
}

// The value of a result, or its error raised again.
template <class T>
T Unwrap(LevelResult<T> result) {
    if (!result) throw LevelTextError(result.error());
    return result.take();
}

}  // namespace leveltext
