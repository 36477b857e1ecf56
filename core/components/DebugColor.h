#pragma once
// Information lines wrapped in a rich-text colour tag, for reading the log in a console
// that shows colours.
#include <string_view>

namespace engine {
class Object;
}

class DebugColor {
public:
    static void LogGreen(std::string_view message, const engine::Object* context = nullptr);
    static void LogBlue(std::string_view message, const engine::Object* context = nullptr);
    static void LogPurple(std::string_view message, const engine::Object* context = nullptr);
};
