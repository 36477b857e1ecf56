/*
 * Declares three independent components whose fields are listed by name in DescribeFields;
 * TestWork lists two methods there as well. They share no state with one another, and each acts
 * through its own Update or Awake.
 */
#pragma once
// Scripts a developer places in a scene to try things by key or button: animation triggers,
// font switching, and the red-packet start-up, the level-up packet view and the watched-video
// report.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

class TestAnimator : public engine::Behaviour {
public:
    // Every animator here receives the same key's action; empty references are skipped.
    std::vector<engine::Ref<engine::Animator>> testAnimators;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("testAnimators", &TestAnimator::testAnimators);
    }

    static void SetAnimationClick(engine::Animator& ani) { ani.SetTrigger("setClick"); }
    // A bool stays as set, so the hint needs a second call with false to end, unlike the triggers
    // beside it.
    static void SetAnimationHint(engine::Animator& ani, bool active) { ani.SetBool("isHint", active); }
    static void SetAnimationBounce(engine::Animator& ani) { ani.SetTrigger("setBounce"); }

protected:
    void Update() override;
};

class TestPerformance : public engine::Behaviour {
public:
    // Order matters: key 1 picks the first entry and key 2 the second.
    std::vector<std::string> test;  // font names
    engine::Ref<engine::Text> testLabel;
    std::string testJson;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("test", &TestPerformance::test);
        f.Field("testLabel", &TestPerformance::testLabel);
        f.Field("testJson", &TestPerformance::testJson);
    }

protected:
    void Update() override;
};

class TestWork : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> container;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("container", &TestWork::container);
        // The name strings are separate from the C++ names, so renaming a method does not change
        // the name it is described under.
        f.Method("ShowLevelUpRedPackView", &TestWork::ShowLevelUpRedPackView);
        f.Method("WatchVideo", &TestWork::WatchVideo);
    }

    void StartGuide();
    void ShowLevelUpRedPackView();
    void WatchVideo();

protected:
    void Awake() override;
};
