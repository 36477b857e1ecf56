#pragma once
// The outcome of reading or writing level data: a value, or an error text a caller can show.
#include <optional>
#include <string>
#include <utility>

template <class T>
class LevelResult {
public:
    static LevelResult Ok(T value) {
        LevelResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static LevelResult Fail(std::string error) {
        LevelResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T take() { return std::move(*value_); }

    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    LevelResult() = default;
    std::optional<T> value_;
    std::string error_;
};
