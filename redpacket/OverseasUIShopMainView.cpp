/*
 * Fills the main view's labels and opens the two views behind its buttons. InitView writes the
 * fixed captions once and ends in RefreshView, which can be called again alone to update the
 * money. The banner ad follows enabling and disabling, not InitView.
 */
#include "redpacket/OverseasUIShopMainView.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

// The names are registered without the ShopCity namespace.
VEX_REGISTER_COMPONENT_AS(ShopCity::OverseasUIShopMainView, "OverseasUIShopMainView");
VEX_REGISTER_COMPONENT_AS(ShopCity::UIAdapt, "UIAdapt");
VEX_REGISTER_COMPONENT(UIRedpackButton);

namespace ShopCity {

namespace {

// An unset label is skipped, so a template may leave some out.
void ShopMainText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

void OverseasUIShopMainView::OnEnable() { OrvikAdManager::ShowBannerAd(); }

void OverseasUIShopMainView::OnDisable() { OrvikAdManager::HideBannerAd(true); }

void OverseasUIShopMainView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    ShopMainText(labMyScoreKey, LocalizeUtil::GetText("myscore"));
    const char* captions[] = {"readpack_withdrawl", "score_task"};
    // Stops at the shorter of the list and the two captions: one label gets only the cash-out
    // caption.
    for (size_t i = 0; i < labBtnList.size() && i < 2; ++i) ShopMainText(labBtnList[i], LocalizeUtil::GetText(captions[i]));
    ShopMainText(labSignTitle, LocalizeUtil::GetText("SignTitle2"));
    RefreshView();
}

void OverseasUIShopMainView::RefreshView() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Without the data object the amount shown is 0.
    ShopMainText(labMyScoreValue, LocalizeUtil::GetText("about_money", Format("{0}", data ? data->GetRMB() : 0.0f)));
}

void OverseasUIShopMainView::ButtonClick(int index) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    if (index == 0)
        layer->CreateView(ENUM_VIEWS::WITH_DRAWAL);
    else if (index == 1)
        layer->CreateView(ENUM_VIEWS::TASK_VIEW);
}

}  // namespace ShopCity
