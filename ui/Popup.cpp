/*
 * Runs a popup from its opening animation to the action behind the button that answers it. Start
 * or OnEnable begins the animation, whose parts pop in on delays built on one shared maximum.
 * PopupManager calls Open to store the type and actions; a button then reaches one of the OnEvent
 * methods, which takes the popup off the manager's stack, unless that answer is held, and runs the
 * stored action. PopupList pairs two parallel lists into a map from popup type to template path,
 * where the manager looks up what to build.
 */
#include "ui/Popup.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "core/GlobalSetting.h"
#include "core/SceneControlManager.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/SafeCall.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "ui/PopupManager.h"

namespace {

void RunAction(const std::function<void()>& action, const char* where) {
    if (action) engine::SafeCall(std::string(where) + ": an action failed", action);
}

bool InGameScene() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    return scenes && scenes->CurrentSceneType == SceneType::Game;
}

}  // namespace

Popup::Popup() : PopupOpenDateTime(engine::DateTime::Now()) {}

// Overwrites every action and hold flag, so a kept popup opened again carries nothing over; an
// omitted action clears the old one.
void Popup::Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
                 bool holdOK, bool holdNegative) {
    m_PopupType = popupType;
    eventOK = std::move(actionEvent);
    eventNegative = std::move(actionNegativeEvent);
    eventClose = std::move(actionCloseEvent);
    holdEventOK = holdOK;
    holdEventNegative = holdNegative;
}

void Popup::SoundPlayShow() {
    if (m_PopupType == PopupType::PopupRewardItems) return;
    SoundSFX::Play(SFXIndex::ZoomPopupShow);
}

void Popup::OnEventOK() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Keep what the call needs: closing may destroy this object at the end of the frame.
    Action action = eventOK;
    // When held, the popup stays on the stack and something else has to close it.
    if (!holdEventOK) CloseThis();
    RunAction(action, "Popup.OnEventOK");
    if (action) engine::Log::Info("Popup.OnEventOK " + gameObject()->name());
}

void Popup::OnEventNegative() {
    Action action = eventNegative;
    if (!holdEventNegative) CloseThis();
    RunAction(action, "Popup.OnEventNegative");
}

void Popup::OnEventClose() {
    SoundSFX::Play(SFXIndex::PopupHideAfterClick);
    Action action = eventClose;
    CloseThis();
    RunAction(action, "Popup.OnEventClose");
}

bool Popup::IsOpenInStack() const {
    PopupManager* manager = PopupManager::instance.Get();
    return manager && manager->IsOnStack(this);
}

void Popup::CloseThis() {
    if (PopupManager* manager = PopupManager::instance.Get()) manager->ClosePopup(this);
}

Popup::Action Popup::OnceWhileOpen(std::function<void(Popup&)> fn) {
    engine::Ref<Popup> self = this;
    // std::function can be copied, so the flag is shared: one answer through any copy uses up all
    // of them.
    auto fired = std::make_shared<bool>(false);
    return [self, fired, fn = std::move(fn)] {
        Popup* popup = self.Get();
        if (*fired || !popup || !popup->IsOpenInStack()) return;
        *fired = true;
        // The flag is already set, so an fn that leads back here does not run twice.
        fn(*popup);
    };
}

// Start and OnEnable test DontDestroy in opposite ways, so one opening does not play the animation
// twice.
void Popup::Start() {
    if (!DontDestroy) StartPopupTween();
}

void Popup::OnEnable() {
    if (DontDestroy) StartPopupTween();
}

void Popup::StartPopupTween() {
    PopupOpenDateTime = engine::DateTime::Now();
    if (ShowOpenCloseTweenEffect) {
        engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
        engine::Transform* t = transform();
        // Order matters: stop the old tween, read the scale, then zero it. Zeroing first would
        // make zero the target.
        engine::Tweens::Kill(t);
        orgScale = t->localScale();
        t->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::Ref<Popup> self = this;
        engine::Tweens::Scale(t, orgScale, tweenTimeToOpen).SetEase(engine::Ease::OutBack).OnComplete([self] {
            Popup* popup = self.Get();
            if (!popup) return;
            popup->transform()->SetLocalScale(popup->orgScale);
            if (InGameScene()) engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
        });
    }
    // StartTweeningObjects needs this value. Only delays count, not durations: live parts at 0.25
    // and 0.5 give 0.5, so the close buttons get 0.6.
    tweeningMaxDelay = 0.0f;
    for (const TweeningPopupObject& entry : tweeningObjects)
        if (IsLive(entry.obj)) tweeningMaxDelay = std::max(tweeningMaxDelay, entry.delay);
    StartTweeningObjects();
}

bool Popup::IsLive(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject* go = obj.Get();
    return go && go->activeInHierarchy();
}

void Popup::StartTweeningObjects() {
    bool any = false;
    for (const auto& obj : DefaultTweeningButtons) {
        if (!IsLive(obj)) continue;
        TweenScaleObject(obj.Get(), 0.3f, 0.0f);
    }
    if (!DefaultTweeningButtons.empty()) SoundSFX::PlayCap(SFXIndex::PopupOpenEffectLow);

    for (const TweeningPopupObject& entry : tweeningObjects) {
        if (!IsLive(entry.obj)) continue;
        TweenScaleObject(entry.obj.Get(), entry.duration, entry.delay);
        any = true;
    }
    (void)any;
    if (!tweeningObjects.empty())
        SoundSFX::PlayCapDelay(this, tweeningObjects.front().delay, SFXIndex::PopupOpenEffectMid);

    for (const auto& obj : CloseTweeningButtons) {
        if (!IsLive(obj)) continue;
        TweenScaleObject(obj.Get(), 0.3f, tweeningMaxDelay + 0.1f);
    }
    if (!CloseTweeningButtons.empty())
        SoundSFX::PlayCapDelay(this, tweeningMaxDelay + 0.2f, SFXIndex::PopupOpenEffectHigh);

    // The list pops in part by part, each with its own sound; skipped parts keep no slot.
    std::vector<engine::GameObject*> live;
    for (const auto& obj : ListTweenObjects)
        if (IsLive(obj)) live.push_back(obj.Get());
    // With a maximum of 0.25, listTweenObjectsDelay 0 and three live parts, the delays are 0.35,
    // 0.45 and 0.55; the third part gets the Low sound.
    float delay = tweeningMaxDelay + 0.1f + listTweenObjectsDelay;
    for (size_t i = 0; i < live.size(); ++i) {
        TweenScaleObject(live[i], 0.3f, delay);
        bool last = i + 1 == live.size();
        SoundSFX::Play(last ? SFXIndex::PopupOpenEffectLow : SFXIndex::PopupOpenEffectHigh, false, delay);
        delay += 0.1f;
    }
}

// Keeps the scale an object had when first seen. On a replay the object may be at zero or part way
// through a tween, and reading its scale then would give a wrong target.
engine::Vector3 Popup::BaseScale(engine::GameObject* obj) {
    for (auto& [ref, scale] : dicTweeningBaseScale)
        if (ref.Get() == obj) return scale;
    engine::Vector3 scale = obj->transform()->localScale();
    dicTweeningBaseScale.emplace_back(obj, scale);
    return scale;
}

void Popup::TweenScaleObject(engine::GameObject* obj, float duration, float delay) {
    if (!obj) return;
    engine::Vector3 base = BaseScale(obj);
    engine::Transform* t = obj->transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3(0, 0, 0));
    // The popup's own scaling gets a head start of 0.2: a delay of 0.6 becomes 0.8.
    float start = ShowOpenCloseTweenEffect ? delay + 0.2f : delay;
    engine::Tweens::Scale(t, base, duration).SetEase(engine::Ease::OutBack).SetDelay(start);
}

// Entries of the type are applied in list order, so a later one for the same object sets its
// place. Objects absent from layoutObjects are not hidden here.
void Popup::ChangeLayout(LayoutType type) {
    for (const auto& obj : layoutObjects)
        if (engine::GameObject* go = obj.Get()) go->SetActive(false);
    for (const PopupLayout& layout : layouts) {
        if (layout.type != type) continue;
        engine::GameObject* go = layout.obj.Get();
        if (!go) continue;
        go->SetActive(true);
        // All four zero keeps the template's place. One non-zero value applies both: size (200,
        // 100) with position (0, 0) also moves the object to local (0, 0, 0).
        bool zero = layout.position.x == 0 && layout.position.y == 0 && layout.size.x == 0 && layout.size.y == 0;
        if (zero) continue;
        go->transform()->SetLocalPosition(engine::Vector3(layout.position.x, layout.position.y, 0));
        if (engine::RectTransform* rect = go->rectTransform()) rect->SetSizeDelta(layout.size);
    }
}

// Adds an entry without replacing an earlier one; nothing changes on screen until ChangeLayout
// runs.
void Popup::SetLayout(LayoutType type, engine::GameObject* obj, engine::Vector2 position, engine::Vector2 size) {
    PopupLayout layout;
    layout.obj = obj;
    layout.position = position;
    layout.size = size;
    layout.type = type;
    layouts.push_back(layout);
}

void PopupCommon::SetText(const std::string& title, const std::string& message, const std::string& button) {
    if (engine::Text* t = TextTitle.Get(); t && !title.empty()) t->SetText(title);
    if (engine::Text* t = TextMessage.Get(); t && !message.empty()) t->SetText(message);
    if (engine::Text* t = TextButton.Get(); t && !button.empty()) t->SetText(button);
}

void PopupList::Awake() {
    dicPopupList.clear();
    // Types and paths pair by index, so the shorter list sets the limit: three types and two paths
    // give two pairs.
    size_t n = std::min(listPopupType.size(), listPopupObject.size());
    if (listPopupType.size() != listPopupObject.size())
        engine::Log::Error("PopupList: " + std::to_string(listPopupType.size()) + " types for " +
                           std::to_string(listPopupObject.size()) + " templates; the unpaired ones are left out");
    for (size_t i = 0; i < n; ++i) {
        if (!dicPopupList.emplace(listPopupType[i], listPopupObject[i]).second)
            engine::Log::Error("PopupList: popup " + std::to_string(static_cast<int>(listPopupType[i])) +
                               " is listed twice; the first template stands");
    }
}

std::shared_ptr<const engine::Template> PopupList::GetPopup(PopupType type) const {
    auto it = dicPopupList.find(type);
    if (it == dicPopupList.end()) return nullptr;
    return engine::Resources::LoadTemplate(it->second);
}

VEX_REGISTER_COMPONENT(Popup);
VEX_REGISTER_COMPONENT(PopupCommon);
VEX_REGISTER_COMPONENT(PopupCommonYesNo);
VEX_REGISTER_COMPONENT(PopupCommonInfo);
VEX_REGISTER_COMPONENT(PopupCommonAlarm);
VEX_REGISTER_COMPONENT(PopupList);
