#pragma once
// Floating tips and toasts of the red-packet side:
// - PopTip::ShowTip: a tip built from "Prefabs/PopTip" at the top of the scene, fading in while
//   it rises 200 units in 0.5 s, holding 1 s, then removing itself. Tips shown together each
//   run on their own.
// - CanvasPopGameObject::ShowTip: one reused toast bar, at the end of the frame: scales in
//   0.2 s, holds 1.5 s, scales out 0.2 s; a new toast cuts the running one short.
// - PromptController::Show: a prompt from its template that grows over `duration`, holds 1 s,
//   shrinks over `duration` and is removed.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Tween.h"

namespace engine {
class Text;
}

class PopTip : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/PopTip";
    engine::Ref<engine::Text> labTip;

    // The tip object, or null (logged) when its template is missing.
    static engine::GameObject* ShowTip(const std::string& tipStr);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTip", &PopTip::labTip);
    }
};

class CanvasPopGameObject : public engine::Behaviour {
public:
    static inline engine::Ref<CanvasPopGameObject> instance;

    engine::Ref<engine::Text> labTip;
    engine::Ref<engine::Transform> tipBg;
    engine::Ref<engine::GameObject> tempObj;
    engine::Sequence tipSequence;

    void ShowTip(const std::string& str);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTip", &CanvasPopGameObject::labTip);
        f.Field("tipBg", &CanvasPopGameObject::tipBg);
        f.Field("tempObj", &CanvasPopGameObject::tempObj);
    }

protected:
    void Awake() override { instance = this; }

private:
    engine::Routine ShowAtEndOfFrame(std::string str);
    void Play(const std::string& str);
};

class PromptView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> infoText;
    float duration = 0.5f;

    void Show(const std::string& msg);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("infoText", &PromptView::infoText);
        f.Field("duration", &PromptView::duration);
    }

private:
    engine::Routine Run();
};

class PromptController : public engine::Behaviour {
public:
    static inline engine::Ref<PromptController> Instance;
    std::shared_ptr<const engine::Template> promptPrefab;

    // The prompt, or null (logged) without a template.
    PromptView* Show(const std::string& msg);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("promptPrefab", &PromptController::promptPrefab);
    }

protected:
    void Start() override { Instance = this; }
};
