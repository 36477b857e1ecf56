/*
 * Explains account binding and starts it from a button, and registers UIRedRule as well. The
 * button state is polled from RedPacketData, so no event subscription is needed.
 */
#include "redpacket/UIRedGuide.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UIRedGuide);
VEX_REGISTER_COMPONENT(UIRedRule);

void UIRedGuide::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    if (engine::Text* t = labDesc.Get())
        t->SetText(LocalizeUtil::GetText("red_guide1", LocalizeUtil::GetText("game_name")));
}

void UIRedGuide::OnBtnBindEvent() {
    // Once an account is bound the button only closes the view.
    if (RedPacketData::GetIsBindAccount()) {
        CloseView();
        return;
    }
    if (RedPacketData* data = RedPacketData::Instance.Get(); data && data->WechatBindPending()) return;
    RedPacketData::SetPlayerWork();
}

void UIRedGuide::Update() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Set on each update, so the button comes back by itself when the pending bind ends.
    if (engine::Button* b = btnBind.Get()) b->interactable = !(data && data->WechatBindPending());
}
