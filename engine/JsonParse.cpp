/*
 * Guards the JSON parser with a byte scan: text nested too deep is refused before any value is
 * built, and whatever the parser throws becomes a discarded value plus a message.
 */
#include "engine/JsonParse.h"

namespace engine {

size_t JsonNestingPastLimit(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The escaped character is skipped, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, the text [[[ returns offset 2.
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

template <class J>
J ParseJsonQuiet(std::string_view text, std::string* error) {
    if (size_t at = JsonNestingPastLimit(text); at != std::string_view::npos) {
        if (error) {
            *error = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels (at byte " +
                     std::to_string(at) + " of " + std::to_string(text.size()) + ")";
        }
        return J(J::value_t::discarded);
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return J(J::value_t::discarded);
}

// The template's body is in this source file, so another JSON type needs its own instantiation
// line here to link.
template nlohmann::json ParseJsonQuiet<nlohmann::json>(std::string_view, std::string*);
template nlohmann::ordered_json ParseJsonQuiet<nlohmann::ordered_json>(std::string_view, std::string*);

}  // namespace engine
