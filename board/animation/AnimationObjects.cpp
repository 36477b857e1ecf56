/*
 * Gives several board objects their own answer to an idle wake. Most play their particles, their
 * idle clip or both at once and ignore the entry's properties; the gingerman figure goes through
 * StaggeredIdlePlay and so shares the entry's stagger. Its parts are put together in code by
 * Attach.
 */
#include "board/animation/AnimationObjects.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"

VEX_REGISTER_COMPONENT(AnimationBoardLine);
VEX_REGISTER_COMPONENT(AnimationBringdownEntry);
VEX_REGISTER_COMPONENT(AnimationBringdownExit);
VEX_REGISTER_COMPONENT(AnimationGingermanUnderTile);
VEX_REGISTER_COMPONENT(AnimationMilk);
VEX_REGISTER_COMPONENT(AnimationRailPortal);
VEX_REGISTER_COMPONENT(AnimationLollimereExit);

using IdleType = AnimationController::IdleAnimationType;

void AnimationBoardLine::Start() {
    AnimationObject::Start();
    // Starts the clip only when nothing is playing, since PlayIdleClip would queue a second play
    // behind a running idle clip.
    if (engine::Animation* clips = GetComponent<engine::Animation>(); clips && !clips->isPlaying()) PlayIdleClip();
}

void AnimationBoardLine::PlayIdleAnimation(IdleType, const AnimationProperty&) {
    PlayParticles();
    PlayIdleClip();
}

void AnimationBringdownEntry::PlayIdleAnimation(IdleType, const AnimationProperty&) {
    // Each clip player below the object plays its own clip directly, without the queueing of
    // PlayIdleClip.
    for (engine::Animation* clips : GetComponentsInChildren<engine::Animation>(false))
        if (!clips->clip.empty() && clips->GetClip(clips->clip)) clips->Play(clips->clip);
}

void AnimationGingermanUnderTile::PlayIdleAnimation(IdleType, const AnimationProperty& prop) {
    // Asked again before each play, so a figure in the lying state skips both the trigger and the
    // clip. Without an animator the play goes ahead.
    StaggeredIdlePlay(prop, [this] {
        auto* anim = GetComponent<engine::Animator>();
        return !anim || !anim->GetCurrentAnimatorStateInfo(0).IsName(LyingStateName);
    });
}

AnimationGingermanUnderTile* AnimationGingermanUnderTile::Attach(engine::GameObject* figure, bool lying) {
    if (!figure) return nullptr;
    // The animator and the clip player go on before the idle component, which looks them up on the
    // same object.
    auto* anim = figure->AddComponent<engine::Animator>();
    anim->states = {{"Idle", 1.0f, true, ""}, {LyingStateName, 1.0f, true, ""}};
    anim->defaultState = lying ? LyingStateName : "Idle";
    auto* clips = figure->AddComponent<engine::Animation>();
    // If the file does not load, no clip is added and the figure has only its animator states.
    if (auto clip = engine::AnimationClip::Load(ClipFile)) {
        clips->clip = clip->name;
        clips->AddClip(*clip);
    }
    return figure->AddComponent<AnimationGingermanUnderTile>();
}

void AnimationMilk::Start() {
    AnimationObject::Start();
    // The base Start returns early for some kinds and looks only under this object, so the
    // particles of `milk` are stilled here in any case.
    if (engine::GameObject* m = milk.Get())
        for (auto* ps : m->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            ps->Stop();
            ps->playOnAwake = false;
            ps->loop = false;
        }
}

void AnimationMilk::PlayIdleAnimation(IdleType, const AnimationProperty&) {
    PlayParticles();
    PlayIdleClip();
}

void AnimationRailPortal::PlayIdleAnimation(IdleType, const AnimationProperty&) {
    PlayParticles();
    PlayIdleClip();
}

void AnimationLollimereExit::PlayIdleAnimation(IdleType, const AnimationProperty&) {
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger(AnimationController::IdleAnimationName);
    PlayIdleClip();
}
