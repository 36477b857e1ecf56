#pragma once
// A one-shot scrolling text bar: made from its template under a container, it crosses the
// container from right to left at `speed` units per second and then destroys itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class UIHorseRace : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> imgBg;
    engine::Ref<engine::Text> labContent;
    float speed = 180;
    float afterHeight = 200;

    // The seconds a bar `width` wide takes across a parent `parentWidth` wide.
    static float RunSeconds(float width, float parentWidth, float speed);
    static UIHorseRace* CreateHorseRace(const std::string& text, engine::Transform* container);
    void InitView(const std::string& text);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("imgBg", &UIHorseRace::imgBg);
        f.Field("labContent", &UIHorseRace::labContent);
        f.Field("speed", &UIHorseRace::speed);
        f.Field("afterHeight", &UIHorseRace::afterHeight);
    }
};
