#pragma once
// The scratch-cash withdrawal view (37): the balance, three amounts to pick from, the record
// button (the scratch-cash records in the withdrawal-record view) and the withdraw button,
// which only says when the balance is short: no withdrawal request leaves this view.
// Closing asks the main view to refresh.
#include <array>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

class ScratchCardWithdrawalView : public UIBaseView {
public:
    static constexpr std::array<int, 3> amounts{1, 5, 10};

    int selectIndex = 0;
    std::vector<engine::Ref<engine::Image>> imgList;
    std::shared_ptr<const engine::Sprite> normal, selected;
    engine::Ref<engine::Text> textNumber, textTitle, textNumTitle, textRecord, textOptions, textBtn, money1, money2, money3;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void ClickSelectIndex(int index);
    void RefreshView() override;
    void ClickRecord();
    void ClickWithdrwal();
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("imgList", &ScratchCardWithdrawalView::imgList);
        f.Field("normal", &ScratchCardWithdrawalView::normal);
        f.Field("selected", &ScratchCardWithdrawalView::selected);
        f.Field("textNumber", &ScratchCardWithdrawalView::textNumber);
        f.Field("textTitle", &ScratchCardWithdrawalView::textTitle);
        f.Field("textNumTitle", &ScratchCardWithdrawalView::textNumTitle);
        f.Field("textRecord", &ScratchCardWithdrawalView::textRecord);
        f.Field("textOptions", &ScratchCardWithdrawalView::textOptions);
        f.Field("textBtn", &ScratchCardWithdrawalView::textBtn);
        f.Field("money1", &ScratchCardWithdrawalView::money1);
        f.Field("money2", &ScratchCardWithdrawalView::money2);
        f.Field("money3", &ScratchCardWithdrawalView::money3);
        f.Method("ClickSelectIndex", &ScratchCardWithdrawalView::ClickSelectIndex);
        f.Method("ClickRecord", &ScratchCardWithdrawalView::ClickRecord);
        f.Method("ClickWithdrwal", &ScratchCardWithdrawalView::ClickWithdrwal);
        f.Method("CloseView", &ScratchCardWithdrawalView::CloseView);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowBalance();
};
