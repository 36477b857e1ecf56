// The tests of core and the UI drive core wired to the game as the app wires it, from the
// start of the run: a test that boots the game installs the same wiring again.
#include "app/GameHooks.h"

namespace {
const bool g_wired = (InstallGameHooks(), true);
}  // namespace
