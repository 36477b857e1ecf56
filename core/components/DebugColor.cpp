/*
 * Writes information lines in a colour tag through one shared helper; the context object is
 * ignored.
 */
#include "core/components/DebugColor.h"

#include <string>

#include "engine/Log.h"

namespace {

void LogIn(std::string_view colour, std::string_view message) {
    std::string line;
    // The tags take 16 characters and the longest colour name 6, so 24 spare covers them in one
    // allocation.
    line.reserve(message.size() + 24);
    line.append("<color=").append(colour).append(">").append(message).append("</color>");
    engine::Log::Info(line);
}

}  // namespace

void DebugColor::LogGreen(std::string_view message, const engine::Object* /*context*/) { LogIn("green", message); }

void DebugColor::LogBlue(std::string_view message, const engine::Object* /*context*/) { LogIn("blue", message); }

void DebugColor::LogPurple(std::string_view message, const engine::Object* /*context*/) { LogIn("purple", message); }
