#pragma once
// Enumerations whose member names become analytics texts. The members run from 0 without
// gaps, so the member name is found by position in the declared list.
#include <string>
#include <string_view>

namespace appevent_detail {
// The index-th name of a comma-separated member list, blanks trimmed; "" past its end.
std::string_view NthName(std::string_view list, int index);
}  // namespace appevent_detail

// At namespace scope.
#define VEX_APP_EVENT_ENUM(Name, ...)                                                 \
    enum class Name : int { __VA_ARGS__ };                                            \
    inline std::string MemberName(Name v) {                                           \
        return std::string(appevent_detail::NthName(#__VA_ARGS__, static_cast<int>(v))); \
    }

// Inside a class.
#define VEX_APP_EVENT_NESTED_ENUM(Name, ...)                                          \
    enum class Name : int { __VA_ARGS__ };                                            \
    static std::string MemberName(Name v) {                                           \
        return std::string(appevent_detail::NthName(#__VA_ARGS__, static_cast<int>(v))); \
    }
