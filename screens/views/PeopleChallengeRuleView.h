#pragma once
// The people challenge's rules (view 53): titles and texts from its template (an English and
// a Chinese one); opening only records the id. On a screen taller than twice its width the
// top edge moves down 80, as the main view's does.
#include <vector>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class RectTransform;
}

class PeopleChallengeRuleView : public UIBaseView {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    std::vector<engine::Ref<engine::Text>> titleList;
    std::vector<engine::Ref<engine::Text>> contentList;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("rectTransform", &PeopleChallengeRuleView::rectTransform);
        f.Field("titleList", &PeopleChallengeRuleView::titleList);
        f.Field("contentList", &PeopleChallengeRuleView::contentList);
    }
};
