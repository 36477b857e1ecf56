// Gallery entries of the red-packet layer's shared pieces: the money tips stacked over the
// lobby, and the reward icon table with the tip plate.
#include <string>
#include <vector>

#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gallery/KitScreen.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/RedPacketIconData.h"
#include "ui/ViewContoller.h"

namespace {

// Once the lobby is shown: three tips within one frame, held where their rise ends.
class TipsOverLobby : public engine::Behaviour {
protected:
    void Update() override {
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        if (!ViewContoller::_instance || !scenes || scenes->IsLoadingScene || scenes->CurrentSceneType != SceneType::Lobby)
            return;
        if (tips_.empty()) {
            for (MoneyPopTip* tip : {MoneyPopTip::ShowAddMoney(12345), MoneyPopTip::ShowAddCatchTip(3),
                                     MoneyPopTip::ShowAddMoney(std::string("Commission +$0.25"))})
                if (tip) tips_.emplace_back(tip);
            return;
        }
        bool risen = true;
        for (const engine::Ref<MoneyPopTip>& t : tips_)
            if (MoneyPopTip* tip = t.Get()) {
                const engine::CanvasGroup* g = tip->GetComponent<engine::CanvasGroup>();
                risen = risen && g && g->alpha >= 1.0f;
            }
        if (!risen) return;
        for (const engine::Ref<MoneyPopTip>& t : tips_)
            if (MoneyPopTip* tip = t.Get()) tip->tipSequence.Pause();
        SetEnabled(false);
    }

private:
    std::vector<engine::Ref<MoneyPopTip>> tips_;
};

VEX_GALLERY_ENTRY(ShowStackedTips, "view:tips", "three money tips shown together, held at 0, -100 and -200") {
    if (!viewgallery::EnsureViewLayer()) return;
    lobbygallery::ShowLobbyAt(40);
    engine::GameObject::Create("TipsOverLobby")->AddComponent<TipsOverLobby>();
}

VEX_GALLERY_ENTRY(ShowRewardIcons, "kit:rewardicons", "the reward icon table by id, with the tip plate and its icons") {
    using namespace engine;
    using kitscreen::PlaceImage;
    using kitscreen::PlaceText;
    const Color blue(0.09f, 0.29f, 0.61f, 1);
    const Color red(0.48f, 0.04f, 0.06f, 1);
    GameObject* canvas = kitscreen::ScreenCanvas("RewardIconsCanvas", 1);
    PlaceText(canvas, "Reward Icons", {0, 470}, {600, 100}, 56, Color::white(), blue);

    Image* panel = PlaceImage(canvas, "Panel", "Art/UI/panel", {0, 90}, {560, 600}, Image::Type::Sliced);
    GameObject* p = panel->gameObject();
    const RedPacketIconData& table = RedPacketIconData::Shipped();
    int i = 0;
    for (const RedPacketIconData::IconProperty& prop : table._IconProperties) {
        const float x = -180.0f + static_cast<float>(i % 4) * 120.0f;
        const float y = 205.0f - static_cast<float>(i / 4) * 170.0f;
        Image* icon = PlaceImage(p, "Icon", "Art/RedPacket/Icons/redpacket_1", {x, y}, {84, 98});
        icon->sprite = table.GetIcon(prop.id);
        icon->preserveAspect = true;
        PlaceText(p, std::to_string(prop.id), {x, y - 74}, {116, 40}, 24, Color::white(), blue);
        ++i;
    }

    // The tip plate with its two icons, as the tips wear them.
    Image* money = PlaceImage(canvas, "MoneyPlate", "Art/RedPacket/tip_plate", {0, -300}, {400, 104}, Image::Type::Sliced);
    PlaceImage(money->gameObject(), "Icon", "Art/RedPacket/Icons/redpacket_small", {-148, 4}, {64, 76});
    PlaceText(money->gameObject(), "+$1.2345", {36, 2}, {280, 64}, 44, Color(1, 0.89f, 0.36f, 1), red);
    Image* catchTip = PlaceImage(canvas, "CatchPlate", "Art/RedPacket/tip_plate", {0, -430}, {460, 104}, Image::Type::Sliced);
    PlaceImage(catchTip->gameObject(), "Icon", "Art/RedPacket/Icons/ticket", {-168, 4}, {84, 64});
    PlaceText(catchTip->gameObject(), "+3 lottery tickets", {44, 2}, {320, 64}, 32, Color(1, 0.89f, 0.36f, 1), red);
}

}  // namespace
