#pragma once
// The scratch-card rankings: today's and yesterday's tab over one table of rows, the
// player's own row and the countdown to the next day of the server clock. One view per mode:
// ScratchCardRankView (38, overseas) and ScratchCardRankView2 (46, Chinese mode, with names
// and pictures). Rows come from the scratch-card store, the own place and score from the
// profit store's ranking replies. Only today's ranking is ever asked for, so yesterday's tab
// shows an empty table. Closing asks the main view to refresh.
//
// Pictures load only from http(s) addresses; any other address keeps the default head.
#include <string>

#include "core/model/RankItem.h"
#include "engine/Ref.h"
#include "screens/lobby/TableView.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

// One ranking row of the table.
struct ScratchRankRow : TableData {
    int rankIndex = 0;
    std::string rankName;
    std::string headUrl;
    std::string money;
    int firecracker = 0;
};

// The rows of one ranking kind as the table takes them: empty when none were built.
TableDataList ScratchRankRows(int type);

// Shows the picture of a ranking address on image when it is an http(s) address, else
// leaves fallback there. True when the picture was asked for.
bool ScratchRankHead(engine::Image* image, const std::string& url, const std::shared_ptr<const engine::Sprite>& fallback);

class ScratchRankCell : public TableCell {
public:
    ScratchRankRow scratchRankItem;
    engine::Ref<engine::Text> textMyRank, textNumber, textRewad2, rewardText;

    void InitView(const TableData* row) override { RefreshItem(row); }
    void RefreshItem(const TableData* row) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("textMyRank", &ScratchRankCell::textMyRank);
        f.Field("textNumber", &ScratchRankCell::textNumber);
        f.Field("textRewad2", &ScratchRankCell::textRewad2);
        f.Field("rewardText", &ScratchRankCell::rewardText);
    }
};

class ScratchRankCell2 : public TableCell {
public:
    ScratchRankRow scratchRankItem;
    engine::Ref<engine::Text> textMyRank, textNumber, textRewad2, textMyName;
    engine::Ref<engine::Image> imageHead;

    void InitView(const TableData* row) override { RefreshItem(row); }
    void RefreshItem(const TableData* row) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("textMyRank", &ScratchRankCell2::textMyRank);
        f.Field("textNumber", &ScratchRankCell2::textNumber);
        f.Field("textRewad2", &ScratchRankCell2::textRewad2);
        f.Field("textMyName", &ScratchRankCell2::textMyName);
        f.Field("imageHead", &ScratchRankCell2::imageHead);
    }
};

// What both rank views share; the Chinese one adds the names and pictures.
class ScratchRankViewBase : public UIBaseView {
public:
    static constexpr float kCellWidth = 587;
    static constexpr float kCellHeight = 78;
    static constexpr float kTopSpace = 7;

    RankingType curType = RANKINGTYPE_SCRATCH_TODAY;
    int remainSeonds = 0;
    engine::Ref<TableView> tableView;
    engine::Ref<engine::RectTransform> PanelContent;
    engine::Ref<engine::GameObject> todayTm, yestodayTm;
    engine::Ref<engine::Text> textMyRank, textNumber, textRewad2, textTime;
    std::shared_ptr<const engine::Sprite> headSprite;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    virtual void UpdateOwnMessage();
    void UpdateTimeClock();
    void ClickTodayRank();
    void ClickYestodayRank();
    void ClickRule();
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("PanelContent", &ScratchRankViewBase::PanelContent);
        f.Field("todayTm", &ScratchRankViewBase::todayTm);
        f.Field("yestodayTm", &ScratchRankViewBase::yestodayTm);
        f.Field("textMyRank", &ScratchRankViewBase::textMyRank);
        f.Field("textNumber", &ScratchRankViewBase::textNumber);
        f.Field("textRewad2", &ScratchRankViewBase::textRewad2);
        f.Field("textTime", &ScratchRankViewBase::textTime);
        f.Field("headSprite", &ScratchRankViewBase::headSprite);
        f.Method("ClickTodayRank", &ScratchRankViewBase::ClickTodayRank);
        f.Method("ClickYestodayRank", &ScratchRankViewBase::ClickYestodayRank);
        f.Method("ClickRule", &ScratchRankViewBase::ClickRule);
        f.Method("CloseView", &ScratchRankViewBase::CloseView);
    }

protected:
    // The own place shown: 999 while no ranking of the shown kind gave one.
    int OwnRank() const;
    virtual const char* CellTemplate() const = 0;
    // Between the table and the own row (the Chinese view's own picture).
    virtual void InitExtra() {}
    // Texts of the view's template (the overseas view's captions).
    virtual void InitTexts() {}

private:
    void ShowKind(RankingType type, engine::GameObject* behind);
    // The tab in front in the bright look, the other one dimmed.
    void ShowTabs();
};

class ScratchCardRankView : public ScratchRankViewBase {
public:
    engine::Ref<engine::Text> today, yestoday, cooldown, rewardText;

    template <class F>
    static void DescribeFields(F& f) {
        ScratchRankViewBase::DescribeFields(f);
        f.Field("today", &ScratchCardRankView::today);
        f.Field("yestoday", &ScratchCardRankView::yestoday);
        f.Field("cooldown", &ScratchCardRankView::cooldown);
        f.Field("rewardText", &ScratchCardRankView::rewardText);
    }

protected:
    const char* CellTemplate() const override { return "Prefabs/ScratchRankCell"; }
    void InitTexts() override;
};

class ScratchCardRankView2 : public ScratchRankViewBase {
public:
    static inline engine::Ref<ScratchCardRankView2> instance;

    engine::Ref<engine::Text> textMyName;
    engine::Ref<engine::Image> imageHead;

    void UpdateOwnMessage() override;

    template <class F>
    static void DescribeFields(F& f) {
        ScratchRankViewBase::DescribeFields(f);
        f.Field("textMyName", &ScratchCardRankView2::textMyName);
        f.Field("imageHead", &ScratchCardRankView2::imageHead);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    const char* CellTemplate() const override { return "Prefabs/ScratchRankCell2"; }
    void InitExtra() override;
};
