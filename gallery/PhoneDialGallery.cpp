// Gallery entries of the phone dial: at rest three days into its check-in row, and mid lamp run.
#include "gallery/PhoneDialGallery.h"

#include "activities/PhoneDataMgr.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/Json.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "screens/views/DialPhoneView.h"
#include "ui/ViewContoller.h"

namespace phonedialgallery {

// The layer, template and container are checked before anything on screen changes, so a failure
// there leaves the view that was showing untouched. The dial's sample record has to be in
// GetPhoneDataMgr before this call, as both entries arrange.
DialPhoneView* ShowDialPhoneView() {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(DialPhoneView::Template);
    engine::Transform* parent = ViewContoller::GetContainer();
    if (!prefab || !parent) return nullptr;
    // Done before the new view opens, while the back of the list is still the view that was on
    // top.
    if (!layer->views.empty() && layer->views.back()) layer->views.back()->SetActive(false);
    engine::GameObject* go = engine::Instantiate(prefab, parent, false);
    DialPhoneView* view = go ? go->GetComponent<DialPhoneView>() : nullptr;
    if (!view) return nullptr;
    layer->OpenView(go);
    view->InitView();
    return view;
}

}  // namespace phonedialgallery

namespace {

// The record as the local server keeps it for a player three days into the row.
void PhoneDialSampleData() {
    // Three days are signed and today is not, so the next entry of signPieceList is the fourth,
    // 10. Both piece counts stay below their merge requirement of 100: 36 leaves 64 to go and 62
    // leaves 38.
    engine::Json reply = engine::Json::parse(R"({
        "result": "success", "phoneSignEnabled": true, "isTodaySigned": false, "signedDays": 3, "usableCount": 2,
        "signPieceList": [5, 5, 10, 10, 15, 15, 20], "phonePieceCount": 36, "redPacketPieceCount": 62,
        "phoneMergeRequired": 100, "redPacketMergeRequired": 100,
        "prizeList": [{"prizeId": 71110, "name": "Phone", "descr": "Smartphone", "prize": {"count": 1}},
                      {"prizeId": 71111, "name": "Phone Shard", "descr": "Phone Shard*1", "prize": {"count": 1}},
                      {"prizeId": 71120, "name": "Speed-up", "descr": "8h", "prize": {"count": 8}},
                      {"prizeId": 71112, "name": "Phone Shard", "descr": "Phone Shard*3", "prize": {"count": 3}},
                      {"prizeId": 71121, "name": "Building Pack", "descr": "Building Pack*4", "prize": {"count": 4}},
                      {"prizeId": 71113, "name": "Phone Shard", "descr": "Phone Shard*5", "prize": {"count": 5}},
                      {"prizeId": 71122, "name": "Income Boost", "descr": "Income Boost", "prize": {"count": 2}},
                      {"prizeId": 71130, "name": "Diamonds", "descr": "Diamonds*50", "prize": {"count": 50}}]})");
    // The sample takes the route of a server reply through the manager's own parser, so its keys
    // must be those the parser reads.
    GetPhoneDataMgr::getInstance().AnalysisPhoneSignData(ReplyMap(std::move(reply)));
}

// Holds a lamp run part of the way round: once it has made this many steps its routine stops.
class PhoneDialHoldRun : public engine::Behaviour {
public:
    engine::Ref<DialPhoneView> view;
    // Must be set along with `view`; left at 0, the run would stop at the first Update that finds
    // the view.
    int steps = 0;

protected:
    void Update() override {
        DialPhoneView* v = view.Get();
        // Tests for less than the target, not for equality, so a run that makes several steps
        // between two frames is still caught.
        if (!v || v->_lamp._curRunCount < steps) return;
        // The routine is found by its name, so this string has to follow any renaming of DialRun.
        v->StopCoroutine("DialRun");
        // One stop is enough; switched off, the component leaves the view alone from then on.
        SetEnabled(false);
    }
};

VEX_GALLERY_ENTRY(ShowPhoneDial, "view:phonedial", "the phone dial at rest: three days checked in, 36 phone shards, two spins left") {
    PhoneDialSampleData();
    phonedialgallery::ShowDialPhoneView();
}

VEX_GALLERY_ENTRY(ShowPhoneDialRunning, "view:phonedial:running", "the phone dial's lamp running round the prizes after a spin") {
    PhoneDialSampleData();
    DialPhoneView* view = phonedialgallery::ShowDialPhoneView();
    if (!view) return;
    // 71121 is a prizeId from the sample list, the fifth of its eight prizes, so the record must
    // be loaded first. The callback is called directly, standing in for the answer to a spin.
    view->PhoneWheelCallBack(71121);
    auto* hold = engine::GameObject::Create("PhoneDialHoldRun")->AddComponent<PhoneDialHoldRun>();
    hold->view = view;
    // The run is already started here; the holder stops it at the first frame that sees 13 steps
    // or more.
    hold->steps = 13;
}

}  // namespace
