// Gallery entries of the timed sign-in panel, in the red-packet main view that holds it: a day
// with one slot of each status, and the same day while a late sign locks the late-sign buttons.
#include "activities/BuffTimeMgr.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/SignSamples.h"
#include "gallery/ViewGallery.h"
#include "redpacket/UISignView.h"
#include "ui/ViewContoller.h"

namespace {

// Once the panel has made its rows: the late-sign lock of a late sign that just succeeded.
class SignLockStarter : public engine::Behaviour {
protected:
    void Update() override {
        if (!UISignView::Instance || UISignView::Instance->_itemList.empty()) return;
        BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::SuppleSign, 600);
        UISignView::RefreshView();
        SetEnabled(false);
    }
};

void OpenMainViewWithSignDay() {
    signgallery::FillSampleDay();
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) {
        lobbygallery::ShowLobbyAt(40);
        layer->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    }
}

VEX_GALLERY_ENTRY(ShowSignView, "view:sign",
                  "the timed sign-in in the main view: signed, signed late, missed, open now and locked slots of one day") {
    OpenMainViewWithSignDay();
}

VEX_GALLERY_ENTRY(ShowSignViewLocked, "view:sign:locked",
                  "the timed sign-in while a late sign locks the late-sign buttons, counting down") {
    OpenMainViewWithSignDay();
    engine::GameObject::Create("SignLockStarter")->AddComponent<SignLockStarter>();
}

}  // namespace
