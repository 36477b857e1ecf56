#pragma once
// The scratch-card rule view (35): one row per section of the day with its start, the cards
// it hands out and what is left of them, the running section marked "now" and the one after
// it "next"; and the scratch-cash withdrawal rule text (39). Both show the native ad while shown.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class ScratchCardRule : public UIBaseView {
public:
    // The state texts: a running or waiting section, and one that is over.
    static inline const engine::Color kOpenColor{101 / 255.0f, 91 / 255.0f, 73 / 255.0f, 1};
    static inline const engine::Color kOverColor{213 / 255.0f, 63 / 255.0f, 79 / 255.0f, 1};

    engine::Ref<engine::Text> textTitle, textBtn;
    // The rows' parent; its first child is the row copied for the other sections.
    engine::Ref<engine::Transform> rowParent;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("textTitle", &ScratchCardRule::textTitle);
        f.Field("textBtn", &ScratchCardRule::textBtn);
        f.Field("rowParent", &ScratchCardRule::rowParent);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class ScratchWidthdrwalRule : public UIBaseView {
public:
    engine::Ref<engine::Text> textTitle, textInfo, textBtn;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("textTitle", &ScratchWidthdrwalRule::textTitle);
        f.Field("textInfo", &ScratchWidthdrwalRule::textInfo);
        f.Field("textBtn", &ScratchWidthdrwalRule::textBtn);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
