#pragma once
// The lobby's offer-wall button: interactable exactly while the wall's placement has content
// ready; a click shows the wall.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class TapjoyButtonScript : public engine::Behaviour {
public:
    std::string PlacementName = "Offerwall";
    engine::Ref<engine::Text> FreeText;
    engine::Ref<engine::Button> buttonGameObject;

    void OnClickShowTapjoy();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("PlacementName", &TapjoyButtonScript::PlacementName);
        f.Field("FreeText", &TapjoyButtonScript::FreeText);
        f.Field("buttonGameObject", &TapjoyButtonScript::buttonGameObject);
        f.Method("OnClickShowTapjoy", &TapjoyButtonScript::OnClickShowTapjoy);
    }

protected:
    void Start() override;
    void Update() override;
};
