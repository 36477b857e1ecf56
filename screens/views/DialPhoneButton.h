#pragma once
// The phone dial's red-packet icon: while shown it steps through the red-packet pictures
// 1001 to 1009 of the icon table, one every 3 s.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

class DialPhoneButton : public engine::Behaviour {
public:
    static constexpr int FirstIcon = 1001;
    static constexpr int LastIcon = 1009;
    static constexpr float StepSeconds = 3.0f;

    engine::Ref<engine::GameObject> objIcon;
    engine::Ref<engine::Image> imgIcon;
    int _index = FirstIcon;

    void ButtonCallBack() {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("objIcon", &DialPhoneButton::objIcon);
        f.Field("imgIcon", &DialPhoneButton::imgIcon);
        f.Method("ButtonCallBack", &DialPhoneButton::ButtonCallBack);
    }

protected:
    void OnEnable() override;

private:
    engine::Routine CycleIcon();
};
