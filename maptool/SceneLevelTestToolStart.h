#pragma once
// The level test tool's form: the first and last level of a test run and its time scale, and
// the start button. The values are kept for the whole run of the app; only the play count
// goes back to 1 whenever a form is made.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class SceneLevelTestToolStart : public engine::Behaviour {
public:
    static inline int TestStartLevel = 1;
    static inline int TestEndLevel = 100;
    static inline float TestTimeScale = 3.0f;
    static inline int TestPlayCount = 1;
    // Seconds since 1970 when the last run started; 0 before any. A double: a float of today's
    // seconds is off by minutes.
    static inline double TestStartUnixTime = 0;
    static inline engine::Ref<engine::GameObject> PrefabDoingLevelTestText;

    engine::Ref<engine::InputField> InputStartLevel;
    engine::Ref<engine::InputField> InputEndLevel;
    engine::Ref<engine::InputField> InputTimeScale;
    engine::Ref<engine::GameObject> ObjDoingLevelTestText;
    engine::Ref<engine::Button> ButtonTestStart;
    // The run's progress while it runs, its result per level once done.
    engine::Ref<engine::Text> TextLevelTestResult;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("InputStartLevel", &SceneLevelTestToolStart::InputStartLevel);
        f.Field("InputEndLevel", &SceneLevelTestToolStart::InputEndLevel);
        f.Field("InputTimeScale", &SceneLevelTestToolStart::InputTimeScale);
        f.Field("ObjDoingLevelTestText", &SceneLevelTestToolStart::ObjDoingLevelTestText);
        f.Field("ButtonTestStart", &SceneLevelTestToolStart::ButtonTestStart);
        f.Field("TextLevelTestResult", &SceneLevelTestToolStart::TextLevelTestResult);
    }

    void OnValueChangedInputStartLevel(const std::string& recvString);
    void OnValueChangedInputEndLevel(const std::string& recvString);
    void OnValueChangedInputTimeScale(const std::string& recvString);
    // Starts a run when the form's values make one and none runs; otherwise does nothing.
    // True when started.
    bool OnPressTestStart();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
