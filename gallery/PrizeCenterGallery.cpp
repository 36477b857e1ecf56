// Gallery entries of the prize centre (view 56): at rest with its bubbles up, mid lamp run,
// the congratulation of a spin, and the window of the first close.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "redpacket/PrizeCenterMgr.h"
#include "redpacket/PrizeCernterView.h"
#include "ui/ViewContoller.h"

namespace {

// The store as the local server's prize centre fills it for a player a few days in.
void PrizeCenterSampleData() {
    // The lists are joined by `type`. Type 3, the watch, has 6 pieces of the 6 it needs and can be
    // merged; the phone has 6.5 of 10 and the chest 2 of 3, so they cannot. Counts may be
    // fractions, as 6.5 shows.
    engine::Json reply = engine::Json::parse(R"({
        "result": "success", "beginTime": "2026-12-01", "endTime": "2027-01-31", "activityStatus": 1, "activityId": 1,
        "piecePoolList": [{"poolId": 1, "type": 1, "count": 3}, {"poolId": 2, "type": 3, "count": 2},
                          {"poolId": 3, "type": 5, "count": 4}, {"poolId": 4, "type": 10, "count": 5}],
        "pieceList": [{"type": 1, "count": 6.5}, {"type": 2, "count": 3}, {"type": 3, "count": 6},
                      {"type": 4, "count": 2}, {"type": 5, "count": 1}, {"type": 10, "count": 2}],
        "pieceTypeList": [{"type": 1, "mergeRequired": 10, "descr": "Phone shard", "mergeDescr": "Smartphone"},
                          {"type": 2, "mergeRequired": 8, "descr": "Earbuds shard", "mergeDescr": "Wireless earbuds"},
                          {"type": 3, "mergeRequired": 6, "descr": "Watch shard", "mergeDescr": "Smart watch"},
                          {"type": 4, "mergeRequired": 12, "descr": "Tablet shard", "mergeDescr": "Tablet"},
                          {"type": 5, "mergeRequired": 5, "descr": "Card shard", "mergeDescr": "Gift card"},
                          {"type": 10, "mergeRequired": 3, "descr": "Chest shard", "mergeDescr": "Coin chest"}]})");
    PrizeCenterMgr::getInstance().AnalysisGetPrizeData(ReplyMap(std::move(reply)));
}

// The store is filled before the view is created, so the view starts on the sample. Null comes
// back when the layer, the view or its component is missing, and callers that use the view check
// for it.
PrizeCernterView* OpenPrizeCenter() {
    PrizeCenterSampleData();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    layer->CreateView(ENUM_VIEWS::PrizeCernterView);
    // Guards back(), which must not be called on an empty list.
    if (layer->views.empty()) return nullptr;
    return layer->views.back()->GetComponent<PrizeCernterView>();
}

// Holds a lamp run part of the way round: once it has made this many steps its routine stops.
class PrizeCenterHoldRun : public engine::Behaviour {
public:
    engine::Ref<PrizeCernterView> view;
    // Set by the entry together with `view`; at 0 the run would be stopped as soon as the view is
    // found.
    int steps = 0;

protected:
    void Update() override {
        PrizeCernterView* v = view.Get();
        // A count that has jumped past the target between frames also passes, so the stop is not
        // missed.
        if (!v || v->_lamp._curRunCount < steps) return;
        // Stops the routine by name, leaving the lamp where it is instead of letting the run reach
        // its end.
        v->StopCoroutine("DialRun");
        SetEnabled(false);
    }
};

VEX_GALLERY_ENTRY(ShowPrizeCenter, "view:56", "the prize centre: the dial, four bubbles bobbing and six prizes, the watch ready") {
    OpenPrizeCenter();
}

VEX_GALLERY_ENTRY(ShowPrizeCenterSpin, "view:56:spin", "the prize centre's lamp running round the dial after a spin") {
    PrizeCernterView* view = OpenPrizeCenter();
    if (!view) return;
    // Piece type 2 and a count of 1: one earbuds shard by the sample's type list.
    view->PhoneWheelCallBack(2, 1);
    auto* hold = engine::GameObject::Create("PrizeCenterHoldRun")->AddComponent<PrizeCenterHoldRun>();
    hold->view = view;
    hold->steps = 13;
}

VEX_GALLERY_ENTRY(ShowPrizeCenterCongratulation, "view:56:congratulation", "the prize centre's congratulation of a spin: 1 earbuds shard") {
    PrizeCernterView* view = OpenPrizeCenter();
    if (!view) return;
    view->PhoneWheelCallBack(2, 1);
    // Brings the run to its end at once instead of waiting for the lamp. It has to follow the
    // callback, which hands over the prize.
    view->FinishLampRun();
}

VEX_GALLERY_ENTRY(ShowPrizeCenterFirstClose, "view:56:firstclose", "the window of the prize centre's first close") {
    // The flag is stored between runs, so it is put back to 0 before the view opens; otherwise a
    // second showing of this entry would no longer count as the first close.
    engine::PlayerPrefs::SetInt(PrizeCernterView::FirstCloseKey, 0);
    if (PrizeCernterView* view = OpenPrizeCenter()) view->CloseView();
}

}  // namespace
