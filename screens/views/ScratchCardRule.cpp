/*
 * Fills the two rule views from the section list and the localized texts. ScratchCardRule copies
 * one template row until there is a row per section, then writes each row from the item with the
 * same index, so row order is list order. The list is read once on opening; later changes to it do
 * not reach the rows. ScratchWidthdrwalRule has fixed texts only and sets them in Start.
 */
#include "screens/views/ScratchCardRule.h"

#include "activities/ScratchCardData.h"
#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"

VEX_REGISTER_COMPONENT(ScratchCardRule);
VEX_REGISTER_COMPONENT(ScratchWidthdrwalRule);

namespace {

void ScratchRuleText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Null when the path or its Text component is missing; callers then skip that label.
engine::Text* ScratchRuleChildText(engine::Transform* row, const char* path) {
    engine::Transform* t = row->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// The caption is written even when the mark is hidden, and a mark without a "Text" child still
// gets its visibility.
void ScratchRuleMark(engine::Transform* row, const char* path, bool shown, const char* key) {
    engine::Transform* mark = row->Find(path);
    if (!mark) return;
    mark->gameObject()->SetActive(shown);
    if (engine::Transform* t = mark->Find("Text"))
        if (engine::Text* label = t->gameObject()->GetComponent<engine::Text>()) label->SetText(LocalizeUtil::GetText(key));
}

}  // namespace

void ScratchCardRule::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    if (closedByLayer) return;
    const std::vector<ScratchItem>& items = ScratchCardData::itemList;
    const int n = static_cast<int>(items.size());
    ScratchRuleText(textTitle, LocalizeUtil::GetText("scratch_card_num", std::to_string(n)));
    ScratchRuleText(textBtn, LocalizeUtil::GetText("Ikonw"));
    engine::Transform* parent = rowParent.Get();
    // The first child is the template, so without it no row can be made; title and button are
    // already set by then.
    if (!parent || parent->childCount() == 0) return;
    engine::GameObject* first = parent->GetChild(0)->gameObject();
    // No sections: no row, rather than the template's sample.
    first->SetActive(n > 0);
    // Copies start at 1 because the template itself serves as row 0: five sections need four
    // copies. They are made before any text is written.
    for (int i = 1; i < n; ++i) engine::Instantiate(first, parent, false);
    for (int i = 0; i < n && i < parent->childCount(); ++i) {
        engine::Transform* row = parent->GetChild(i);
        const ScratchItem& item = items[static_cast<size_t>(i)];
        // Keeps the first five characters, so "08:30:00" shows as "08:30"; a shorter text is shown
        // whole.
        if (engine::Text* t = ScratchRuleChildText(row, "TextTime")) t->SetText(item.timeStr.substr(0, 5));
        if (engine::Text* t = ScratchRuleChildText(row, "TextSendNum"))
            t->SetText(LocalizeUtil::GetText("send_card_num", std::to_string(item.sendNum)));
        if (engine::Text* t = ScratchRuleChildText(row, "TextUseState")) {
            // isRun is tested before isWait and wins if both are set. The running and the finished
            // section both show loseNum, under different captions and colours.
            if (item.isRun) {
                t->SetText(LocalizeUtil::GetText("remain_card_num", std::to_string(item.loseNum)));
                t->color = kOpenColor;
            } else if (item.isWait) {
                t->SetText(LocalizeUtil::GetText("wait_send"));
                t->color = kOpenColor;
            } else {
                t->SetText(LocalizeUtil::GetText("lose_card_num", std::to_string(item.loseNum)));
                t->color = kOverColor;
            }
        }
        // These marks follow their own flags, independent of the state text chosen above.
        ScratchRuleMark(row, "ImageCur", item.isRun, "now");
        ScratchRuleMark(row, "ImageNext", item.isNext, "next");
    }
}

void ScratchCardRule::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void ScratchCardRule::OnDisable() { OrvikAdManager::HideNativeAd(); }

void ScratchWidthdrwalRule::Start() {
    ScratchRuleText(textTitle, LocalizeUtil::GetText("explain"));
    ScratchRuleText(textInfo, LocalizeUtil::GetText("explainInfo"));
    ScratchRuleText(textBtn, LocalizeUtil::GetText("Ikonw"));
}

void ScratchWidthdrwalRule::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void ScratchWidthdrwalRule::OnDisable() { OrvikAdManager::HideNativeAd(); }
