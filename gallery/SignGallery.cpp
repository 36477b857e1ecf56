// Gallery entries of the timed sign-in panel: a day with one slot of each status, and the same
// day while a late sign locks the late-sign buttons.
#include "activities/BuffTimeMgr.h"
#include "activities/SignData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "redpacket/UISignView.h"
#include "ui/ViewContoller.h"

namespace {

UISignView* OpenSignPanel() {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    engine::Json slots = engine::Json::array();
    struct SlotSample {
        int signId, beginHour, prize, repPrize, status;
    };
    for (const SlotSample& s : {SlotSample{1, 0, 5000, 3000, 3}, SlotSample{2, 8, 5000, 3000, 4},
                                SlotSample{3, 12, 5000, 3000, 2}, SlotSample{4, 18, 8000, 4000, 1},
                                SlotSample{5, 21, 10000, 5000, 0}})
        slots.push_back({{"signId", s.signId}, {"beginHour", s.beginHour}, {"intervalHour", 2},
                         {"prize", s.prize}, {"repPrize", s.repPrize}, {"status", s.status}});
    SignData::UpdateSignData(slots);
    engine::GameObject* panel = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/UISignView"),
                                                    layer->centerContainer.Get(), false);
    return panel ? panel->GetComponent<UISignView>() : nullptr;
}

VEX_GALLERY_ENTRY(ShowSignView, "view:sign",
                  "the timed sign-in: signed, signed late, missed, open now and locked slots of one day") {
    OpenSignPanel();
}

VEX_GALLERY_ENTRY(ShowSignViewLocked, "view:sign:locked",
                  "the timed sign-in while a late sign locks the late-sign buttons, counting down") {
    UISignView* view = OpenSignPanel();
    if (!view) return;
    BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::SuppleSign, 600);
    UISignView::Instance = view;
    UISignView::RefreshView();
}

}  // namespace
