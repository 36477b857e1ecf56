/*
 * Each class here is a screen built on UIBaseView, or a slot or row inside one, and holds
 * references to its widgets plus the handlers of its buttons. DescribeFields lists both under
 * string names, while run-time state such as cellList or redeemType stays off those lists. Opening
 * goes through InitView, where every view but ProfitGainView ignores the parameters and acts as if
 * opened by id alone. The merge and withdrawal views also override Update; they are the two that
 * hold a Button and send a request of their own.
 */
#pragma once
// The dividend mine's views (Chinese mode): the main view (ProfitMain 25) with the day's
// progress and the gains, the fragment merge (26), two information screens (27, 28), the
// share text (29), the points ranking (30), the fragment-gained view the merge reply opens
// (31) and the profit withdrawal (32). Only the main view follows the store while shown; the
// others show it as it was when they were shown. The merge and withdraw buttons are inert
// while their request is on its way.
#include <string>
#include <vector>

#include "core/model/RankItem.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class ProfitMainView : public UIBaseView {
public:
    engine::Ref<engine::Text> proValue, profitYday, profitTotal, profitAverage, countTotal, countToday, countDelay;
    engine::Ref<engine::Image> proImg;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    // The parameters are dropped, so opening with ViewParams gives the same view as opening by id.
    // The call goes through the overload above, so set-up added there serves both ways of opening.
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void FillView();
    void InviteClick();
    void RankClick();
    void CompoundClick();
    void Details1Click();
    void Details2Click();
    void WithdrawClick();
    void BackClick();

    // One list serves whatever visitor F is passed in, with the base's members first. The strings
    // are keys separate from the C++ names: a renamed member needs only its pointer changed here,
    // while a changed string loses whatever refers to it. A new widget or click handler has to be
    // added to this list as well as declared above.
    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("proValue", &ProfitMainView::proValue);
        f.Field("profitYday", &ProfitMainView::profitYday);
        f.Field("profitTotal", &ProfitMainView::profitTotal);
        f.Field("profitAverage", &ProfitMainView::profitAverage);
        f.Field("countTotal", &ProfitMainView::countTotal);
        f.Field("countToday", &ProfitMainView::countToday);
        f.Field("countDelay", &ProfitMainView::countDelay);
        f.Field("proImg", &ProfitMainView::proImg);
        f.Method("InviteClick", &ProfitMainView::InviteClick);
        f.Method("RankClick", &ProfitMainView::RankClick);
        f.Method("CompoundClick", &ProfitMainView::CompoundClick);
        f.Method("Details1Click", &ProfitMainView::Details1Click);
        f.Method("Details2Click", &ProfitMainView::Details2Click);
        f.Method("WithdrawClick", &ProfitMainView::WithdrawClick);
        f.Method("BackClick", &ProfitMainView::BackClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // No other class here keeps an event handle, which is why the other screens have to be shown
    // again before they pick up new numbers.
    engine::EventHandle refresh_;
};

// One fragment slot of the merge view: its kind, count text and picture.
class PieceCount : public engine::Behaviour {
public:
    int type = 0;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> img;

    template <class F>
    static void DescribeFields(F& f) {
        // The key is "pieceType" although the member is called type, so anything that sets the
        // slot's kind by name must use the longer word.
        f.Field("pieceType", &PieceCount::type);
        f.Field("text", &PieceCount::text);
        f.Field("img", &PieceCount::img);
    }
};

class ProfitCompoundView : public UIBaseView {
public:
    // The 6 is written into the text and not derived from a constant, so a change of the merge
    // cost has to be made here too.
    static constexpr const char* kMergeTip = "每种五福矿需要6个才能合成分红矿";
    static constexpr float kSpinSeconds = 3.0f;
    // 1800 degrees is five whole turns (5 x 360), so a picture turned by this much ends at the
    // angle it started from. Spread over kSpinSeconds it averages 600 degrees a second. A value
    // that is not a multiple of 360 would leave the picture tilted.
    static constexpr float kSpinDegrees = 1800.0f;

    // These are slots, not bare texts: each reference leads to a PieceCount that carries its own
    // kind, so a slot's place in the vector need not match its kind.
    std::vector<engine::Ref<PieceCount>> countTexts;
    engine::Ref<engine::Button> compoundBtn;
    engine::Ref<engine::Image> bgImg;
    // Not described below, so it starts empty and is filled by code. Look keys up with find or
    // count, because operator[] on a missing key inserts it with the value 0.
    std::map<int, int> pieceList;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void FillView();
    void CompoundClick();
    void CloseClick();
    // Read straight from the tween, so there is no separate flag that could disagree with the
    // animation.
    bool Spinning() const { return spin_.IsActive(); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("countTexts", &ProfitCompoundView::countTexts);
        f.Field("compoundBtn", &ProfitCompoundView::compoundBtn);
        f.Field("bgImg", &ProfitCompoundView::bgImg);
        f.Method("CompoundClick", &ProfitCompoundView::CompoundClick);
        f.Method("CloseClick", &ProfitCompoundView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Tween spin_;
};

// The earnings (27) and details (28) screens: their texts are on the templates.
class ProfitEarningsView : public UIBaseView {
public:
    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Method("CloseClick", &ProfitEarningsView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Unlike the earnings screen, it has no OnEnable or OnDisable of its own, so showing and hiding it
// does only what UIBaseView does.
class ProfitDetailsView : public UIBaseView {
public:
    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Method("CloseClick", &ProfitDetailsView::CloseClick);
    }
};

class ProfitShareView : public UIBaseView {
public:
    // Two numbered slots are filled in: {0} just before the words about copying the link and {1}
    // after those about the invite code. Any rewording must keep both. The two literals join into
    // one string, and the space after {0} keeps the inserted value apart from the words that
    // follow.
    static constexpr const char* kShareText =
        "在吗？我正在挖矿，太好玩了。它每天都给我赚积分，用积分可以兑换红包【1元就能提现，打款秒到账】你也一起来挖矿吧！{0} "
        "或复制链接浏览器打开，填写我邀请码还可以一起挖矿哒~{1}~";

    engine::Ref<engine::Text> des;
    std::string content;

    using UIBaseView::InitView;
    // This view has a body of its own for the plain overload instead of passing straight to the
    // base. The overload with parameters forwards here, so the share text is prepared whichever
    // way the view is opened.
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void ShareClick();
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("des", &ProfitShareView::des);
        f.Method("ShareClick", &ProfitShareView::ShareClick);
        f.Method("CloseClick", &ProfitShareView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// One row of the ranking: fills itself when first shown, once its item is set.
class ProfitRankCellView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> rankText, nameText, lvText, countText;
    engine::Ref<engine::Image> rankImg, headImg;
    // Held by value, so the row does not depend on the list its item came from.
    RankItem rankItem;
    // A default RankItem is a valid value with zeros and an empty name, so it cannot be told from
    // a real row by its contents. This flag makes the difference.
    bool hasItem = false;

    void SetItem(const RankItem& item);
    void InitView();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("rankText", &ProfitRankCellView::rankText);
        f.Field("nameText", &ProfitRankCellView::nameText);
        f.Field("lvText", &ProfitRankCellView::lvText);
        f.Field("countText", &ProfitRankCellView::countText);
        f.Field("rankImg", &ProfitRankCellView::rankImg);
        f.Field("headImg", &ProfitRankCellView::headImg);
    }

protected:
    void Start() override;

private:
    // Private and left out of DescribeFields, so a row begins unfilled whatever its template says.
    bool filled_ = false;
};

class ProfitRankView : public UIBaseView {
public:
    engine::Ref<engine::GameObject> rankCell;
    engine::Ref<engine::Transform> container;
    engine::Ref<ProfitRankCellView> myRankCell;
    // Left out of DescribeFields, unlike the three references above: it starts empty, and its
    // entries are added by code at run time.
    std::vector<engine::Ref<engine::GameObject>> cellList;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("rankCell", &ProfitRankView::rankCell);
        f.Field("container", &ProfitRankView::container);
        f.Field("myRankCell", &ProfitRankView::myRankCell);
        f.Method("CloseClick", &ProfitRankView::CloseClick);
    }

protected:
    void OnEnable() override;

private:
    // A coroutine, so it can pause between rows. The view may be closed during a pause, so
    // references must be checked again after one.
    engine::Routine AddRows();
};

class ProfitGainView : public UIBaseView {
public:
    engine::Ref<engine::Image> titleImg, mineImg;
    engine::Ref<engine::Text> btnText;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    // The one view here that reads its parameters. Opening it by id alone takes the overload
    // above, which goes straight to the base and brings none of them.
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void BtnClick();
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("titleImg", &ProfitGainView::titleImg);
        f.Field("mineImg", &ProfitGainView::mineImg);
        f.Field("btnText", &ProfitGainView::btnText);
        f.Method("BtnClick", &ProfitGainView::BtnClick);
        f.Method("CloseClick", &ProfitGainView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class ProfitWithdrawView : public UIBaseView {
public:
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Button> withdrawBtn;
    // The selection marks of the four amounts, in RedeemBonusType order.
    std::vector<engine::Ref<engine::GameObject>> amountMarks;
    // Starts on a real choice, so a withdrawal asked for before any MoneySelected call still has
    // an amount. It is not described below, so the starting value is set only here.
    RedeemBonusType redeemType = REDEEMBONUSTYPE_AMOUNT20;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override { UIBaseView::InitView(id); }
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void MoneySelected(int i);
    void RecordClick();
    void WithdrawClick();
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("valueText", &ProfitWithdrawView::valueText);
        f.Field("withdrawBtn", &ProfitWithdrawView::withdrawBtn);
        f.Field("amountMarks", &ProfitWithdrawView::amountMarks);
        f.Method("MoneySelected", &ProfitWithdrawView::MoneySelected);
        f.Method("RecordClick", &ProfitWithdrawView::RecordClick);
        f.Method("WithdrawClick", &ProfitWithdrawView::WithdrawClick);
        f.Method("CloseClick", &ProfitWithdrawView::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowMarks();
};
