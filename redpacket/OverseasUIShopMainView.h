#pragma once
// The red-packet main view (MAIN_SHOP_CITY 1) of the overseas mode: the balance in points and
// money, the cash-out button and the task list button. The banner ad shows while it is open.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

namespace ShopCity {

class OverseasUIShopMainView : public UIBaseView {
public:
    // The two button captions: cash out, earn points.
    std::vector<engine::Ref<engine::Text>> labBtnList;
    engine::Ref<engine::Text> labMyScoreKey;
    engine::Ref<engine::Text> labMyScoreValue;
    engine::Ref<engine::Text> labSignTitle;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void RefreshView() override;
    // 0 the cash-out view, 1 the task list; other indexes do nothing.
    void ButtonClick(int index);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labBtnList", &OverseasUIShopMainView::labBtnList);
        f.Field("labMyScoreKey", &OverseasUIShopMainView::labMyScoreKey);
        f.Field("labMyScoreValue", &OverseasUIShopMainView::labMyScoreValue);
        f.Field("labSignTitle", &OverseasUIShopMainView::labSignTitle);
        f.Method("ButtonClick", &OverseasUIShopMainView::ButtonClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Markers the red-packet templates carry; they do nothing.
class UIAdapt : public engine::Behaviour {
public:
    template <class F>
    static void DescribeFields(F&) {}
};

}  // namespace ShopCity

class UIRedpackButton : public engine::Behaviour {
public:
    template <class F>
    static void DescribeFields(F&) {}
};
