#pragma once
// The gift view (GiftView 50): the levels passed out of all 700, the condition of the gift.
// Its button only closes the view: the gift has no redemption of its own.
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GiftView : public UIBaseView {
public:
    static constexpr int kAllLevels = 700;

    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> TextProgress;
    engine::Ref<engine::Text> TextButton;
    engine::Ref<engine::Image> imgPercent;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM) override;
    // Opened with a map (the hub passes one), it reads nothing of it.
    void InitView(ENUM_VIEWS eNUM, const ViewParams&) override { InitView(eNUM); }
    void ClickRedeem() { CloseView(); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextTitle", &GiftView::TextTitle);
        f.Field("TextProgress", &GiftView::TextProgress);
        f.Field("TextButton", &GiftView::TextButton);
        f.Field("imgPercent", &GiftView::imgPercent);
        f.Method("ClickRedeem", &GiftView::ClickRedeem);
    }
};
