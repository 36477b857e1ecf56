#pragma once
// The one parse of JSON text from outside (files, replies, prefs, the command line).
//
// Nesting deeper than kJsonMaxDepth is refused by a scan over the bytes before the parser
// runs, so no value deeper than that is ever built and nothing that walks one (copy, dump,
// merge, compare) can be driven into deep recursion. What the game writes nests a few dozen
// levels at most. The logging form, ParseJson, is in engine/platform/Json.h.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

constexpr int kJsonMaxDepth = 256;

// The parsed value, or a discarded one (as J::parse(text, nullptr, false) gives it) with why
// in `error` when given. No log line; nothing throws. Made for nlohmann::json and
// nlohmann::ordered_json (engine::Json).
template <class J = nlohmann::ordered_json>
J ParseJsonQuiet(std::string_view text, std::string* error = nullptr);

// The offset of the bracket that takes the nesting past `limit`, or npos. Strings and their
// escapes are skipped; for text that is not JSON the answer only matters as far as the
// parser refuses the text anyway.
size_t JsonNestingPastLimit(std::string_view text, int limit = kJsonMaxDepth);

}  // namespace engine
