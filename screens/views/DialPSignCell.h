#pragma once
// One day of the phone dial's seven-day piece sign-in: its title, the pieces it gives and the
// check mark once signed.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DialPSignCell : public engine::Behaviour {
public:
    static constexpr int LastIndex = 6;

    engine::Ref<engine::Text> _txtTitle;
    engine::Ref<engine::Text> _txtReward;
    engine::Ref<engine::Image> _imageReward;
    engine::Ref<engine::GameObject> _objecCheck;

    // Nothing for an index past the seventh day.
    void UpdateCell(int index, int count, bool ischeck);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_txtTitle", &DialPSignCell::_txtTitle);
        f.Field("_txtReward", &DialPSignCell::_txtReward);
        f.Field("_imageReward", &DialPSignCell::_imageReward);
        f.Field("_objecCheck", &DialPSignCell::_objecCheck);
    }
};
