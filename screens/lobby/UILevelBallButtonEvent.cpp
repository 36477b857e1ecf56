/*
 * Drives one level ball: its label, its stars, its pulse and its two presses. SetAnimator switches
 * the animator on or off, and Update reads that flag each frame, so it alone decides whether the
 * ball is scaled here. Both presses act on `level`, which has to be set before them.
 */
#include "screens/lobby/UILevelBallButtonEvent.h"

#include <cmath>

#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "redpacket/LevelRedData.h"
#include "ui/ViewContoller.h"
#include "screens/lobby/LevelStart.h"

VEX_REGISTER_COMPONENT(UILevelBallButtonEvent);

void UILevelBallButtonEvent::Start() {
    if (engine::Text* t = textLevel.Get()) t->SetText(LocalizeUtil::GetText("Level"));
}

void UILevelBallButtonEvent::ShowStar(bool isShow, int count) {
    if (engine::GameObject* node = starNode.Get()) node->SetActive(isShow);
    if (!isShow) return;
    // Stars fill in order: a count of 2 shows star1 and star2 and hides star3.
    if (engine::GameObject* s = star1.Get()) s->SetActive(count > 0);
    if (engine::GameObject* s = star2.Get()) s->SetActive(count > 1);
    if (engine::GameObject* s = star3.Get()) s->SetActive(count > 2);
}

void UILevelBallButtonEvent::SetAnimator(bool enable) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(enable);
    if (!enable) {
        // Update stops writing the scale once the animator is off, so the ball would freeze at its
        // last pulse size without this reset.
        pulseTime_ = 0;
        transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    }
}

// The animator keeps the pulse state; the breathing of the ball is drawn here.
void UILevelBallButtonEvent::Update() {
    engine::Animator* a = animator.Get();
    if (!a || !a->enabled()) return;
    pulseTime_ += engine::Time::deltaTime();
    // The scale swings between 0.94 and 1.06, and one breath takes about 1.2 seconds (2 pi / 5.2).
    float s = 1.0f + 0.06f * std::sin(pulseTime_ * 5.2f);
    transform()->SetLocalScale(engine::Vector3(s, s, 1));
}

void UILevelBallButtonEvent::OnPressLevelBallButton() {
    if (level > PlayerDataManager::Instance()->CurrentLevelNo) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    lobby::StartLevel(level);
}

void UILevelBallButtonEvent::OnPressRedpacket() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    const LevelRedModule* prize = LevelRedData::GetLevelRedModule(1, level);
    if (!prize || prize->status != 1) return;
    ViewContoller* views = ViewContoller::_instance.Get();
    if (!views) return;
    // Copied out so that the action, which runs later, does not depend on the `prize` pointer.
    const int prizeId = prize->prizeId;
    ViewParams params;
    params["score"] = prize->prize;
    params["btnStr"] = LocalizeUtil::GetText("sign_label_1");
    params["btnAction"] = std::function<void()>([prizeId] {
        if (lobby::claimLevelPrize) lobby::claimLevelPrize(prizeId, 1);
    });
    params["VideoKey"] = std::string("TenPassPack");
    views->CreateView(ENUM_VIEWS::GainRedpack, params);
}
