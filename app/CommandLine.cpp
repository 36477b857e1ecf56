/*
 * Turns the argument list into a CommandLine, or into one error sentence for the user. Parsing has
 * two stages: a loop reads each option, checks its value by itself and stores it, then a run of
 * checks after the loop refuses combinations that make no sense together. Because the second stage
 * waits for the whole line, the order of the options does not matter to it. The number helpers are
 * stricter than the C conversions they call, so signs, spaces and trailing text are refused in
 * ranges and sizes.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {
// 31,536,000 seconds; at 60 frames a second FrameLimit makes 1,892,160,000 frames of it.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
constexpr long kMinSide = 16;
constexpr long kMaxSide = 16384;

// "7" -> 7, 7; "1-700" -> 1, 700. Each number from `least` to a million, the range not
// falling.
bool ParseRange(const std::string& text, int least, int& first, int& last) {
    // Reads one plain decimal number and writes `out` only when it is accepted.
    auto number = [least](const std::string& part, int& out) {
        // Seven characters are enough for the top value 1000000 and keep strtol far from overflow.
        // The digit test refuses signs and blanks, which strtol would let through.
        if (part.empty() || part.size() > 7 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        const long v = std::strtol(part.c_str(), nullptr, 10);
        if (v < least || v > 1000000) return false;
        out = static_cast<int>(v);
        return true;
    };
    // Splits at the first dash. "-5" and "5-" fail on an empty part, and "1-2-3" fails because its
    // second part, "2-3", is not all digits.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!number(text, first)) return false;
        last = first;
        return true;
    }
    // `first` may already be changed when this returns false: "5-x" and "9-3" both write it before
    // they fail.
    return number(text.substr(0, dash), first) && number(text.substr(dash + 1), last) && first <= last;
}

// "640x1136" -> 640, 1136.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Only the first x splits the text, so "640x1136x2" fails on the second part, "1136x2". An x
    // at either end means a side is missing.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& part, int& out) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
        // Checked before strtol so that a long run of digits cannot go out of its range; the side
        // limits below do the real bounding.
        if (part.size() > 6) return false;
        long v = std::strtol(part.c_str(), nullptr, 10);
        if (v < kMinSide || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}
}  // namespace

// A negative field counts as not given, so 0 is a real limit of no frames. Seconds are rounded to
// the nearest frame: 2.51 seconds at 25 frames a second is 62.75, which gives 63. The result is -1
// when neither limit is set.
long long CommandLine::FrameLimit(double fps) const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) return std::llround(seconds * fps);
    return -1;
}

// Written by hand as one literal, so a change to an option, a default or an exit status elsewhere
// has to be made here as well. The caller gets a pointer to static text and must not free it.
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
           "  --levels DIR        the level tables' folder (LevelData, MapData): the level\n"
           "                      editor saves there and the game plays its levels from it;\n"
           "                      made from the shipped tables when it has none (the editor's\n"
           "                      default: HOME/maptool/levels)\n"
           "  --screenshot FILE   write the last frame to FILE as PNG; a file that cannot be\n"
           "                      written ends the run with status 1\n"
           "  --size WxH          window and screenshot size in pixels (default: a 450x800\n"
           "                      window, a 640x1136 screen headless); the game is drawn in\n"
           "                      its largest part from 9:20 to 3:4 in shape, bars beside it\n"
           "  --show NAME         show the gallery entry NAME instead of the game; --show list\n"
           "                      prints the names; level:N shows any shipped level\n"
           "  --scene NAME        open a tool scene instead of the game: MapTool (the level\n"
           "                      editor) or LevelTestTool; a 1280x720 window unless --size\n"
           "  --level N           open the game on level N instead of the lobby\n"
           "  --autoplay          the bot plays the --level (N, or a range A-B) to its result\n"
           "                      and prints one JSON line per play; without --home each\n"
           "                      play gets a fresh temporary home\n"
           "  --seed S            the bot's random seed (default 1)\n"
           "  --seeds A-B         play every level once with each of these seeds\n"
           "  --level-file FILE   play the level in FILE ({\"LevelData\": [rows],\n"
           "                      \"MapData\": [rows]}, the level tables' row format)\n"
           "  --row N             the LevelData row of --level-file (default 0)\n"
           "  --swaps LIST        swipes applied in order once the board of --level-file or\n"
           "                      --level N rests: \"x,y,D;...\"\n"
           "                      (x,y the swiped chip, y 0 the bottom row, D one of L R U D)\n"
           "                      or a booster \"B:kind:x,y\" (Hammer, CandyPack, Shuffle,\n"
           "                      HBomb, VBomb)\n"
           "  --dump              print one JSON line per swipe once the board rests\n"
           "  -h, --help          print this help and exit\n"
           "\n"
           "Exit status: 0 after a normal run, 1 when start-up or the screenshot fails, 2 for a\n"
           "bad command line or level file, 3 when an --autoplay play hangs (or a replay does\n"
           "not finish), 4 when --autoplay is refused a level (none hung).\n";
}

// The match is exact, including case. RegisterGameScenes registers both names, so a new tool scene
// has to be added there too.
bool IsToolScene(const std::string& name) { return name == "MapTool" || name == "LevelTestTool"; }

// Returns false at the first problem with `error` set. `out` is filled as the options are read, so
// after a failure it may hold part of the line and should not be used. An option given twice keeps
// its last value, except for the seeds, which may be given once.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Needed because the stored values cannot tell: "--row 0" and "--seed 1" look the same as the
    // defaults.
    bool seedGiven = false, rowGiven = false, swapsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::string value;
        bool hasValue = false;
        // Only the first "=" splits, so "--home=a=b" has the value "a=b". Arguments with a single
        // dash are not split, and "-h=1" ends as an unknown option.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
            hasValue = true;
        }
        // Gives the text after "=" or else takes the next argument, moving `i` on so that the loop
        // does not read it as an option. It takes whatever comes next, even "-5", and "--swaps="
        // counts as having an empty value; the branches check for both.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Makes "--headless=1" an error instead of silently dropping the value.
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
            // Parsing goes on after this, so a mistake later on the line is still reported.
            out.help = true;
        } else if (name == "--seconds") {
            if (!takeValue()) return false;
            char* end = nullptr;
            // `end` shows where the number stopped: "10s" stops at the "s" and is refused. Empty
            // text stops at its own end, so it needs a separate test. strtod also reads "inf" and
            // "nan", which the isfinite test turns away.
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
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would make a good number look bad.
            errno = 0;
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0 || errno == ERANGE) {
                error = "--frames needs a whole number of 0 or more, not '" + value + "'";
                return false;
            }
            out.frames = n;
        } else if (name == "--level") {
            if (!takeValue()) return false;
            // A single number fills both ends: "12" gives 12 and 12. The lower bound of 1 lets the
            // checks after the loop read a level of 0 or less as "not given".
            if (!ParseRange(value, 1, out.level, out.levelLast)) {
                error = "--level needs a level number from 1 or a range such as 1-700, not '" + value + "'";
                return false;
            }
        } else if (name == "--seed" || name == "--seeds") {
            if (!takeValue()) return false;
            int first = 0, last = 0;
            // --seed uses the range reader and then insists on equal ends, so "7" passes and "1-5"
            // fails. --seeds also accepts a single number.
            const bool ok = name == "--seed" ? ParseRange(value, 0, first, last) && first == last
                                             : ParseRange(value, 0, first, last);
            if (!ok) {
                error = name == "--seed" ? "--seed needs a whole number of 0 or more, not '" + value + "'"
                                         : "--seeds needs a range of seeds such as 1-5, not '" + value + "'";
                return false;
            }
            // Both options write the same two fields, so a second one would silently replace the
            // first.
            if (seedGiven) {
                error = "give one of --seed and --seeds, once";
                return false;
            }
            seedGiven = true;
            // Both ends are played: RunAutoplay loops up to and including seedLast, so "1-5" gives
            // five plays of each level.
            out.seedFirst = first;
            out.seedLast = last;
        } else if (name == "--row") {
            if (!takeValue()) return false;
            int first = 0, last = 0;
            // The same single-number test as for --seed: "3" passes and "3-4" does not.
            if (!ParseRange(value, 0, first, last) || first != last) {
                error = "--row needs a row number of 0 or more, not '" + value + "'";
                return false;
            }
            out.row = first;
            rowGiven = true;
        } else if (name == "--autoplay" || name == "--dump") {
            if (!flag()) return false;
            (name == "--autoplay" ? out.autoplay : out.dump) = true;
        } else if (name == "--swaps") {
            if (!takeValue()) return false;
            // The list itself is read where the level is played.
            if (value.empty()) {
                error = "--swaps needs a list of swipes such as \"3,4,R;0,0,U\"";
                return false;
            }
            out.swaps = value;
            swapsGiven = true;
        } else if (name == "--size") {
            if (!takeValue()) return false;
            if (!ParseSize(value, out.width, out.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, each from " +
                        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                        " (640x1136), not '" + value + "'";
                return false;
            }
            // Tells the window set-up that the size came from the user; RunPlay and RunLevelFile
            // leave the window's default size alone without it.
            out.sizeGiven = true;
        } else if (name == "--data" || name == "--home" || name == "--levels" || name == "--screenshot" ||
                   name == "--show" || name == "--level-file" || name == "--scene") {
            // With "=" the value may start with dashes: "--home=--odd" is accepted, while "--home
            // --headless" is refused.
            if (!takeValue()) return false;
            // An option where a folder or name belongs is a forgotten value.
            if (value.empty() || (!hasValue && value.rfind("--", 0) == 0)) {
                error = "option " + std::string(name) + " needs a value, not '" + value + "'";
                return false;
            }
            if (name == "--data") out.dataDir = value;
            else if (name == "--home") out.homeDir = value;
            else if (name == "--levels") out.levelsDir = value;
            else if (name == "--screenshot") out.screenshot = value;
            else if (name == "--level-file") out.levelFile = value;
            else if (name == "--scene") {
                // Checked here because the set of names is fixed; the files and folders of this
                // group are stored without being looked at.
                if (!IsToolScene(value)) {
                    error = "--scene needs MapTool or LevelTestTool, not '" + value + "'";
                    return false;
                }
                out.scene = value;
            } else out.show = value;
        } else if (arg.rfind("-", 0) == 0) {
            // Names the option without its value: "--foo=1" is reported as '--foo'.
            error = "unknown option '" + std::string(name) + "'";
            return false;
        } else {
            error = "unexpected argument '" + std::string(arg) + "': options start with --";
            return false;
        }
    }
    // Counts the options that pick what opens: "--level 3 --show list" makes 2 and is refused.
    const int opens = (!out.show.empty() ? 1 : 0) + (out.level > 0 ? 1 : 0) + (!out.levelFile.empty() ? 1 : 0) +
                      (!out.scene.empty() ? 1 : 0);
    if (opens > 1) {
        error = "--show, --scene, --level and --level-file each choose what opens: give one of them";
        return false;
    }
    // Together with the check above this also rules out --autoplay with --level-file, since the
    // level it asks for would be a second choice.
    if (out.autoplay && out.level <= 0) {
        error = "--autoplay needs the levels it plays: --level N or --level A-B";
        return false;
    }
    // A single level has equal ends, so "5" and "5-5" both pass without --autoplay.
    if (!out.autoplay && out.levelLast > out.level) {
        error = "a range of levels is played only with --autoplay";
        return false;
    }
    if (!out.autoplay && seedGiven) {
        error = "--seed and --seeds choose the bot's seeds: they need --autoplay";
        return false;
    }
    if (out.levelFile.empty() && rowGiven) {
        error = "--row needs --level-file FILE";
        return false;
    }
    // Swipes and their printout belong to one board, so a level file or a single level must be
    // chosen; a range has already been refused above unless the bot plays. When both options are
    // misplaced, the message names --swaps.
    if ((swapsGiven || out.dump) && (out.autoplay || (out.levelFile.empty() && out.level <= 0))) {
        error = std::string(swapsGiven ? "--swaps" : "--dump") + " needs --level-file FILE or --level N, without --autoplay";
        return false;
    }
    return true;
}

}  // namespace app
