#include "ui/BannerManager.h"

Banner* BannerManager::Open(BannerType /*type*/) {
    ++OpenedBannerCount;
    return nullptr;
}

void BannerManager::Close() { --OpenedBannerCount; }
