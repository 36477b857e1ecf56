/*
 * Opens the rule panel and fills it with the rules of the dial, the quiz or the raiders activity.
 * Open creates the view, finds the panel on the same object and calls the chosen fill. Each fill
 * hands its text to UpdateText, which converts it through RuleText and fits the scroll content to
 * it.
 */
#include "screens/views/WheelRuleTipManager.h"

#include <vector>

#include "activities/WheelData.h"
#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UIBaseView.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(WheelRuleTipManager);

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would match everywhere and the
// loop would not end.
void RuleTipReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void WheelRuleTipManager::UpdateDialRuleView() {
    const auto& prizes = WheelData::GetWheelData();
    if (prizes.size() < 6) return UpdateText("");
    std::vector<std::string> names;
    for (int position = 0; position < 6; ++position) {
        auto it = prizes.find(position);
        // A missing position adds an empty name instead of being skipped, so the later prizes keep
        // their places in the list.
        names.push_back(it == prizes.end() ? std::string() : it->second.descr);
    }
    UpdateText(LocalizeUtil::GetText("wheel_label_10", names));
}

void WheelRuleTipManager::UpdateQuizRuleView() { UpdateText(LocalizeUtil::GetText("wheel_quize_11")); }

void WheelRuleTipManager::UpdateRaidersRuleView() { UpdateText(LocalizeUtil::GetText("raiders_rule_des")); }

std::string WheelRuleTipManager::RuleText(const std::string& rule) {
    std::string text = rule;
    RuleTipReplaceAll(text, "\\n", "\n");
    RuleTipReplaceAll(text, " ", "\u3000");
    return text;
}

void WheelRuleTipManager::UpdateText(const std::string& rule) {
    if (engine::Text* t = _TextTitle.Get()) t->SetText(LocalizeUtil::GetText("wheel_label_9"));
    if (engine::Text* t = _TextBtn.Get()) t->SetText(LocalizeUtil::GetText("wheel_label_11"));
    engine::Text* des = _TextDes.Get();
    if (!des) return;
    des->SetText(RuleText(rule));
    if (engine::RectTransform* content = _RectTransformContent.Get()) {
        // The canvases are updated before preferredHeight is read, so the height belongs to the
        // text just set. The width stays as it was.
        engine::Canvas::ForceUpdateCanvases();
        content->SetSizeDelta({content->sizeDelta().x, des->preferredHeight()});
    }
}

// Returns null when the layer, the view or the panel component is missing. A null fill opens the
// panel with its texts untouched.
WheelRuleTipManager* WheelRuleTipManager::Open(void (WheelRuleTipManager::*fill)()) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return nullptr;
    layer->CreateView(ENUM_VIEWS::WheelRuleTipManager);
    UIBaseView* view = ViewContoller::FindView(ENUM_VIEWS::WheelRuleTipManager);
    WheelRuleTipManager* panel = view ? view->gameObject()->GetComponent<WheelRuleTipManager>() : nullptr;
    if (panel && fill) (panel->*fill)();
    return panel;
}
