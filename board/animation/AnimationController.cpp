#include "board/animation/AnimationController.h"

#include <algorithm>

#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"

AnimationController::AnimationController() {
    using T = IdleAnimationType;
    dicAnimationTimeOfType = {
        {T::Pause, 0.0f},        {T::Crow, 10.767f},     {T::MagicalCrow, 11.15f},
        {T::ChocolateJail, 1.5f}, {T::PastryBag, 1.0f},  {T::RescueFriend, 2.0f},
        {T::Chameleon, 1.0f},    {T::ColorHVBomb, 1.5f}, {T::SimpleBomb, 1.0f},
        {T::Rainbow, 3.0f},      {T::SmallCandy, 5.0f},  {T::GingermanUnderTile, 2.0f},
        {T::MIlk, 2.0f},         {T::LollimereExit, 2.483f}, {T::BringdownEntryExit, 1.0f},
        {T::RailPortal, 1.0f},   {T::BoardLine, 2.0f},
    };
    for (T t : {T::ColorHVBomb, T::SimpleBomb, T::SmallCandy, T::Rainbow, T::Chameleon, T::BoardLine})
        RegistAnimation(t, QueueType::Loop, 1, 0.0f, -1);
}

void AnimationController::RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count,
                                          float pauseTIme, int numOfAniObj) {
    AnimationProperty prop;
    prop.numOfAni = count;
    prop.numOfAniObj = numOfAniObj;
    if (queuetype == QueueType::Loop) {
        prop.isLoop = true;
        listLoopAnimation.push_back(aniType);
    }
    if (aniType == IdleAnimationType::Pause) {
        prop.time = pauseTIme;
    } else {
        auto it = dicAnimationTimeOfType.find(aniType);
        prop.time = (it == dicAnimationTimeOfType.end() ? 0.0f : it->second) * static_cast<float>(count);
    }
    GetQueueByOrder(queuetype).emplace_back(aniType, prop);
}

bool AnimationController::IsRegistedLoopAnimation(IdleAnimationType type) const {
    return std::find(listLoopAnimation.begin(), listLoopAnimation.end(), type) != listLoopAnimation.end();
}

void AnimationObject::Start() {
    if (aniType == AnimationController::IdleAnimationType::None) return;
    if (AnimationController::Instance()->IsRegistedLoopAnimation(aniType)) return;
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play(AnimationController::NoAnimationName);
    for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->Stop();
        ps->playOnAwake = false;
        ps->loop = false;
    }
}
