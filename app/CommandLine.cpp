#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
constexpr long kMinSide = 16;
constexpr long kMaxSide = 16384;

// "640x1136" -> 640, 1136.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& part, int& out) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (part.size() > 6) return false;
        long v = std::strtol(part.c_str(), nullptr, 10);
        if (v < kMinSide || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}
}  // namespace

long long CommandLine::FrameLimit(double fps) const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) return std::llround(seconds * fps);
    return -1;
}

const char* Usage() {
    return "usage: vexmarrow [options]\n"
           "\n"
           "Runs the game in a window, or without one with --headless (also when there is no\n"
           "display).\n"
           "\n"
           "options:\n"
           "  --headless          run without a window or sound, at a fixed step\n"
           "  --seconds S         end the run after S seconds\n"
           "  --frames N          end the run after N frames (wins over --seconds)\n"
           "  --data DIR          the game's data folder; else $VEX_DATA_DIR, else the data\n"
           "                      folder next to the executable\n"
           "  --home DIR          the persistent folder (saved games, settings override, log)\n"
           "  --screenshot FILE   write the last frame to FILE as PNG; a file that cannot be\n"
           "                      written ends the run with status 1\n"
           "  --size WxH          screen and screenshot size in pixels (default 640x1136)\n"
           "  --show NAME         show the gallery entry NAME instead of the game; --show list\n"
           "                      prints the names\n"
           "  --level N           open the game on level N instead of the lobby\n"
           "  -h, --help          print this help and exit\n"
           "\n"
           "Exit status: 0 after a normal run, 1 when start-up or the screenshot fails, 2 for a\n"
           "bad command line.\n";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::string value;
        bool hasValue = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto flag = [&]() -> bool {
            if (!hasValue) return true;
            error = "option " + std::string(name) + " takes no value, not '" + value + "'";
            return false;
        };
        if (name == "--headless") {
            if (!flag()) return false;
            out.headless = true;
        } else if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            out.help = true;
        } else if (name == "--seconds") {
            if (!takeValue()) return false;
            char* end = nullptr;
            double s = std::strtod(value.c_str(), &end);
            // A year of frames is the longest bounded run; beyond that the frame count overflows.
            if (value.empty() || *end != '\0' || !std::isfinite(s) || s < 0.0 || s > kMaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to one year, not '" + value + "'";
                return false;
            }
            out.seconds = s;
        } else if (name == "--frames") {
            if (!takeValue()) return false;
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0 || errno == ERANGE) {
                error = "--frames needs a whole number of 0 or more, not '" + value + "'";
                return false;
            }
            out.frames = n;
        } else if (name == "--level") {
            if (!takeValue()) return false;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > 100000 || errno == ERANGE) {
                error = "--level needs a level number from 1, not '" + value + "'";
                return false;
            }
            out.level = static_cast<int>(n);
        } else if (name == "--size") {
            if (!takeValue()) return false;
            if (!ParseSize(value, out.width, out.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, each from " +
                        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                        " (640x1136), not '" + value + "'";
                return false;
            }
            out.sizeGiven = true;
        } else if (name == "--data" || name == "--home" || name == "--screenshot" ||
                   name == "--show") {
            if (!takeValue()) return false;
            // An option where a folder or name belongs is a forgotten value.
            if (value.empty() || (!hasValue && value.rfind("--", 0) == 0)) {
                error = "option " + std::string(name) + " needs a value, not '" + value + "'";
                return false;
            }
            if (name == "--data") out.dataDir = value;
            else if (name == "--home") out.homeDir = value;
            else if (name == "--screenshot") out.screenshot = value;
            else out.show = value;
        } else if (arg.rfind("-", 0) == 0) {
            error = "unknown option '" + std::string(name) + "'";
            return false;
        } else {
            error = "unexpected argument '" + std::string(arg) + "': options start with --";
            return false;
        }
    }
    if (!out.show.empty() && out.level > 0) {
        error = "--show and --level each choose what opens: give one of them";
        return false;
    }
    return true;
}

}  // namespace app
