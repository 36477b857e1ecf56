/*
 * Reveals the player's balance through a chain of tweens. InitView sets the hidden start state, a
 * press on the packet runs the shake, and sequence callbacks lead on to ShowResultAnimation and
 * then ShowCloseButton. Missing scene references are skipped or replaced by a pause, so the chain
 * still reaches its end. CloseView records the finished first login before it runs gameCallback.
 */
#include "redpacket/UILoginReward.h"

#include "core/Format.h"
#include "core/LocalSaveMgr.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UILoginReward);

namespace {

const engine::Color kClear{0, 0, 0, 0};
const engine::Color kBlack{0, 0, 0, 1};

// The balance in money: points / 10000.
float Money() {
    // The division keeps the fraction: a score of 12345 gives 1.2345, shown as 1.23. Without data
    // the balance is 0.
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? static_cast<float>(data->score) / 10000.0f : 0.0f;
}

}  // namespace

void UILoginReward::Start() {
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(img1.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
}

void UILoginReward::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    gameCallback = ParamAction(params, "gameCallback");
    if (engine::Text* t = labMoney.Get()) {
        // kClear is black with alpha 0, so the later tween to kBlack changes only the opacity.
        t->color = kClear;
        t->SetText(LocalizeUtil::GetText("dollars_num", Format("{0:F2}", Money())));
    }
    if (engine::Text* t = labTip.Get()) {
        t->color = kClear;
        t->SetText(LocalizeUtil::GetText("First_Redpack"));
    }
    if (engine::GameObject* b = btnClose.Get()) b->SetActive(false);
    if (engine::Transform* r = packResult.Get())
        if (auto* group = r->gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    if (engine::Transform* pack = shakeRedpack.Get()) {
        pack->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(pack, 1.0f, 1.0f);
    }
}

void UILoginReward::ButtonClick() {
    // Nothing in this class resets the flag, so further presses during or after the shake cannot
    // start a second sequence.
    if (isClickRedpack) return;
    isClickRedpack = true;
    engine::Transform* pack = shakeRedpack.Get();
    if (!pack) return ShowResultAnimation();
    engine::Sequence shake = engine::Tweens::NewSequence();
    // Appended turns run one after another, so the callback comes after 4 x 0.3 = 1.2 s.
    for (float z : {5.0f, -10.0f, 10.0f, -5.0f}) shake.Append(engine::Tweens::LocalRotate(pack, {0, 0, z}, kShakeStep));
    // The view may be gone before the sequence ends, so the callback tests a Ref instead of
    // capturing this.
    engine::Ref<UILoginReward> self(this);
    shake.AppendCallback([self] {
        if (UILoginReward* view = self.Get()) view->ShowResultAnimation();
    });
}

void UILoginReward::ShowResultAnimation() {
    if (engine::Transform* pack = shakeRedpack.Get()) pack->gameObject()->SetActive(false);
    engine::Sequence open = engine::Tweens::NewSequence();
    if (engine::Transform* r = packResult.Get()) {
        r->SetLocalScale({0.5f, 0.5f, 0.5f});
        open.Append(engine::Tweens::Scale(r, 1.0f, kOpenSeconds));
        if (auto* group = r->gameObject()->GetComponent<engine::CanvasGroup>())
            open.Join(engine::Tweens::Fade(group, 1.0f, kTextSeconds));
    } else {
        // Takes the place of the opening tween, so the texts keep their timing without packResult.
        open.AppendInterval(kOpenSeconds);
    }
    // The two texts turn opaque together.
    engine::Text* money = labMoney.Get();
    engine::Text* tip = labTip.Get();
    if (money) open.Append(engine::Tweens::ToColor(money, kBlack, kTextSeconds));
    // Join runs a tween beside the last appended one. Without the money text there is none to run
    // beside but the opening, so the tip must be appended to start after it.
    if (tip) {
        if (money) open.Join(engine::Tweens::ToColor(tip, kBlack, kTextSeconds));
        else open.Append(engine::Tweens::ToColor(tip, kBlack, kTextSeconds));
    }
    if (!money && !tip) open.AppendInterval(kTextSeconds);
    engine::Ref<UILoginReward> self(this);
    open.AppendCallback([self] {
        if (UILoginReward* view = self.Get()) view->ShowCloseButton();
    });
}

void UILoginReward::ShowCloseButton() {
    if (engine::GameObject* b = btnClose.Get()) b->SetActive(true);
}

void UILoginReward::CloseView() {
    // Closing may end this object's life, so the callback is copied first and no member is used
    // afterwards.
    std::function<void()> callback = gameCallback;
    UIBaseView::CloseView();
    LocalSaveMgr::FinishFirstLogin();
    if (callback) callback();
}
