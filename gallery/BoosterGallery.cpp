// Gallery entry of the booster guide: the level HUD with the hammer selected.
#include "screens/hud/Booster.h"
#include "core/PlayerDataManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "gallery/HudGallery.h"
#include "screens/hud/InGameUIOrientation.h"

#if __has_include("engine/ui/Gallery.h")
#include "engine/ui/Gallery.h"

// The screen is taken 4.5 s after the entry opens: the bar has slid in by then.
VEX_GALLERY_ENTRY(ShowBoosterGuideGallery, "hud:booster", "the hammer selected: the guide's hint over the booster bar") {
    CPanelGameUI* hud = hudgallery::ShowHud();
    if (!hud) return;
    hudgallery::SlideIn(hud);
    PlayerDataManager::Instance()->BoosterCount = {3, 2, 0, 5, 1};
    hud->Invoke("GalleryBooster", 3.5f, [hud] {
        hud->UpdateTextBoosterCount();
        InGameUIOrientationPortrait* layout = hud->varPortrait.Get();
        if (!layout || layout->boosterUI.empty()) return;
        // The tutorial form selects without a running board.
        if (Booster* hammer = layout->boosterUI[0]->booster.Get()) hammer->UseBooster(true);
    });
}
#endif
