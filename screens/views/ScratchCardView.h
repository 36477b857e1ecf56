#pragma once
// The scratch card being scratched (ScratchCardView 33). The server has drawn the prize; the
// view hides it in one of nine cells under the scratch-off surface, counts the brush marks the
// painter (DrawMask) reports per cell, clears a cell after more than 80 marks within 45 px of
// its centre, and once the prize cell is clear plays a short reveal and opens the
// double-reward view, which claims the prize and closes this view.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/UIBaseView.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine

class DrawMask;

// The reply's "cate".
enum class RewardObjectCate : int {
    SCORE = 0,
    SCRACHAMOUNT = 3,
    CLIENTOBJECT_CUSTOM = 100,
    KEY101 = 101,
    KEY102 = 102,
    KEY103 = 103,
    KEY104 = 104,
};

// One cell's scratch state; pos is the cell centre in screen pixels.
struct PositionConfig {
    int index = 0;
    int dotNum = 0;
    engine::Vector2 pos;
    bool isClear = false;
};

class ScratchCardView : public UIBaseView {
public:
    static constexpr int ClearMarks = 80;
    static constexpr float MarkRadius = 45.0f;
    static constexpr float PrizeHeight = 130.0f;

    // The open scratch view, which the painter reports to.
    static inline engine::Ref<ScratchCardView> instance;

    std::vector<engine::Ref<engine::Image>> itemList;
    std::vector<engine::Ref<engine::Image>> imgList;
    std::vector<engine::Ref<engine::Text>> textList;
    std::vector<std::shared_ptr<const engine::Sprite>> sprList;
    std::shared_ptr<const engine::Sprite> moneyPage, redpackPoint, redpackPointCN, firecracker;
    // The scratch-off surface of each screen shape (DrawMask::ShapeIndex).
    std::vector<std::shared_ptr<const engine::Sprite>> matList;
    engine::Ref<engine::GameObject> Quad;
    engine::Ref<DrawMask> drawMask;
    engine::Ref<engine::Text> textInfo, textInfo1;
    engine::Ref<engine::Image> redpackImg;
    engine::Ref<engine::Canvas> topCanvas, centerCanvas, bottomCanvas;
    // The card's picture by card kind (1, 2, 3).
    engine::Ref<engine::Image> cardBack;
    std::vector<std::shared_ptr<const engine::Sprite>> cardSprites;

    int packIndex = 0;
    RewardObjectCate rewardCate = RewardObjectCate::SCORE;
    int rewardCount = 0;
    int scratchId = 0;
    int rewardIndexPos = 0;
    bool isPop = false;
    std::vector<PositionConfig> posConfigList;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void CheckPosition(engine::Vector2 pos);
    void CheckClear(int index);
    void ShowRewardView();
    void CloseClick();
    // Closes only once the reveal has started.
    void CloseView() override;

    // The reward key passed on for a category (ResKey), or none for one outside the table.
    static std::optional<int> ResKeyOf(int cate);
    // The parameters of the double-reward view for a prize.
    static ViewParams RewardParams(int cate, int count, int scratchId);
    // The double-reward view has been opened by the reveal.
    bool RewardOpened() const { return rewardOpened_; }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("itemList", &ScratchCardView::itemList);
        f.Field("imgList", &ScratchCardView::imgList);
        f.Field("textList", &ScratchCardView::textList);
        f.Field("sprList", &ScratchCardView::sprList);
        f.Field("moneyPage", &ScratchCardView::moneyPage);
        f.Field("redpackPoint", &ScratchCardView::redpackPoint);
        f.Field("redpackPointCN", &ScratchCardView::redpackPointCN);
        f.Field("firecracker", &ScratchCardView::firecracker);
        f.Field("matList", &ScratchCardView::matList);
        f.Field("Quad", &ScratchCardView::Quad);
        f.Field("drawMask", &ScratchCardView::drawMask);
        f.Field("textInfo", &ScratchCardView::textInfo);
        f.Field("textInfo1", &ScratchCardView::textInfo1);
        f.Field("redpackImg", &ScratchCardView::redpackImg);
        f.Field("topCanvas", &ScratchCardView::topCanvas);
        f.Field("centerCanvas", &ScratchCardView::centerCanvas);
        f.Field("bottomCanvas", &ScratchCardView::bottomCanvas);
        f.Field("cardBack", &ScratchCardView::cardBack);
        f.Field("cardSprites", &ScratchCardView::cardSprites);
        f.Method("CloseClick", &ScratchCardView::CloseClick);
    }

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine Reveal();
    void MeasureCells();
    bool rewardOpened_ = false;
};
