#pragma once
// The rule panel of the points activities (view 13): a title, the rule text in a scrolled
// content and one button. Its three fills choose the rules shown; creating or showing it
// changes nothing. The template carries a plain view for the view layer beside it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class WheelRuleTipManager : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextBtn;
    engine::Ref<engine::RectTransform> _RectTransformContent;
    engine::Ref<engine::RectTransform> _RectTransformText;

    // The dial's rules, from the six prizes; "" with fewer than six.
    void UpdateDialRuleView();
    void UpdateQuizRuleView();
    void UpdateRaidersRuleView();
    // Title and button texts; the rule with every backslash-n as a line break and every blank
    // as an ideographic space; the content as tall as the text.
    void UpdateText(const std::string& rule);
    // The rule text as UpdateText shows it.
    static std::string RuleText(const std::string& rule);

    // Opens view 13 and fills it; nothing without the view layer.
    static WheelRuleTipManager* Open(void (WheelRuleTipManager::*fill)());

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextTitle", &WheelRuleTipManager::_TextTitle);
        f.Field("_TextDes", &WheelRuleTipManager::_TextDes);
        f.Field("_TextBtn", &WheelRuleTipManager::_TextBtn);
        f.Field("_RectTransformContent", &WheelRuleTipManager::_RectTransformContent);
        f.Field("_RectTransformText", &WheelRuleTipManager::_RectTransformText);
        f.Method("UpdateDialRuleView", &WheelRuleTipManager::UpdateDialRuleView);
        f.Method("UpdateQuizRuleView", &WheelRuleTipManager::UpdateQuizRuleView);
        f.Method("UpdateRaidersRuleView", &WheelRuleTipManager::UpdateRaidersRuleView);
    }
};
