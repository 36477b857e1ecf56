#pragma once
// Idle plays of the board objects: loop kinds keep their own looping idle; goal kinds are
// stilled and woken in turn by the controller's goal queue.
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "board/level/LevelCodes.h"
#include "core/MonoSingleton.h"
#include "engine/Routine.h"

struct AnimationProperty {
    int numOfAni = 1;
    int numOfAniObj = -1;
    // Plays started in the running entry; the objects it wakes share it for their stagger.
    mutable int aniCount = 0;
    bool isLoop = false;
    float time = 0;
};

class AnimationController : public MonoSingleton<AnimationController> {
public:
    enum class IdleAnimationType : int {
        None = 0, Pause = 1, Crow = 2, MagicalCrow = 3, ChocolateJail = 4, PastryBag = 5,
        RescueFriend = 6, Chameleon = 7, ColorHVBomb = 8, SimpleBomb = 9, Rainbow = 10,
        SmallCandy = 11, GingermanUnderTile = 12, MIlk = 13, LollimereExit = 14,
        BringdownEntryExit = 15, RailPortal = 16, BoardLine = 17, Hint = 18,
    };
    enum class QueueType : int { Loop = 0, Goal = 1 };
    using Entry = std::pair<IdleAnimationType, AnimationProperty>;

    static inline const char* IdleAnimationName = "SetIdle";
    static inline const char* IdleStopAnimationName = "StopIdle";
    static inline const char* NoAnimationName = "NoMotion";
    static constexpr float AnimationTerm = 0.1f;
    static constexpr float hintTime = 2.4f;
    static constexpr float waitingNextAnimationTime = 3.0f;

    std::vector<Entry> animationQueueGoal;
    std::vector<Entry> animationQueueLoop;
    std::map<IdleAnimationType, float> dicAnimationTimeOfType;
    std::vector<IdleAnimationType> listLoopAnimation;

    // The loop kinds are registered here, so an object that starts before the controller's
    // first frame already sees them.
    AnimationController();

    void RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTIme,
                         int numOfAniObj);
    bool IsRegistedLoopAnimation(IdleAnimationType type) const;
    // The goal queue for the goals the HUD shows, in its order.
    void RegistGoalAnimation();
    void RegistGoalAnimation(const std::vector<CollectBlockType>& goals);
    // Runs the goal queue from now on.
    void ProcessAnimation();
    // Wakes the objects of one entry.
    void PlayAnimation(const Entry& pair);
    std::vector<Entry>& GetQueueByOrder(QueueType queuetype) {
        return queuetype == QueueType::Goal ? animationQueueGoal : animationQueueLoop;
    }

private:
    engine::Routine ProcessAnimationByQueueOrder(QueueType queuetype);
    engine::Coroutine goalRoutine_;
    // The draws of who wakes come from a source of their own: an idle must never move the
    // game's random source, or it would change the chips that fall next.
    std::mt19937 wakeDraws_{0x1d1e};
};

namespace engine {
class Animation;
}

// Base of every animated board object (chips and blocks). Its idle shows through an animator
// (the "SetIdle" trigger) and through a clip player, whose `clip` is the object's idle clip.
class AnimationObject : public engine::Behaviour {
public:
    AnimationController::IdleAnimationType aniType = AnimationController::IdleAnimationType::None;
    virtual void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) {
        (void)type, (void)prop;
    }

    // Whether the object has something to show an idle with: an animator or a clip player.
    bool HasIdleAnimator() const;
    // One idle play: the animator's trigger and the clip player's idle clip. A play asked for
    // while the clip still runs follows when it ends, as a trigger waits for its state to end.
    // False when there is nothing to play it (no animator, no clip player, or no idle clip).
    bool TriggerIdle();
    // The idle clip alone (objects without an animator trigger); false as TriggerIdle.
    bool PlayIdleClip();

protected:
    void Start() override;
    // The stagger of a goal-queue wake: `numOfAni` plays, the k-th of the entry 0.1 s x k
    // late; `allow` is asked at each play. A wake of all objects plays at once.
    void StaggeredIdlePlay(const AnimationProperty& prop, std::function<bool()> allow = {});
    // Plays every particle system under the object, children included.
    void PlayParticles();

private:
    int queuedIdle_ = 0;
    bool idleWaiter_ = false;
};
