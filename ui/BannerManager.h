#pragma once
// Slide-in banners by type, under the popup layer.
#include "core/MonoSingleton.h"

enum class BannerType : int { BannerNone = -1, BannerUpdate = 0, GettingToken = 1, CompleteQuest = 2, Max = 3 };

class Banner;

class BannerManager : public MonoSingleton<BannerManager> {
public:
    // Banners opened and not yet closed.
    int OpenedBannerCount = 0;

    // Opens the banner of the type and returns it; null while no banner template is set up.
    Banner* Open(BannerType type);
    void Close();
};
