#pragma once
// Scripted runs of the game from the command line: the bot playing levels (--autoplay) and a
// level file replayed swipe by swipe (--level-file, --swaps, --dump). Both print their JSON
// lines on standard output.
#include <string>

#include "app/CommandLine.h"
#include "app/LeanBoot.h"
#include "board/BoardBot.h"

namespace app {

// A new folder under the system's temporary folder; empty when none can be made.
std::string MakeTempHome();

// One bot play of `level` with `seed` as --autoplay runs it, set-up included: the engine is
// reset first unless `firstPlay`, and `home` (when not empty) becomes the persistent folder.
// Its result line's fields; `startFailed` is set when the game could not start at all.
BoardBot::Result AutoplayOnce(const CommandLine& cl, int level, int seed, bool firstPlay,
                              const std::string& home, bool& startFailed);
// The same with the given lean boot in place of AutoplayBootOptions(cl).
BoardBot::Result AutoplayOnce(const CommandLine& cl, int level, int seed, bool firstPlay,
                              const std::string& home, bool& startFailed, const LeanBootOptions& boot);

// The lean boot of a bot play: headless, no pointer events (nothing but the bot plays) and no
// sprites drawn ahead unless a screenshot is asked for, no store version check; in the
// window the player's pointer still reaches the screen's buttons.
LeanBootOptions AutoplayBootOptions(const CommandLine& cl);

// Plays every level of the range with every seed, each on a fresh engine (and, when
// `tempRoot` is given, in a fresh home under it), one result line each. 0 when every play
// reached a result, 3 when one hung, else 4 when a level was refused (it does not open), 1
// when start-up failed.
int RunAutoplay(const CommandLine& cl, const std::string& tempRoot);

// Plays the level of --level-file; with --swaps applies them and (with --dump) prints a
// line per swipe. Headless it ends after the last swipe; in the window it plays on. 0, 1 for
// a failed start-up, 2 for a level file that does not read.
int RunLevelFile(const CommandLine& cl);

}  // namespace app
