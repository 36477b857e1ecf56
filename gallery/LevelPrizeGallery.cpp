// Gallery entries of the level-up packet and the reward views: the offer, its result, the gain,
// score, surprise and reborn views over the lobby, and the score-video and balance buttons.
#include <string>

#include "core/RedPacketData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "redpacket/GainViews.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/RewardButtons.h"
#include "ui/ViewContoller.h"

namespace {

// A reward client with a balance of 123456 points, the three cash-out options, tasks 52003
// and 52004, and a claimable level-up packet of 2500 points.
void LevelPrizeSampleAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    // The session stays closed, so nothing is sent; the views read what is set here.
    data->score = 123456;
    data->SetRedpacketData(engine::Json::parse(R"([{"type": 1, "amount": 100, "score": 1000000, "count": 1, "adcount": 0},
                                                     {"type": 2, "amount": 200, "score": 2000000, "count": 1, "adcount": 0}])"));
    data->taskLisk.clear();
    for (auto [id, prize] : {std::pair{52003, 1000}, std::pair{52004, 5000}}) {
        RedPacketTaskModel task;
        task.taskId = id;
        task.prize = prize;
        data->taskLisk.push_back(task);
    }
    LevelRedData::UpdateLevelRedData(engine::Json::array(
        {engine::Json::object({{"type", 0}, {"prizeId", 5}, {"level", 5}, {"prize", 2500}, {"status", 1}})}));
}

// Shows the balance button's packet as it is once the red-packet feature is open (the sample
// account sends nothing, so its feature stays closed).
class OpenPackButton : public engine::Behaviour {
public:
    engine::Ref<PackButtonGame> button;

protected:
    void Update() override {
        if (PackButtonGame* b = button.Get())
            if (engine::GameObject* pack = b->packBtn.Get()) pack->SetActive(true);
        SetEnabled(false);
    }
};

ViewContoller* OverLobby() {
    LevelPrizeSampleAccount();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    lobbygallery::ShowLobbyAt(40);
    return layer;
}

// A button template placed on the view layer as a hub would place it: its lower left corner
// at the screen's lower left, above the play bar and the lowest level ball, under the left
// column's buttons, so that on every checked screen it covers no ball.
engine::GameObject* PlaceButton(const char* path) {
    ViewContoller* layer = OverLobby();
    if (!layer || !engine::Resources::Exists(path)) return nullptr;
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(path), ViewContoller::GetContainer(), false);
    if (go)
        if (engine::RectTransform* rt = go->rectTransform()) {
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            rt->SetPivot({0, 0});
            rt->SetAnchoredPosition({12, 321});
        }
    return go;
}

VEX_GALLERY_ENTRY(ShowLevelUpOffer, "view:14", "the level-up packet offer of 2500 points, its light turning") {
    if (ViewContoller* layer = OverLobby())
        layer->CreateView(ENUM_VIEWS::LevelRedpack, ViewParams{{"afKey", std::string("LevelRed")}});
}

VEX_GALLERY_ENTRY(ShowLevelUpResult, "view:49", "the level-up packet's result: +0.25 and the balance") {
    if (ViewContoller* layer = OverLobby())
        layer->CreateView(ENUM_VIEWS::OverSeasLvRewardResultView, ViewParams{{"rewardNum", std::string("2500")}});
}

VEX_GALLERY_ENTRY(ShowGainRedpack, "view:18", "the gain view: 2500 points for a video, balance 12.3456") {
    if (ViewContoller* layer = OverLobby()) layer->CreateView(ENUM_VIEWS::GainRedpack, ViewParams{{"score", 2500}});
}

VEX_GALLERY_ENTRY(ShowGainScore, "view:20", "the score view of 4500 points earned") {
    if (ViewContoller* layer = OverLobby()) layer->CreateView(ENUM_VIEWS::GainScore, ViewParams{{"score", 4500}});
}

VEX_GALLERY_ENTRY(ShowSurprise, "view:48", "the surprise packet, popped open into its gain view of task 52003's prize") {
    if (ViewContoller* layer = OverLobby()) layer->CreateView(ENUM_VIEWS::Surprise, ViewParams{});
}

VEX_GALLERY_ENTRY(ShowReborn, "view:22", "the reborn view of 3000 points returned") {
    if (ViewContoller* layer = OverLobby()) layer->CreateView(ENUM_VIEWS::RedpacketReborn, ViewParams{{"score", 3000}});
}

VEX_GALLERY_ENTRY(ShowScoreVideoButton, "hub:scorevideo", "the score-video offer mid-countdown") {
    // Its own countdown runs; the screenshot is taken a few seconds in.
    PlaceButton("Prefabs/ScoreVideoButton");
}

VEX_GALLERY_ENTRY(ShowPackButton, "hub:packbutton", "the balance button showing 12.3456") {
    if (engine::GameObject* go = PlaceButton("Prefabs/PackButtonGame"))
        engine::GameObject::Create("OpenPackButton")->AddComponent<OpenPackButton>()->button = go->GetComponent<PackButtonGame>();
}

}  // namespace
