#pragma once
// One cell of a prize dial (the prize centre's, the phone dial's): the prize the screen
// template gives it, its picture and text, and the lamp that lights when the run passes it.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class DialPhoneCell : public engine::Behaviour {
public:
    // A cell of this prize id keeps the picture its template gives it.
    static constexpr int KeepImagePrizeId = 100;

    int _prizeId = 0;
    engine::Ref<engine::Text> _txtReward;
    engine::Ref<engine::Image> _imageReward;
    engine::Ref<engine::Image> _imageSelect;

    // The text, and the picture unless the cell keeps its own (a null sprite clears it).
    void UpdateCell(std::shared_ptr<const engine::Sprite> sprite, const std::string& reward);
    // The phone dial's form: the prize's text from the phone dial's store, and the picture
    // whatever the prize id.
    void UpdateCell(std::shared_ptr<const engine::Sprite> sprite);
    void SetSelectStatue(bool visible);
    bool IsSelected() const;
    int GetPrizeId() const { return _prizeId; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_prizeId", &DialPhoneCell::_prizeId);
        f.Field("_txtReward", &DialPhoneCell::_txtReward);
        f.Field("_imageReward", &DialPhoneCell::_imageReward);
        f.Field("_imageSelect", &DialPhoneCell::_imageSelect);
    }
};
