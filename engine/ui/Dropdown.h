#pragma once
// A drop-down list of options. The caption shows the chosen option; a click opens the list
// below the drop-down (as tall as the template rect when one is set, else up to five rows,
// scrolling when longer) over everything else, with a transparent blocker behind it that
// closes it. Choosing a row sets the value and reports it.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;

        template <class F>
        static void DescribeFields(F& f) {
            f.Field("text", &OptionData::text);
            f.Field("image", &OptionData::image);
        }
    };

    Dropdown() = default;
    Dropdown(const Dropdown& other);
    ~Dropdown() override;
    VEX_COMPONENT_CLONE(Dropdown)

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    BoundEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    // The row objects of the open list (empty when closed).
    std::vector<GameObject*> ListRows() const;

    void OnPointerClick(PointerEventData& e) override;

    template <class F>
    static void DescribeFields(F& f) {
        Selectable::DescribeFields(f);
        f.Field("template", &Dropdown::templateRect);
        f.Field("captionText", &Dropdown::captionText);
        f.Field("captionImage", &Dropdown::captionImage);
        f.Field("options", &Dropdown::options);
        f.Field("value", &Dropdown::value_);
        f.Field("onValueChanged", &Dropdown::onValueChanged);
    }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<GameObject>> rows_;
};

}  // namespace engine
