#pragma once
// The seven-day sign-in calendar (DaySignedView 23): the seven days of the row with their
// rewards, the days before today signed, and today's sign drawn as it happens. The reward
// list is built once for the run from the task list (tasks 52008 and 52007 give the red
// packets and the money page of days 6 and 7) and again after the money page is claimed.
#include <vector>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// Reward kinds of the sign-in popups.
enum class ResKey : int {
    None = 0,
    Coin = 101,
    Redpack = 111,
    MoneyPage = 113,
    BoosterCandyPack = 200,
    BoosterHammer = 201,
    BoosterVBomb = 202,
    BoosterHBomb = 203,
};

struct RewardMap {
    ResKey key = ResKey::None;
    int value = 0;
    bool operator==(const RewardMap&) const = default;
};

class UIDaySignView : public UIBaseView {
public:
    static constexpr int kDays = 7;
    // The red packet of a missing task 52008, and day 7 while task 52007 is missing.
    static constexpr int kDefaultRedpack = 100;

    std::vector<engine::Ref<engine::GameObject>> objRewardList;
    std::vector<engine::Ref<engine::Image>> objSignList;
    std::vector<engine::Ref<engine::Image>> itemBgList;
    std::vector<engine::Ref<engine::Text>> labDayList;
    std::vector<engine::Ref<engine::Text>> labRewardNumList;
    engine::Ref<engine::Text> labSignDays;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> des;
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::Image> img2;
    engine::Ref<engine::GameObject> secondRoundSign;
    int curSignDay = 1;

    static inline std::vector<RewardMap> rewardList;

    // The list, built when empty.
    static const std::vector<RewardMap>& GetRewardList();

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM, const ViewParams& dic) override;
    // Opened without a map: day 1, drawn as it is signed.
    void InitView(ENUM_VIEWS eNUM) override { InitView(eNUM, ViewParams{}); }
    void ShowGetReward(int index);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("objRewardList", &UIDaySignView::objRewardList);
        f.Field("objSignList", &UIDaySignView::objSignList);
        f.Field("itemBgList", &UIDaySignView::itemBgList);
        f.Field("labDayList", &UIDaySignView::labDayList);
        f.Field("labRewardNumList", &UIDaySignView::labRewardNumList);
        f.Field("labSignDays", &UIDaySignView::labSignDays);
        f.Field("title", &UIDaySignView::title);
        f.Field("des", &UIDaySignView::des);
        f.Field("img1", &UIDaySignView::img1);
        f.Field("img2", &UIDaySignView::img2);
        f.Field("secondRoundSign", &UIDaySignView::secondRoundSign);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawDay(int index, bool signedDay);
    bool chineseImagesSet_ = false;
};
