#pragma once
// The popup layer: opens popups from their templates onto one stack on the popup canvas,
// keeps one shared blocker under them that swallows touches, and tells the rest of the game
// which popup is on top.
//
// A type without a template, or whose template does not load, logs one error and runs the
// close action the caller gave on the next frame, so a caller that waits for the popup to
// close never waits for one that never came. A popup kept between openings (`DontDestroy`)
// is shown again by the next opening of its type instead of being copied.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/Popup.h"
#include "ui/PopupType.h"


class PopupManager : public MonoSingleton<PopupManager> {
public:
    using Action = std::function<void()>;

    // ---- scene settings ----
    std::shared_ptr<const engine::Template> PrefabPopupList;     // default "Prefabs/PopupList"
    std::shared_ptr<const engine::Template> PrefabCombinationBG;  // default "Prefabs/PopupCombinationBG"
    engine::Ref<engine::Transform> ParentPopupGroup;
    engine::Ref<engine::GameObject> ObjBackBlocking;
    engine::Ref<engine::CanvasScaler> popupCanvasScaler;
    engine::Ref<engine::Camera> PopupCamera;
    // The timed rain's shower, and the seconds from one rain's reward to the next rain.
    engine::Ref<engine::GameObject> hongbaoyu;
    int autoRainInterval = -1;

    // ---- state ----
    engine::Ref<PopupList> m_PopupList;
    std::vector<engine::Ref<Popup>> listOpenedPopupObject;  // bottom first
    PopupType CurrentPopupType = PopupType::PopupNone;
    bool IsActive = false;

    // Opens a popup and returns it; returns the popup already on top when it is of that
    // type; null for a type without a usable template or a template without a popup
    // component. `isReserve` is accepted and unused.
    Popup* Open(PopupType type, bool enableBackCloseButton = true, Action actionCloseEvent = nullptr,
                Action actionEvent = nullptr, Action actionNegativeEvent = nullptr, bool holdEventOK = false,
                bool holdEventNegative = false, bool isReserve = false, bool enableOverlapPopup = false,
                bool disableBackKey = false, bool enableBlocking = true);
    // Open with the blocker on, then the texts when the popup is a PopupCommon; null (the
    // other popup stays open) when it is not. `enableBlocking` is accepted and unused.
    PopupCommon* OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                 Action actionCloseEvent = nullptr, Action actionEvent = nullptr,
                                 Action actionNegativeEvent = nullptr, bool enableBackCloseButton = true,
                                 bool disableBackKey = false, bool enableBlocking = true);
    // The coin-shop offer when the player lacks coins: opens the shop every time.
    void OpenPopupShopCoin();

    // Closes the top popup.
    void Close();
    // Takes one popup off the stack wherever it lies (Close when it is the top).
    void ClosePopup(Popup* popup);
    // Closes every popup. The stack is emptied first, then the close actions run (top
    // first, when asked), so a popup that an action opens stays open.
    void CloseAllPopup(bool UseCloseEvent = false);

    // The timed rain: the first limits reply with "redRainInterval" arms it; each rain opens the
    // bonus reward view, reports its points and arms the next one that many seconds later,
    // while the timed-rain task has finishes left.
    void InitShowHongBaoYu(int intervalSeconds);
    void ShowHongBaoYu();

    // The blocker's tap: closes the top popup when it lets the blocker close it.
    void OnPressBlocker();
    void OnOffBackBlocker(bool isOn);
    engine::Transform* GetBackBlockingTransform() const;

    Popup* CurrentPopup() const { return currentPopup_.Get(); }
    bool IsOpenPopupNow() const { return !listOpenedPopupObject.empty(); }
    bool IsOpendPopupObject(PopupType type) const;
    bool IsOnStack(const Popup* popup) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("PrefabPopupList", &PopupManager::PrefabPopupList);
        f.Field("PrefabCombinationBG", &PopupManager::PrefabCombinationBG);
        f.Field("ParentPopupGroup", &PopupManager::ParentPopupGroup);
        f.Field("ObjBackBlocking", &PopupManager::ObjBackBlocking);
        f.Field("popupCanvasScaler", &PopupManager::popupCanvasScaler);
        f.Field("PopupCamera", &PopupManager::PopupCamera);
        f.Field("hongbaoyu", &PopupManager::hongbaoyu);
        f.Method("OnPressBlocker", &PopupManager::OnPressBlocker);
    }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Transform* PopupParent();
    void RefreshScaler();
    void SetTop();
    // Hides or destroys a popup that left the stack.
    void Dismiss(Popup* popup);
    // A popup that was destroyed from outside leaves the stack.
    void DropDeadTop();
    Popup* Reuse(PopupType type);
    void FailOpen(PopupType type, const std::string& why, Action actionCloseEvent);
    engine::Routine AutoRain();

    engine::Ref<Popup> currentPopup_;
};
