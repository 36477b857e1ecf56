#pragma once
// The red-packet view layer: opens red-packet views by id from their templates onto a stack
// of its own (beside the popups), raises the layer camera while a view is open, shows the
// layer's toast and loading indicator, and keeps the reward data coming once the red-packet
// feature opens. The launcher publishes the layer in `_instance`; until then the static
// operations do nothing or answer false or null (IsNullView answers true).
//
// The hooks of a view, in this order, for every red-packet and activity view:
// 1. CreateView resolves the template by id. A template that is missing, does not load or
//    has no UIBaseView logs one error and changes nothing: the top view stays active and the
//    camera keeps its depth.
// 2. The top view is deactivated: its routines stop for good, its named invocations go on.
//    A view that needs a routine again when uncovered restarts it in its shown hook.
// 3. The template is placed in its container (the bottom one for the lucky wheel): Awake and
//    the shown hook (OnEnable) run now, before InitView, so a shown hook never reads
//    parameters.
// 4. InitView (the map form when a map is given) reads the parameters and registers the view
//    (stack push, depth 1000); then the id map, the native-ad hide (not for 18, 20) and the
//    tall-screen filler bar.
// 5. The first-shown hook (Start) runs at the next frame's start, after InitView.
// A view that closes itself in its shown hook (it then gets no InitView) or in InitView is
// destroyed, never registered, not in the id map, and the covered view comes back.
// CloseView(go) always destroys its view, on the stack or not. Uncovering a view runs its
// shown hook again.
//
// Views of one id may be open more than once: IsContainView, CloseView(id) and
// RefreshView(id) answer for the topmost of them; once it closes, the earlier one is
// reachable again.
//
// Camera depth: 1000 while any view is open; otherwise 101 while a toast that started at 99
// runs (a toast over a toast keeps that raise, the last one to end restores 99), else 99.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Camera.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class ViewContoller : public engine::Behaviour {
public:
    static constexpr float kIdleDepth = 99;
    static constexpr float kToastDepth = 101;
    static constexpr float kViewDepth = 1000;
    static constexpr float kPollSeconds = 30;
    static constexpr float kLoadingSeconds = 10;

    static inline engine::Ref<ViewContoller> _instance;
    // The layer canvas height measured at start-up (the scratch card sizes itself by it).
    static inline float canvasOrigialHeight = 0;

    // ---- set in the template ----
    engine::Ref<engine::Text> labTip;
    engine::Ref<engine::Transform> tipBg;
    engine::Ref<engine::GameObject> functionMask;
    engine::Ref<engine::RectTransform> bottomContainer;
    engine::Ref<engine::RectTransform> topContainer;
    engine::Ref<engine::RectTransform> centerContainer;
    engine::Ref<engine::GameObject> adjustObj;
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::GameObject> marquee;
    engine::Ref<engine::Camera> _redpackedCamera;

    // ---- state ----
    // Open views by id, in opening order; the last one answers for the id.
    std::map<ENUM_VIEWS, std::vector<engine::Ref<UIBaseView>>> dicViews;
    // The stack of open view objects, bottom first.
    std::vector<engine::Ref<engine::GameObject>> views;
    engine::Sequence tipSequence;
    bool isPhonex = false;

    // The template path of a view and whether it goes to the bottom container, in the mode
    // the build runs in; the second form names the red-packet mode and the text channel.
    static std::pair<std::string, bool> ViewTemplate(ENUM_VIEWS id);
    static std::pair<std::string, bool> ViewTemplate(ENUM_VIEWS id, bool chineseRedPacket, bool chineseChannel);

    void CreateView(ENUM_VIEWS eNUM_VIEW);
    void CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams& dicParam);
    // Null `dicParam`: opened without a map (InitView(id)).
    void CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams* dicParam);
    // Opens it after `delay` seconds.
    void CreateView(ENUM_VIEWS eNUM_VIEW, float delay, std::optional<ViewParams> dicParam = std::nullopt);
    void OpenView(engine::GameObject* go);
    void CloseView(engine::GameObject* go);
    void Initialize();
    void OpenShopCityView() { CreateView(ENUM_VIEWS::MAIN_SHOP_CITY); }
    // The share task's view, in the Chinese mode while the share task is there and not done.
    void ShowShare();
    void ShowLoading();
    void StopLoading();
    void ShowTip(const std::string& str);
    bool IsHaveOpenView() const;
    // The two 30-second polls.
    void InvokeHttp();
    void InvokeCondLimitHttp();
    // The depth the camera should have now.
    float WantedDepth() const;

    static void ShowMessageUI(const std::string& title, const std::string& content, int font = 30,
                              const std::string& tip = "", std::function<void()> callback = nullptr);
    static void UpdateMessageTime(int interval);
    static void CloseView(ENUM_VIEWS enumID);
    static void RefreshView(ENUM_VIEWS eNUM);
    static bool IsContainView(ENUM_VIEWS eNUM);
    static bool IsOpenRedpack() { return IsContainView(ENUM_VIEWS::OpenRedpack); }
    // Forgets the topmost view of the id in the id map.
    static void RemoveDic(ENUM_VIEWS eNUM);
    // Forgets this view in the id map.
    static void RemoveDic(UIBaseView* view);
    static bool IsNullView();
    static engine::Transform* GetContainer();
    // The topmost open view of the id, or null.
    static UIBaseView* FindView(ENUM_VIEWS eNUM);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTip", &ViewContoller::labTip);
        f.Field("tipBg", &ViewContoller::tipBg);
        f.Field("functionMask", &ViewContoller::functionMask);
        f.Field("bottomContainer", &ViewContoller::bottomContainer);
        f.Field("topContainer", &ViewContoller::topContainer);
        f.Field("centerContainer", &ViewContoller::centerContainer);
        f.Field("adjustObj", &ViewContoller::adjustObj);
        f.Field("loadingObject", &ViewContoller::loadingObject);
        f.Field("marquee", &ViewContoller::marquee);
        f.Field("_redpackedCamera", &ViewContoller::_redpackedCamera);
    }

    // The tall-screen layout (run 0.01 s after Initialize).
    void AdjustLayout();

protected:
    void OnDestroy() override;

private:
    void ApplyDepth();
    void ShowAdjust();
    void DropDeadViews();
    engine::Transform* Staging();
    engine::Routine WaitForEntry();

    engine::Ref<engine::GameObject> staging_;
    bool initialized_ = false;
    bool toastRaised_ = false;
};
