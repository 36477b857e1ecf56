/*
 * Declares the record page and the component that fills one of its rows. The page keeps no row
 * data: InitView reads the records, copies itemCell for each and hands the texts to the
 * UICommissionViewCell on the copy. DescribeFields passes the widget references and the click
 * handlers to a visitor under their member names, so each widget member has its entry there.
 */
#pragma once
// The commission records of the Chinese mode (COMMISSIONVIEW_RECORD 6): the binding prize and
// the invite prize, one row per earning invitee (date, name, relationship, earnings), and the
// ways to the invite-code entry and to the invite page.
#include <string>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
// Forward declarations are enough here, because the header only names these types inside Ref.
class GameObject;
class Text;
class Transform;
}  // namespace engine

// Sits on the template cell, so that each copy brings its own; a copy without one keeps the
// template's texts.
class UICommissionViewCell : public engine::Behaviour {
public:
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labSon;
    // Takes the row's relationship text, which the share data holds as mType.
    engine::Ref<engine::Text> labGrandson;
    engine::Ref<engine::Text> labReaward;

    // The name is the server's: shown as plain text.
    void UpdateText(const std::string& time, const std::string& name, const std::string& relation,
                    const std::string& reward);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTime", &UICommissionViewCell::labTime);
        f.Field("labSon", &UICommissionViewCell::labSon);
        f.Field("labGrandson", &UICommissionViewCell::labGrandson);
        f.Field("labReaward", &UICommissionViewCell::labReaward);
    }
};

class UICommissionView : public UIBaseView {
public:
    engine::Ref<engine::Text> labData;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Text> labRelationship;
    engine::Ref<engine::Text> labReward;
    engine::Ref<engine::Text> labInviteCodeRewardScore;
    engine::Ref<engine::Text> labSharedReawardScore;
    engine::Ref<engine::Text> labInput;
    engine::Ref<engine::Text> labInviteCode;
    engine::Ref<engine::Text> labInvite;
    // Copied once per record, then hidden; when it is unset, no rows are built.
    engine::Ref<engine::GameObject> itemCell;
    // Optional parent for the rows; the template's own parent serves when it is unset.
    engine::Ref<engine::Transform> container;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void EnterInviteCode();
    void Share();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labData", &UICommissionView::labData);
        f.Field("labName", &UICommissionView::labName);
        f.Field("labRelationship", &UICommissionView::labRelationship);
        f.Field("labReward", &UICommissionView::labReward);
        f.Field("labInviteCodeRewardScore", &UICommissionView::labInviteCodeRewardScore);
        f.Field("labSharedReawardScore", &UICommissionView::labSharedReawardScore);
        f.Field("labInput", &UICommissionView::labInput);
        f.Field("labInviteCode", &UICommissionView::labInviteCode);
        f.Field("labInvite", &UICommissionView::labInvite);
        f.Field("itemCell", &UICommissionView::itemCell);
        f.Field("container", &UICommissionView::container);
        f.Method("EnterInviteCode", &UICommissionView::EnterInviteCode);
        f.Method("Share", &UICommissionView::Share);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
