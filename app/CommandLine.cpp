#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
}  // namespace

long long CommandLine::FrameLimit(double fps) const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) return std::llround(seconds * fps);
    return -1;
}

const char* Usage() {
    return "usage: vexmarrow [--headless] [--seconds S | --frames N] [--data DIR] [--home DIR] "
           "[--screenshot FILE.png]";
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
        if (name == "--headless" && !hasValue) {
            out.headless = true;
        } else if ((name == "--help" || name == "-h") && !hasValue) {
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
        } else if (name == "--data") {
            if (!takeValue()) return false;
            out.dataDir = value;
        } else if (name == "--home") {
            if (!takeValue()) return false;
            out.homeDir = value;
        } else if (name == "--screenshot") {
            if (!takeValue()) return false;
            out.screenshot = value;
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
