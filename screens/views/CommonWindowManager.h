#pragma once
// The host of the small activity windows: one panel with a title and a close button, and one
// hosted window shown at a time by its WindowEnums index. A window index beyond the list
// hides every hosted window and shows the empty host.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

enum class WindowEnums { WheelGetReward = 0, WheelAdTipWin = 1, QuizSubmitWin = 2, RadersTipWin = 3, SimpleTip = 4 };

class BaseWindow : public engine::Behaviour {
public:
    virtual void OpenWindow(const std::string& /*des*/, const std::string& /*btnstring*/, std::function<void()> /*action*/) {}
};

class SimpleTipWindow : public BaseWindow {
public:
    static inline engine::Ref<SimpleTipWindow> Instance;

    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextBtn;
    std::function<void()> _btnAction;

    void OpenWindow(const std::string& des, const std::string& btnstring, std::function<void()> action) override;
    // Its button.
    void BtnCallCall();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextDes", &SimpleTipWindow::_TextDes);
        f.Field("_TextBtn", &SimpleTipWindow::_TextBtn);
        f.Method("BtnCallCall", &SimpleTipWindow::BtnCallCall);
    }

protected:
    void Awake() override { Instance = this; }
};

class CommonWindowManager : public engine::Behaviour {
public:
    static inline engine::Ref<CommonWindowManager> Instance;

    engine::Ref<engine::GameObject> _TransformUI;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::GameObject> _CloseBtn;
    std::vector<engine::Ref<BaseWindow>> _WindowScripts;

    void OpenWindow(WindowEnums window, const std::string& title, const std::string& des, const std::string& btnString,
                    std::function<void()> action = nullptr);
    void SetTitle(const std::string& title);
    void SetCloseActive(bool active);
    void CloseWindow();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TransformUI", &CommonWindowManager::_TransformUI);
        f.Field("_TextTitle", &CommonWindowManager::_TextTitle);
        f.Field("_CloseBtn", &CommonWindowManager::_CloseBtn);
        f.Field("_WindowScripts", &CommonWindowManager::_WindowScripts);
        f.Method("CloseWindow", &CommonWindowManager::CloseWindow);
    }

protected:
    void Awake() override { Instance = this; }
};
