/*
 * Fills the commission page and builds its record list by copying a template cell once per entry
 * of the share data. The page writes its labels and the two prizes first and the rows last, each
 * through the cell component found on its copy. The two buttons only open other views through the
 * view controller, and the native ad follows the page being enabled and disabled.
 */
#include "redpacket/UICommissionView.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/ShareData.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UICommissionViewCell);
VEX_REGISTER_COMPONENT(UICommissionView);

namespace {

// Used for the invite prize when the client or the task is missing, the same 10000 that the invite
// page falls back to.
constexpr int kCommissionDefaultSharePrize = 10000;

void SetCommissionText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void UICommissionViewCell::UpdateText(const std::string& time, const std::string& name, const std::string& relation,
                                      const std::string& reward) {
    // Set before the name is written, so markup inside a nickname is shown as typed.
    if (engine::Text* t = labSon.Get()) t->supportRichText = false;
    SetCommissionText(labTime, time);
    SetCommissionText(labSon, name);
    SetCommissionText(labGrandson, relation);
    SetCommissionText(labReaward, reward);
}

void UICommissionView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    SetCommissionText(labData, LocalizeUtil::GetText("commission_data"));
    SetCommissionText(labName, LocalizeUtil::GetText("commission_name"));
    SetCommissionText(labRelationship, LocalizeUtil::GetText("commission_relationship"));
    SetCommissionText(labReward, LocalizeUtil::GetText("commission_reward"));
    SetCommissionText(labInviteCodeRewardScore, Format("x{0}", ShareData::GetBingInvitePrize()));
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* task = data ? data->GetTaskData(ShareData::ShareLevelTaskId) : nullptr;
    SetCommissionText(labSharedReawardScore, Format("x{0}", task ? task->prize : kCommissionDefaultSharePrize));
    SetCommissionText(labInput, LocalizeUtil::GetText("commission_enter_code"));
    SetCommissionText(labInviteCode, LocalizeUtil::GetText("commission_invite_code"));
    SetCommissionText(labInvite, LocalizeUtil::GetText("commission_invite"));
    engine::GameObject* cell = itemCell.Get();
    // Without a template only the rows are left out; the labels above are already filled.
    if (!cell) return;
    // An unset container puts the rows beside the template.
    engine::Transform* parent = container ? container.Get() : cell->transform()->parent();
    for (const ShareModule& row : ShareData::GetShareData()) {
        engine::GameObject* copy = engine::Instantiate(cell, parent);
        // Switched on explicitly, so a row shows even if the template was inactive.
        copy->SetActive(true);
        if (auto* filler = copy->GetComponent<UICommissionViewCell>())
            filler->UpdateText(row.addDate, row.nickName, row.mType, row.reward);
    }
    // Done after the loop, so the template does not appear as a row of its own, also when the
    // share data is empty.
    cell->SetActive(false);
}

void UICommissionView::EnterInviteCode() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::ENTER_CODE);
}

void UICommissionView::Share() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::APPRENTICE);
}

void UICommissionView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void UICommissionView::OnDisable() { OrvikAdManager::HideNativeAd(); }
