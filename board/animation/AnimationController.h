#pragma once
// Idle plays of the board objects: loop kinds keep their own looping idle; goal kinds are
// stilled and woken in turn by the controller's goal queue.
#include <map>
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
};

// Base of every animated board object (chips and blocks).
class AnimationObject : public engine::Behaviour {
public:
    AnimationController::IdleAnimationType aniType = AnimationController::IdleAnimationType::None;
    virtual void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) {
        (void)type, (void)prop;
    }

protected:
    void Start() override;
};
