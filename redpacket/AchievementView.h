#pragma once
// The achievement view (AchievementView 51): one row per achievement, 101 to 107, each with
// its current tier's goal, prize and progress. A claim reply refreshes the rows of its kind.
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class AchievementItem;

class AchievementView : public UIBaseView {
public:
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::GameObject> ImageItem;
    engine::Ref<engine::Transform> container;
    std::vector<engine::Ref<AchievementItem>> itemList;

    static inline engine::Ref<AchievementView> instance;

    // Raised with (type, prizeId) when a claim reply has refreshed the level prizes.
    static inline engine::Event<int, int> ItemClaimed;

    // For type 2 with the view open: every row of the prize's achievement is drawn again.
    static void UpdateItemList(int type, int prizeId);

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM) override;
    // Opened with a map (the hub passes one), it reads nothing of it.
    void InitView(ENUM_VIEWS eNUM, const ViewParams&) override { InitView(eNUM); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextTitle", &AchievementView::TextTitle);
        f.Field("ImageItem", &AchievementView::ImageItem);
        f.Field("container", &AchievementView::container);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};
