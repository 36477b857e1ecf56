#pragma once
// Base of every popup: its type, its OK, negative and close actions, its options and its
// opening animation; the common yes/no, info and alarm boxes; the popup list of templates.
//
// The popup scales in from zero when it starts (or each time it becomes active when it is
// kept between openings, `DontDestroy`), then its animated parts pop in one after another
// with their sounds. An action always runs after the popup has left the stack, so an
// action that opens another popup puts it on top of the popup that was below.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Text.h"
#include "ui/PopupType.h"


// One part that pops in during the opening, with its own delay and length.
struct TweeningPopupObject {
    float delay = 0.25f;
    float duration = 0.26f;
    engine::Ref<engine::GameObject> obj;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("delay", &TweeningPopupObject::delay);
        f.Field("duration", &TweeningPopupObject::duration);
        f.Field("obj", &TweeningPopupObject::obj);
    }
};

enum class LayoutType : int {
    None = 0,
    Logout_NoFreeLife_NotFullLife = 1,
    Logout_NoFreeLife_FullLife = 2,
    Logout_FreeLife_NotFullLife = 3,
    Logout_FreeLife_FullLife = 4,
    Login_NoFreeLife_NotFullLife = 5,
    Login_NoFreeLife_FullLife = 6,
    Login_FreeLife_NotFullLife = 7,
    Login_FreeLife_FullLife = 8,
    Max = 9,
};

// A layout variant: the object to show and, unless all zero, its position (x, y) and size
// (z, w).
struct PopupLayout {
    engine::Ref<engine::GameObject> obj;
    engine::Vector2 position;
    engine::Vector2 size;
    LayoutType type = LayoutType::None;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("obj", &PopupLayout::obj);
        f.Field("position", &PopupLayout::position);
        f.Field("size", &PopupLayout::size);
        f.Field("type", &PopupLayout::type);
    }
};

class Popup : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    Popup();

    // ---- template settings ----
    std::vector<engine::Ref<engine::GameObject>> CloseTweeningButtons;
    std::vector<engine::Ref<engine::GameObject>> DefaultTweeningButtons;
    bool UseClosingByBlocker = true;
    bool DontDestroy = false;
    std::vector<engine::Ref<engine::GameObject>> layoutObjects;
    std::vector<PopupLayout> layouts;
    std::vector<engine::Ref<engine::GameObject>> ListTweenObjects;
    float listTweenObjectsDelay = 0.0f;
    bool ShowOpenCloseTweenEffect = true;
    std::vector<TweeningPopupObject> tweeningObjects;
    float tweenTimeToOpen = 0.4f;
    bool nativeAds = false;

    // ---- set by the opener ----
    PopupType m_PopupType = PopupType::PopupNone;
    Action eventClose;
    Action eventNegative;
    Action eventOK;
    bool holdEventNegative = false;
    bool holdEventOK = false;
    bool EnableOverlapPopup = false;
    bool DisableBackKey = false;
    // Recorded for the opener; nothing in the layer reads it.
    bool enableBackCloseButton = true;

    // ---- state of the opening animation ----
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> dicTweeningBaseScale;
    engine::Vector3 orgScale{1, 1, 1};
    engine::DateTime PopupOpenDateTime;
    float tweeningMaxDelay = 0.0f;

    // Stores the type, the actions and the hold flags (the opener fills its own data after).
    virtual void Open(PopupType popupType, Action actionEvent = nullptr, Action actionNegativeEvent = nullptr,
                      Action actionCloseEvent = nullptr, bool holdOK = false, bool holdNegative = false);
    virtual void SoundPlayShow();
    virtual void SoundPlayHide() {}
    virtual void OnEventOK();
    virtual void OnEventNegative();
    virtual void OnEventClose();

    void StartPopupTween();
    void StartTweeningObjects();
    void TweenScaleObject(engine::GameObject* obj, float duration, float delay);
    void ChangeLayout(LayoutType type);
    void SetLayout(LayoutType type, engine::GameObject* obj, engine::Vector2 position = {},
                   engine::Vector2 size = {});
    bool IsHaveNativeAds() const { return nativeAds; }

    // Whether this popup is on the popup stack now.
    bool IsOpenInStack() const;
    // Takes this popup off the stack (it need not be the top); nothing when it is not on it.
    void CloseThis();
    // A callback for an answer that arrives later (a finished rewarded video): it runs `fn`
    // once, and only while this popup is still open; a late or repeated answer does nothing.
    Action OnceWhileOpen(std::function<void(Popup&)> fn);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("CloseTweeningButtons", &Popup::CloseTweeningButtons);
        f.Field("DefaultTweeningButtons", &Popup::DefaultTweeningButtons);
        f.Field("UseClosingByBlocker", &Popup::UseClosingByBlocker);
        f.Field("DontDestroy", &Popup::DontDestroy);
        f.Field("layoutObjects", &Popup::layoutObjects);
        f.Field("layouts", &Popup::layouts);
        f.Field("ListTweenObjects", &Popup::ListTweenObjects);
        f.Field("listTweenObjectsDelay", &Popup::listTweenObjectsDelay);
        f.Field("ShowOpenCloseTweenEffect", &Popup::ShowOpenCloseTweenEffect);
        f.Field("tweeningObjects", &Popup::tweeningObjects);
        f.Field("tweenTimeToOpen", &Popup::tweenTimeToOpen);
        f.Field("nativeAds", &Popup::nativeAds);
        f.Method("OnEventOK", &Popup::CallOK);
        f.Method("OnEventNegative", &Popup::CallNegative);
        f.Method("OnEventClose", &Popup::CallClose);
    }

protected:
    // The start hook: the opening animation unless the popup is kept between openings.
    void Start() override;
    // The activation hook: the opening animation of a kept popup.
    void OnEnable() override;

private:
    // Template bindings go through the virtual operations, so a subclass's own version runs.
    void CallOK() { OnEventOK(); }
    void CallNegative() { OnEventNegative(); }
    void CallClose() { OnEventClose(); }
    engine::Vector3 BaseScale(engine::GameObject* obj);
    static bool IsLive(const engine::Ref<engine::GameObject>& obj);
};

// A popup with a title, a message and an optional button label.
class PopupCommon : public Popup {
public:
    engine::Ref<engine::Text> TextButton;
    engine::Ref<engine::Text> TextMessage;
    engine::Ref<engine::Text> TextTitle;

    // Sets each text whose argument is not empty; empty ones leave the template's text.
    void SetText(const std::string& title, const std::string& message, const std::string& button = "");

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("TextButton", &PopupCommon::TextButton);
        f.Field("TextMessage", &PopupCommon::TextMessage);
        f.Field("TextTitle", &PopupCommon::TextTitle);
    }
};

class PopupCommonYesNo : public PopupCommon {};
class PopupCommonInfo : public PopupCommon {};
class PopupCommonAlarm : public PopupCommon {};

// The popup templates by type. The templates are named by resource path and loaded when a
// popup of their type opens, so one broken template takes only its own popup down.
class PopupList : public engine::Behaviour {
public:
    std::vector<PopupType> listPopupType;
    std::vector<std::string> listPopupObject;
    std::map<PopupType, std::string> dicPopupList;

    // The template of the type; null when the type has none or it does not load (logged).
    std::shared_ptr<const engine::Template> GetPopup(PopupType type) const;
    bool HasPopup(PopupType type) const { return dicPopupList.count(type) != 0; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("listPopupType", &PopupList::listPopupType);
        f.Field("listPopupObject", &PopupList::listPopupObject);
    }

protected:
    void Awake() override;
};
