// Gallery entries of the purchase screens.
#include "engine/ui/Gallery.h"
#include "monetization/SubscribeWindow.h"
#include "ui/PopupGallery.h"
#include "ui/PopupType.h"

namespace {

// The callback keeps the popup type by value, since Register's own parameter is gone once it
// returns. The UI layer is ensured before the popup is shown.
void Register(const char* name, PopupType type, const char* what) {
    engine::Gallery::Register(name, what, [type] {
        popupgallery::EnsureUiLayer();
        popupgallery::ShowPopup(type);
    });
}

// Initialising this constant is what runs the registrations; its value is never read.
[[maybe_unused]] const bool registered = [] {
    Register("shop:starter", PopupType::PopupStarterPack, "the starter pack");
    Register("shop:hammer", PopupType::PopupBoosterPackHammer, "the hammer booster pack");
    Register("shop:double", PopupType::PopupCoinDoubleShop, "the double-coin shop");
    engine::Gallery::Register("shop:vip", "the VIP window, not subscribed", [] {
        popupgallery::EnsureUiLayer();
        SubscribeWindow::Show();
    });
    return true;
}();

}  // namespace
