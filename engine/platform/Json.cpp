/*
 * Wraps the quiet parser and the JSON library's dump with the engine's logging, turning a
 * discarded parse result into nullopt.
 */
#include "engine/platform/Json.h"

#include "engine/Log.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    std::string error;
    Json json = ParseJsonQuiet(text, &error);
    if (json.is_discarded()) {
        Log::Error("JSON: cannot parse " + std::string(what) + ": " + error);
        return std::nullopt;
    }
    return json;
}

std::string WriteJson(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace json_detail {

void LogWrongType(const std::string& path, std::string_view expected, const Json& got) {
    // The value's text is cut to 80 bytes so that a wrongly typed large list or object cannot
    // flood the log.
    Log::Error("JSON: \"" + path + "\" expects " + std::string(expected) + ", got " + got.type_name() + " " +
               WriteJson(got).substr(0, 80));
}

}  // namespace json_detail
}  // namespace engine
