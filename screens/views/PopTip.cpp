/*
 * Shows short messages in three ways that share no state. PopTip builds an object per call and
 * lets a tween sequence remove it, CanvasPopGameObject replays one bar and keeps its running
 * sequence in tipSequence, and PromptController creates a PromptView whose coroutine scales and
 * then destroys it.
 */
#include "screens/views/PopTip.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(PopTip);
VEX_REGISTER_COMPONENT(CanvasPopGameObject);
VEX_REGISTER_COMPONENT(PromptView);
VEX_REGISTER_COMPONENT(PromptController);

engine::GameObject* PopTip::ShowTip(const std::string& tipStr) {
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(kTemplate);
    if (!prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab);
    if (!go) return nullptr;
    PopTip* tip = go->GetComponentInChildren<PopTip>(true);
    if (tip)
        if (engine::Text* t = tip->labTip.Get()) t->SetText(tipStr);
    // The moving part is the tip's own rectangle (its root may be the canvas that holds it).
    engine::GameObject* body = tip ? tip->gameObject() : go;
    engine::RectTransform* rt = body->rectTransform();
    engine::CanvasGroup* group = body->GetComponent<engine::CanvasGroup>();
    if (!group) group = body->AddComponent<engine::CanvasGroup>();
    // Starts transparent so that the fade to 1 covers the full range.
    group->alpha = 0;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Fade(group, 1, 0.5f));
    if (rt) {
        rt->SetAnchoredPosition({0, -200});
        s.Join(engine::Tweens::AnchorPos(rt, {0, 0}, 0.5f));
    }
    // The callback runs about 1.5 s later (0.5 fade, 1.0 hold), so it looks the tip up through a
    // Ref and does nothing if it is already gone.
    engine::Ref<engine::GameObject> self(go);
    s.AppendInterval(1.0f).AppendCallback([self] {
        if (engine::GameObject* g = self.Get()) engine::Object::Destroy(g);
    });
    return go;
}

void CanvasPopGameObject::ShowTip(const std::string& str) { StartCoroutine(ShowAtEndOfFrame(str)); }

// The text is taken by value: the coroutine resumes after the caller has returned, when a
// reference could dangle. Two calls in one frame each reach Play, and the later Play replaces the
// earlier.
engine::Routine CanvasPopGameObject::ShowAtEndOfFrame(std::string str) {
    co_await engine::EndOfFrame{};
    Play(str);
}

void CanvasPopGameObject::Play(const std::string& str) {
    if (engine::Text* t = labTip.Get()) t->SetText(str);
    if (engine::GameObject* temp = tempObj.Get()) temp->SetActive(true);
    engine::Transform* bg = tipBg.Get();
    // The killed sequence may have left the bar at any height, so it is flattened again before the
    // new scale-in.
    if (tipSequence) {
        tipSequence.Kill(false);
        if (bg) bg->SetLocalScale({1, 0, 1});
    }
    if (!bg) return;
    tipSequence = engine::Tweens::NewSequence();
    tipSequence.Append(engine::Tweens::ScaleY(bg, 1, 0.2f))
        .AppendInterval(1.5f)
        .Append(engine::Tweens::ScaleY(bg, 0, 0.2f))
        .AppendCallback([this] {
            // Dropping the finished sequence keeps the next Play from killing it.
            tipSequence = engine::Sequence();
            if (engine::GameObject* temp = tempObj.Get()) temp->SetActive(false);
        });
}

void PromptView::Show(const std::string& msg) {
    if (engine::Text* t = infoText.Get()) t->SetText(msg);
    // Run waits a frame before its first step, so the prompt is shrunk to nothing here.
    transform()->SetLocalScale({0, 0, 0});
    StartCoroutine(Run());
}

engine::Routine PromptView::Run() {
    // A zero or negative duration would break the division below; 0.0001 makes a normal frame
    // reach full size in one step.
    const float span = duration > 0 ? duration : 0.0001f;
    float scale = 0;
    while (scale < 1) {
        co_await engine::NextFrame{};
        // With a span of 0.5 s, a frame of 0.02 s adds 0.04, so growing takes about 25 frames.
        scale = std::min(1.0f, scale + engine::Time::deltaTime() / span);
        transform()->SetLocalScale({scale, scale, 1});
    }
    co_await engine::WaitSeconds{1.0f};
    while (scale > 0) {
        co_await engine::NextFrame{};
        scale = std::max(0.0f, scale - engine::Time::deltaTime() / span);
        transform()->SetLocalScale({scale, scale, 1});
    }
    engine::Object::Destroy(gameObject());
}

PromptView* PromptController::Show(const std::string& msg) {
    if (!promptPrefab) {
        engine::Log::Error("PromptController: no prompt template");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(promptPrefab, transform(), false);
    PromptView* view = go ? go->GetComponent<PromptView>() : nullptr;
    if (!view) {
        // An instance without a PromptView would never remove itself, so it is destroyed here.
        if (go) engine::Object::Destroy(go);
        engine::Log::Error("PromptController: the prompt template has no PromptView");
        return nullptr;
    }
    view->Show(msg);
    return view;
}
