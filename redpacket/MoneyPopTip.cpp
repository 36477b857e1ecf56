/*
 * Builds short-lived tips from templates under the red-packet view layer and animates them. The
 * Show methods for money, amounts and tickets go through Create, fill the labels and then call
 * Play, which takes a slot in the shared PosIndex and starts the sequence. That sequence ends by
 * destroying the object, and OnDestroy gives the slot back. ShowAddReward builds a plain object
 * instead and runs its own sequence, so it never touches PosIndex.
 */
#include "redpacket/MoneyPopTip.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ServerItemIndex.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(MoneyPopTip);

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Null when the view layer is absent (logged here) or when no template was loaded, so callers must
// check before using the object.
engine::GameObject* Instantiated(const char* path) {
    engine::Transform* container = ViewContoller::GetContainer();
    if (!container) {
        engine::Log::Error(std::string("MoneyPopTip: no red-packet view layer for ") + path);
        return nullptr;
    }
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(path);
    return prefab ? engine::Instantiate(prefab, container, false) : nullptr;
}

// The fade needs a CanvasGroup; one is added when the template carries none.
engine::CanvasGroup* GroupOf(engine::GameObject* go) {
    engine::CanvasGroup* group = go->GetComponent<engine::CanvasGroup>();
    return group ? group : go->AddComponent<engine::CanvasGroup>();
}

// The sequence's end destroys the tip; a tip destroyed before takes its tweens with it.
void AppendDestroy(engine::Sequence& s, engine::GameObject* go) {
    // The callback holds a Ref and not the raw pointer, because the object may be gone by the time
    // it runs. The interval comes after the 1 s fade, so the destroy falls about 2 s after the
    // start.
    engine::Ref<engine::GameObject> self(go);
    s.AppendInterval(1.0f).AppendCallback([self] {
        if (engine::GameObject* g = self.Get()) engine::Object::Destroy(g);
    });
}

}  // namespace

MoneyPopTip* MoneyPopTip::Create(const char* path) {
    // The static local registers the hook once, on the first Create. PosIndex is static and would
    // otherwise carry its count over an engine reset, placing the next tips too low.
    static const int resetHook = engine::Engine::AddResetHook([] { PosIndex = 0; });
    (void)resetHook;
    engine::GameObject* go = Instantiated(path);
    if (!go) return nullptr;
    MoneyPopTip* tip = go->GetComponent<MoneyPopTip>();
    if (!tip) {
        engine::Log::Error(std::string("MoneyPopTip: the template ") + path + " has no MoneyPopTip");
        // The object is already in the scene here, so it has to be destroyed before null is
        // returned.
        engine::Object::Destroy(go);
        return nullptr;
    }
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(tip->img1.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
    return tip;
}

MoneyPopTip* MoneyPopTip::ShowAddMoney(int score) {
    MoneyPopTip* tip = Create(kMoneyTemplate);
    if (!tip) return nullptr;
    // 10000 points make one unit of money: a score of 25000 shows as 2.5.
    const float money = static_cast<float>(score) / 10000.0f;
    // The Chinese form shows the points and the money on separate labels; the other form hides the
    // money label and puts the amount in the score label.
    if (RedPacketData::IsChineseRedPacket()) {
        SetText(tip->labScore, Format("{0}", score));
        SetText(tip->labMoney, LocalizeUtil::GetText("MoneyGet", money));
    } else {
        if (engine::Text* t = tip->labMoney.Get()) t->gameObject()->SetActive(false);
        SetText(tip->labScore, LocalizeUtil::GetText("about_amount_yuan", money));
    }
    SetText(tip->labReward, "");
    tip->Play();
    return tip;
}

MoneyPopTip* MoneyPopTip::ShowAddMoney(const std::string& scoreWithName) {
    MoneyPopTip* tip = Create(kMoneyTemplate);
    if (!tip) return nullptr;
    // Only the ready text is wanted, so the red image and the score label are switched off.
    SetShown(tip->imgRed.Get(), false);
    if (engine::Text* t = tip->labScore.Get()) t->gameObject()->SetActive(false);
    SetText(tip->labReward, scoreWithName);
    tip->Play();
    return tip;
}

// The amount's own path names the same template as the money tip.
MoneyPopTip* MoneyPopTip::ShowAddAmount(float score) {
    MoneyPopTip* tip = Create(kMoneyTemplate);
    if (!tip) return nullptr;
    // The score is already money here and is not divided by 10000. The other two labels are
    // emptied so that no template text shows.
    SetText(tip->labScore, LocalizeUtil::GetText("about_amount_yuan", score));
    SetText(tip->labMoney, "");
    SetText(tip->labReward, "");
    tip->Play();
    return tip;
}

MoneyPopTip* MoneyPopTip::ShowAddCatchTip(int num) {
    MoneyPopTip* tip = Create(kCatchTemplate);
    if (!tip) return nullptr;
    SetText(tip->labScore, LocalizeUtil::GetText("raiders_tip", Format("{0}", num)));
    tip->Play();
    return tip;
}

engine::GameObject* MoneyPopTip::ShowAddReward(int serverItemIndex, int rewardNum) {
    engine::GameObject* go = Instantiated(kRewardTemplate);
    if (!go) return nullptr;
    // A missing icon, sprite or "Text" child leaves that part as the template has it; the tip
    // still plays.
    if (auto* icon = go->GetComponent<engine::Image>())
        if (UIManager* ui = UIManager::instance.Get())
            if (auto sprite = ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(serverItemIndex)))
                icon->sprite = sprite;
    if (engine::Transform* t = go->transform()->Find("Text"))
        if (auto* text = t->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(rewardNum));
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Fade(GroupOf(go), 1, 1.0f));
    // Join runs the move beside the fade; Append would start it only after the fade had ended.
    if (engine::RectTransform* rt = go->rectTransform()) s.Join(engine::Tweens::AnchorPos(rt, {0, 100}, 1.0f));
    AppendDestroy(s, go);
    return go;
}

void MoneyPopTip::Play() {
    // Counted before the target is worked out, so the first tip already has PosIndex 1.
    PosIndex += 1;
    counted_ = true;
    engine::GameObject* go = gameObject();
    engine::CanvasGroup* group = GroupOf(go);
    group->alpha = 0;
    tipSequence = engine::Tweens::NewSequence();
    tipSequence.Append(engine::Tweens::Fade(group, 1, 1.0f));
    if (engine::RectTransform* rt = go->rectTransform()) {
        rt->SetAnchoredPosition({0, -100});
        // The end height is 100 - 100 * PosIndex: the first tip ends at 0, the second at -100, the
        // third at -200.
        tipSequence.Join(engine::Tweens::AnchorPos(rt, {0, 100.0f - 100.0f * static_cast<float>(PosIndex)}, 1.0f));
    }
    AppendDestroy(tipSequence, go);
}

void MoneyPopTip::OnDestroy() {
    // A tip destroyed before Play took no slot and must not lower the count; clearing the flag
    // keeps one tip from giving its slot back twice.
    if (!counted_) return;
    counted_ = false;
    PosIndex -= 1;
}
