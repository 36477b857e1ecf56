// Gallery entries of the red-packet layer's shared pieces (the money tips stacked over the
// lobby, the reward icon table with the tip plate) and of the overseas cash-out: the amounts
// and methods, the e-mail form (matching and mismatching) and the records.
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
#include "core/RedPacketData.h"
#include "engine/ui/InputField.h"
#include "redpacket/CashOutView.h"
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

VEX_GALLERY_ENTRY(ShowRewardIcons, "kit:rewardicons",
                  "the reward icon table by id and the Chinese mode's tip icon, with the tip plate and its icons") {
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
    // The Chinese mode's tip icon, at the end of the grid's last row.
    {
        const int slot = i % 4 == 0 ? i : (i / 4) * 4 + 3;
        const float x = -180.0f + static_cast<float>(slot % 4) * 120.0f;
        const float y = 205.0f - static_cast<float>(slot / 4) * 170.0f;
        Image* cn = PlaceImage(p, "IconCn", "Art/RedPacket/Icons/redpacket_icon_redpacket_cn", {x, y}, {84, 98});
        cn->preserveAspect = true;
        PlaceText(p, "CN", {x, y - 74}, {116, 40}, 24, Color::white(), blue);
    }

    // The tip plate with its two icons, as the tips wear them.
    Image* money = PlaceImage(canvas, "MoneyPlate", "Art/RedPacket/tip_plate", {0, -300}, {400, 104}, Image::Type::Sliced);
    PlaceImage(money->gameObject(), "Icon", "Art/RedPacket/Icons/redpacket_small", {-148, 4}, {64, 76});
    PlaceText(money->gameObject(), "+$1.2345", {36, 2}, {280, 64}, 44, Color(1, 0.89f, 0.36f, 1), red);
    Image* catchTip = PlaceImage(canvas, "CatchPlate", "Art/RedPacket/tip_plate", {0, -430}, {460, 104}, Image::Type::Sliced);
    PlaceImage(catchTip->gameObject(), "Icon", "Art/RedPacket/Icons/ticket", {-168, 4}, {84, 64});
    PlaceText(catchTip->gameObject(), "+3 lottery tickets", {44, 2}, {320, 64}, 32, Color(1, 0.89f, 0.36f, 1), red);
}

// The reward client the cash-out screens read, with a sample account: the running one when
// there is one, else a client that never starts its session.
RedPacketData* SampleAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 1050000;
    data->redpacketData.clear();
    // The first two amounts still offered, the third taken, and the ticket offer on.
    data->redpacketData[1] = ModelRedPacketItem(1, 100, 1000000, 1, 0);
    data->redpacketData[2] = ModelRedPacketItem(2, 200, 2000000, 1, 0);
    data->redpacketData[3] = ModelRedPacketItem(3, 300, 3000000, 0, 0);
    data->redpacketData[20] = ModelRedPacketItem(20, 0, 0, 1, 0);
    data->recordList = {{0, "2026-12-20 18:42:07", 300, "SUCCESS"},
                        {0, "2026-12-02 09:15:31", 200, "FAIL"},
                        {0, "2026-11-18 21:03:56", 100, "SUCCESS"}};
    return data;
}

// The e-mail form with the two addresses typed and their entry ended.
void OpenMailForm(const std::string& first, const std::string& second) {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    SampleAccount();
    layer->CreateView(ENUM_VIEWS::ExchangeAmazon, ViewParams{{"index", 1}, {"way", 3}});
    auto* form = dynamic_cast<CashOutView*>(ViewContoller::FindView(ENUM_VIEWS::ExchangeAmazon));
    if (!form || !form->inputField1 || !form->inputField2) return;
    form->inputField1->SetText(first);
    form->inputField2->SetText(second);
    form->OneEndEdit1();
}

VEX_GALLERY_ENTRY(ShowCashOut, "view:3", "the cash-out amounts and methods, the third amount taken, the ticket offer on") {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    SampleAccount();
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL);
}

VEX_GALLERY_ENTRY(ShowMailForm, "view:44", "the payout e-mail form with two matching addresses") {
    OpenMailForm("ann.lee@mail.example.com", "ann.lee@mail.example.com");
}

VEX_GALLERY_ENTRY(ShowMailFormMismatch, "view:44:mismatch", "the payout e-mail form with two addresses that differ") {
    OpenMailForm("ann.lee@mail.example.com", "ann.lee@mail.example.org");
}

VEX_GALLERY_ENTRY(ShowWithdrawalRecords, "view:4", "the cash-out history with three records, one failed") {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    SampleAccount();
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

}  // namespace
