#pragma once
// The board's animated pieces that are neither chips nor blocks: the board line, the
// bring-down markers, the rescue figure, the milk, the rail portals and the milk-path exit.
// Each sets its idle kind when it is made; its idle shows through its clip player.
#include "board/animation/AnimationController.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

// A loop kind: its clip and particles run from the start.
class AnimationBoardLine : public AnimationObject {
public:
    AnimationBoardLine() { aniType = AnimationController::IdleAnimationType::BoardLine; }
    template <class F>
    static void DescribeFields(F&) {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;

protected:
    void Start() override;
};

// Restarts every clip player under it.
class AnimationBringdownEntry : public AnimationObject {
public:
    AnimationBringdownEntry() { aniType = AnimationController::IdleAnimationType::BringdownEntryExit; }
    template <class F>
    static void DescribeFields(F&) {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
};

class AnimationBringdownExit : public AnimationBringdownEntry {
public:
    template <class F>
    static void DescribeFields(F&) {}
};

// The rescue figure under its tiles; a figure laid on its side ("Rotation_90") keeps still.
class AnimationGingermanUnderTile : public AnimationObject {
public:
    static inline const char* LyingStateName = "Rotation_90";

    AnimationGingermanUnderTile() { aniType = AnimationController::IdleAnimationType::GingermanUnderTile; }
    template <class F>
    static void DescribeFields(F&) {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;

    // Gives a figure object (its art in the child "Figure") its idle: an animator standing in
    // "Rotation_90" when the figure lies, the clip player with the idle clip, and this
    // component. Returns the component, null without an object.
    static AnimationGingermanUnderTile* Attach(engine::GameObject* figure, bool lying);
    static inline const char* ClipFile = "Prefabs/Board/RescueGingerManIdle";
};

// Its start stills the particles of its `milk` object as well.
class AnimationMilk : public AnimationObject {
public:
    engine::Ref<engine::GameObject> milk;

    AnimationMilk() { aniType = AnimationController::IdleAnimationType::MIlk; }
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("milk", &AnimationMilk::milk);
    }
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;

protected:
    void Start() override;
};

class AnimationRailPortal : public AnimationObject {
public:
    AnimationRailPortal() { aniType = AnimationController::IdleAnimationType::RailPortal; }
    template <class F>
    static void DescribeFields(F&) {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
};

class AnimationLollimereExit : public AnimationObject {
public:
    AnimationLollimereExit() { aniType = AnimationController::IdleAnimationType::LollimereExit; }
    template <class F>
    static void DescribeFields(F&) {}
    void PlayIdleAnimation(AnimationController::IdleAnimationType type, const AnimationProperty& prop) override;
};
