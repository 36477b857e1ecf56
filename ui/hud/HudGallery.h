#pragma once
// Sample states of the in-level HUD for the screen gallery and the layout checks.
#include "ui/CPanelGameUI.h"

namespace hudgallery {

// The HUD of a level with three goals, mid-play with two stars reached; the play session
// object is made when there is none. Null when the template does not build.
CPanelGameUI* ShowHud();

}  // namespace hudgallery
