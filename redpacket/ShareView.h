#pragma once
// The share task of the Chinese mode (Share 19): the share task's prize in points and money and
// its progress; the button shares the invite page to WeChat and closes. Without the task the
// view closes as it opens.
#include "core/model/RedPacketTaskModel.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class ShareView : public UIBaseView {
public:
    static constexpr int kShareTaskId = 50002;

    engine::Ref<engine::Text> value;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> des;
    RedPacketTaskModel task;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void Refresh();
    void ShareClick();
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("value", &ShareView::value);
        f.Field("price", &ShareView::price);
        f.Field("des", &ShareView::des);
        f.Method("ShareClick", &ShareView::ShareClick);
        f.Method("CloseClick", &ShareView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
};
