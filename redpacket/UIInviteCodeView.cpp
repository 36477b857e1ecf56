/*
 * Takes an invite code from the input field, sends it through RedPacketData and redraws from that
 * object's state. UpdateView alone decides whether the entry is open, from parentInviteCode and
 * the pending flag; it runs on opening, on enabling, after a submit, after a successful bind and
 * on InviteRefresh. SubmitSuccessWin is static and finds the live view through _instance, which
 * Awake and InitView set and OnDestroy clears.
 */
#include "redpacket/UIInviteCodeView.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIInviteCodeView);

namespace {

// Strips spaces, tabs and line breaks at both ends and keeps inner ones: "  AB 12 " gives "AB 12".
// Text of whitespace alone gives an empty string, which SubmitClick refuses.
std::string TrimInviteCode(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

void UIInviteCodeView::Awake() { _instance = this; }

void UIInviteCodeView::OnDestroy() {
    // Another view may have taken _instance by now, so only the view still registered there clears
    // it.
    if (_instance.Get() == this) _instance = nullptr;
}

void UIInviteCodeView::InitView(ENUM_VIEWS id) {
    _instance = this;
    InitTitle(id);
    for (engine::Text* t : {labEnterCode1.Get(), labEnterCode2.Get()})
        if (t) t->SetText(LocalizeUtil::GetText("enter_code"));
    if (engine::Text* t = labTip.Get()) t->SetText(LocalizeUtil::GetText("bind_tip"));
    if (engine::Text* t = labInvitebtn.Get()) t->SetText(LocalizeUtil::GetText("sbumit"));
    UpdateView();
}

void UIInviteCodeView::UpdateView() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const std::string parent = data ? data->parentInviteCode : std::string();
    const bool open = parent.empty();
    if (engine::Text* t = labEnterCode1.Get()) t->gameObject()->SetActive(open);
    // Without a RedPacketData the entry counts as open and the button stays enabled, but
    // SubmitClick then returns without sending.
    if (engine::Button* b = _BtnSubmit.Get()) b->interactable = open && !(data && data->InviteBindPending());
    engine::InputField* field = _InputField.Get();
    if (field) field->interactable = open;
    if (open) return;
    // The code came from the server: shown as it stands, never as markup.
    const std::string shown = LocalizeUtil::GetText("share_label_13", parent);
    if (field) field->SetTextWithoutNotify(shown);
    if (engine::Text* t = _TextInput.Get()) {
        t->supportRichText = false;
        t->SetText(shown);
    }
}

void UIInviteCodeView::SubmitClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    // Tests the button's conditions again on current data, so a click that arrives before a redraw
    // cannot send a second bind.
    if (!data || data->InviteBindPending() || !data->parentInviteCode.empty()) return;
    const std::string code = TrimInviteCode(_InputField ? _InputField->text() : std::string());
    // The player's own code is refused with the same message as an empty one.
    if (code.empty() || code == data->inviteCode) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("share_label_11"), 26);
        return;
    }
    data->SendBindInviteCodeRequest(code);
    UpdateView();
}

void UIInviteCodeView::SubmitSuccessWin(int score) {
    UIInviteCodeView* view = _instance.Get();
    if (!view || view->closedByLayer) return;
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("share_label_12"),
                                 LocalizeUtil::GetText("Text_exchange_tip_ap", std::vector<std::string>{std::to_string(score), ""}),
                                 26);
    view->UpdateView();
}

void UIInviteCodeView::OnEnable() {
    UpdateView();
    OrvikAdManager::ShowNativeAd();
    // The lambda holds a raw this, so the handle is kept for OnDisable to remove it.
    if (RedPacketData* data = RedPacketData::Instance.Get())
        refreshHandle_ = data->InviteRefresh.Add([this] { UpdateView(); });
}

void UIInviteCodeView::OnDisable() {
    OrvikAdManager::HideNativeAd();
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->InviteRefresh.Remove(refreshHandle_);
    refreshHandle_ = {};
}
