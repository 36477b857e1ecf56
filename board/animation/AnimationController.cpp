/*
 * Plays the idles of the board objects, the goal kinds from one repeating queue.
 * RegistGoalAnimation turns goals into timed entries, ProcessAnimation starts the routine that
 * walks them, and PlayAnimation finds the objects of an entry and wakes some through the virtual
 * PlayIdleAnimation. An object then plays through its animator, its clip player or both. The
 * objects of an entry share its aniCount, which spaces their plays and returns to zero when the
 * entry's time is up. Loop kinds are registered in the constructor, and AnimationObject::Start
 * leaves them running.
 */
#include "board/animation/AnimationController.h"

#include <algorithm>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/RescueGingerMan.h"
#include "board/SessionOutlet.h"
#include "board/animation/AnimationObjects.h"
#include "board/blocks/ChocolateJail.h"
#include "board/blocks/Crow.h"
#include "board/blocks/RescueFriend.h"
#include "core/Utils.h"
#include "engine/Animation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"

AnimationController::AnimationController() {
    using T = IdleAnimationType;
    // Seconds for one play of each kind. The table must be filled before the registrations below,
    // because RegistAnimation looks the time up at once and takes 0 for a kind that is not listed.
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

// An entry's time is how long the queue stays on it. Pause takes pauseTIme as given; other kinds
// ignore it and use one play's time multiplied by count, so RescueFriend with count 2 holds the
// queue for 2.0 x 2 = 4 s.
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

// With no HUD hook set, the goal list is empty and the queue ends up empty too.
void AnimationController::RegistGoalAnimation() {
    RegistGoalAnimation(Ask(sessionOutlet.hud.shownGoals, std::vector<CollectBlockType>{}));
}

void AnimationController::RegistGoalAnimation(const std::vector<CollectBlockType>& goals) {
    // A HUD reset registers its goals again; the queue holds them once.
    animationQueueGoal.clear();
    for (CollectBlockType kind : goals) {
        switch (kind) {
            case CollectBlockType::RescueGingerMan:
                RegistAnimation(IdleAnimationType::GingermanUnderTile, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::Crow: RegistAnimation(IdleAnimationType::Crow, QueueType::Goal, 1, 0, 5); break;
            case CollectBlockType::RescueFriend:
                RegistAnimation(IdleAnimationType::RescueFriend, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::ChocolateJail:
                RegistAnimation(IdleAnimationType::ChocolateJail, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::MagicalCrow:
                RegistAnimation(IdleAnimationType::MagicalCrow, QueueType::Goal, 1, 0, 5);
                break;
            default: break;
        }
        // Two pauses of 3 s follow every goal, even one without an idle kind of its own. With Crow
        // as the only goal, a pass takes about 10.767 + 3 + 3 s.
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
    }
}

void AnimationController::ProcessAnimation() {
    // A second call while the routine runs does nothing. The running routine reads the live queue,
    // so it picks up refilled entries without a restart.
    if (goalRoutine_ && IsCoroutineRunning(goalRoutine_)) return;
    goalRoutine_ = StartCoroutine([this] { return ProcessAnimationByQueueOrder(QueueType::Goal); });
}

engine::Routine AnimationController::ProcessAnimationByQueueOrder(QueueType queuetype) {
    co_await Utils::WaitFor([] { return PieceSession::CanIWait(); }, 1.0f);
    for (;;) {
        // Entries are read by index: a HUD reset may refill the queue meanwhile.
        for (size_t i = 0; i < GetQueueByOrder(queuetype).size(); ++i) {
            // The copy keeps the entry's time steady if the queue is refilled during the wait.
            // PlayAnimation gets the queue's own entry instead, because the woken objects count
            // their plays in it.
            const Entry entry = GetQueueByOrder(queuetype)[i];
            if (entry.first != IdleAnimationType::Pause) PlayAnimation(GetQueueByOrder(queuetype)[i]);
            co_await engine::WaitSeconds{entry.second.time};
            // The queue may have shrunk during the wait, so the index is checked again. Without
            // the reset, the delays would grow with each pass.
            if (i < GetQueueByOrder(queuetype).size()) GetQueueByOrder(queuetype)[i].second.aniCount = 0;
        }
        // An empty queue skips the loop above, so this wait is what keeps the routine from
        // spinning without ever giving up control.
        co_await engine::WaitSeconds{0.1f};
    }
}

namespace {
template <class T>
std::vector<AnimationObject*> Objects(engine::GameObject* group) {
    std::vector<AnimationObject*> out;
    for (T* t : group->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}
// The rescue figures still waiting on the board, in the order of their keys. The board makes
// them in code and keeps them apart from the cells, so a figure gets its idle parts the first
// time the queue looks for it.
std::vector<AnimationObject*> Figures(PieceBoard& board) {
    std::vector<std::string> keys;
    for (const auto& [key, obj] : board.ObjRescueGingerMan)
        if (obj.Get()) keys.push_back(key);
    // The keys sort as text, so "10x2" comes before "2x2". A fixed order means that the same
    // random draw picks the same figure.
    std::sort(keys.begin(), keys.end());
    std::vector<AnimationObject*> out;
    for (const std::string& key : keys) {
        engine::GameObject* obj = board.ObjRescueGingerMan[key].Get();
        auto* idle = obj->GetComponent<AnimationGingermanUnderTile>();
        if (!idle) {
            const RescueGingerMan* figure = obj->GetComponent<RescueGingerMan>();
            // A figure wider than it is high is set up as lying; without a RescueGingerMan
            // component it counts as upright.
            idle = AnimationGingermanUnderTile::Attach(obj, figure && figure->Width() > figure->Height());
        }
        out.push_back(idle);
    }
    return out;
}
}  // namespace

void AnimationController::PlayAnimation(const Entry& pair) {
    PieceSession* g = PieceSession::Current();
    PieceBoard* board = PieceBoard::Main();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    // The entry is then passed over, but the queue still waits out its time.
    if ((g && g->isGameResult) || !group) return;
    std::vector<AnimationObject*> objects;
    switch (pair.first) {
        case IdleAnimationType::Crow: objects = Objects<Crow>(group); break;
        case IdleAnimationType::MagicalCrow: objects = Objects<MagicalCrow>(group); break;
        case IdleAnimationType::ChocolateJail: objects = Objects<ChocolateJail>(group); break;
        case IdleAnimationType::RescueFriend: objects = Objects<RescueFriend>(group); break;
        case IdleAnimationType::GingermanUnderTile: objects = Figures(*board); break;
        default: return;
    }
    if (objects.empty()) return;
    const AnimationProperty& prop = pair.second;
    if (prop.numOfAniObj == -1) {
        for (AnimationObject* o : objects) o->PlayIdleAnimation(pair.first, prop);
        return;
    }
    // Draws distinct objects at random, drawing again on a repeat. The count check ends the outer
    // loop once all are taken, so the redraw always has a free object to find: with 3 objects and
    // a limit of 5, all 3 wake. The order of the draws also sets the stagger, as each object takes
    // the next steps of aniCount.
    std::vector<bool> drawn(objects.size(), false);
    size_t count = 0;
    for (int n = 0; n < prop.numOfAniObj && count < objects.size(); ++n) {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(objects.size()) - 1);
        int index = pick(wakeDraws_);
        while (drawn[static_cast<size_t>(index)]) index = pick(wakeDraws_);
        drawn[static_cast<size_t>(index)] = true;
        ++count;
        objects[static_cast<size_t>(index)]->PlayIdleAnimation(pair.first, prop);
    }
}

void AnimationObject::Start() {
    // An object with no kind set keeps whatever its components play by themselves.
    if (aniType == AnimationController::IdleAnimationType::None) return;
    if (AnimationController::Instance()->IsRegistedLoopAnimation(aniType)) return;
    if (auto* anim = GetComponent<engine::Animator>(); anim && anim->HasState(AnimationController::NoAnimationName))
        anim->Play(AnimationController::NoAnimationName);
    // A goal kind stands still until the controller wakes it.
    if (auto* clips = GetComponent<engine::Animation>()) clips->Stop();
    // Stopping alone is not enough: the flags are cleared too, so that the effect neither starts
    // by itself nor repeats after a wake.
    for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->Stop();
        ps->playOnAwake = false;
        ps->loop = false;
    }
}

bool AnimationObject::HasIdleAnimator() const {
    return GetComponent<engine::Animator>() || GetComponent<engine::Animation>();
}

bool AnimationObject::PlayIdleClip() {
    engine::Animation* clips = GetComponent<engine::Animation>();
    // A clip file that did not load was reported when the player woke.
    if (!clips || clips->clip.empty() || !clips->GetClip(clips->clip)) return false;
    // An idle player starts at once; a busy one only adds to the count, and the call still returns
    // true.
    if (!clips->IsPlaying(clips->clip)) return clips->Play(clips->clip);
    ++queuedIdle_;
    // One waiter serves all queued plays. Two requests during a running clip make the count 2;
    // each time the clip ends, the waiter takes one off and plays again. It leaves on the first
    // frame that finds the count at 0, and a later request starts a new one.
    if (!idleWaiter_) {
        idleWaiter_ = true;
        StartCoroutine([this]() -> engine::Routine {
            for (;;) {
                co_await engine::NextFrame{};
                engine::Animation* c = GetComponent<engine::Animation>();
                if (!c || queuedIdle_ == 0) break;
                if (c->IsPlaying(c->clip)) continue;
                --queuedIdle_;
                c->Play(c->clip);
            }
            queuedIdle_ = 0;
            idleWaiter_ = false;
        });
    }
    return true;
}

bool AnimationObject::TriggerIdle() {
    bool played = false;
    if (auto* anim = GetComponent<engine::Animator>()) {
        anim->SetTrigger(AnimationController::IdleAnimationName);
        played = true;
    }
    // The clip is asked first so that it plays even when the animator took the trigger; the other
    // way round, the || would skip it.
    return PlayIdleClip() || played;
}

void AnimationObject::StaggeredIdlePlay(const AnimationProperty& prop, std::function<bool()> allow) {
    if (!HasIdleAnimator()) return;
    if (prop.numOfAniObj == -1) {
        if (!allow || allow()) TriggerIdle();
        return;
    }
    // The steps are taken now, so the routine keeps no hold on the queue entry.
    std::vector<int> steps;
    // With numOfAni 2 the first object takes steps 1 and 2, the next 3 and 4. The waits of one
    // object add up, so steps 1 and 2 play about 0.1 s and 0.3 s after the wake.
    for (int i = 0; i < prop.numOfAni; ++i) steps.push_back(++prop.aniCount);
    StartCoroutine([this, steps, allow = std::move(allow)]() -> engine::Routine {
        for (int k : steps) {
            co_await engine::WaitSeconds{AnimationController::AnimationTerm * static_cast<float>(k)};
            if (!allow || allow()) TriggerIdle();
        }
    });
}

void AnimationObject::PlayParticles() {
    for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play(false);
}
