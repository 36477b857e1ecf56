#pragma once
// Sample states of the in-level HUD for the screen gallery and the layout checks.
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/PopupInGameItemStore.h"

namespace hudgallery {

// The HUD of a level with three goals, mid-play with two stars reached; the play session
// object is made when there is none. Null when the template does not build.
CPanelGameUI* ShowHud();
// The booster store open on the hammer's packs of the shipped shop table.
PopupInGameItemStore* ShowStore();
// The HUD as above with the praise word of that level (0 good .. 3 unbelievable) rising,
// after `delay` seconds (0: at once).
CPanelGameUI* ShowPraise(int level, float delay = 0);
// The HUD as above with five bought moves setting off towards the move counter after `delay`
// seconds (0: at once; the effect needs the "GameEffect" pool of the game scene).
CPanelGameUI* ShowFlight(float delay = 0);
// Slides the HUD's blocks in as a level does when it opens, to the places the screen's shape
// gives them (the booster bar stands higher on a very tall screen).
void SlideIn(CPanelGameUI* hud);

}  // namespace hudgallery
