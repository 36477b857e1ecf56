#pragma once
// The red-packet main view (MAIN_SHOP_CITY 1) of the Chinese mode: the balance in points and
// money, the WeChat name and picture, the invite code (shown as soon as it arrives while the
// view is open), the app version, and four buttons: cash out, earn points, invite and
// commission, and the picture reloaded.
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ShopCity {

class UIShopMainView : public UIBaseView {
public:
    engine::Ref<engine::Image> icon;
    // The four captions: cash out, earn points, invite friends, share.
    std::vector<engine::Ref<engine::Text>> labBtnList;
    engine::Ref<engine::Text> labMyScoreKey;
    engine::Ref<engine::Text> labMyScoreValue;
    engine::Ref<engine::Text> labredpackKey;
    engine::Ref<engine::Text> labredpackValue;
    engine::Ref<engine::Text> labObtainScore;
    engine::Ref<engine::Text> labInviteCode;
    engine::Ref<engine::Text> labMyName;
    engine::Ref<engine::Text> version;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void RefreshView() override;
    // 0 the cash-out view, 1 the task list, 2 invite and commission, 3 the picture again.
    void ButtonClick(int index);
    void OpenCodeView();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("icon", &UIShopMainView::icon);
        f.Field("labBtnList", &UIShopMainView::labBtnList);
        f.Field("labMyScoreKey", &UIShopMainView::labMyScoreKey);
        f.Field("labMyScoreValue", &UIShopMainView::labMyScoreValue);
        f.Field("labredpackKey", &UIShopMainView::labredpackKey);
        f.Field("labredpackValue", &UIShopMainView::labredpackValue);
        f.Field("labObtainScore", &UIShopMainView::labObtainScore);
        f.Field("labInviteCode", &UIShopMainView::labInviteCode);
        f.Field("labMyName", &UIShopMainView::labMyName);
        f.Field("version", &UIShopMainView::version);
        f.Method("ButtonClick", &UIShopMainView::ButtonClick);
        f.Method("OpenCodeView", &UIShopMainView::OpenCodeView);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitInviteCode();
    void LoadPicture();
};

}  // namespace ShopCity
