/*
 * Shows one picture group with its text, runs the opening tween and keeps a native ad up while the
 * popup is enabled.
 */
#include "screens/popups/PopupLiteTutorial.h"

#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "monetization/OrvikAdManager.h"

void PopupLiteTutorial::SetData(int tutorialIndex) {
    // With three groups, 0 to 2 pass; 3 or a negative index is logged, and the groups and text
    // stay as they were.
    if (tutorialIndex < 0 || tutorialIndex >= static_cast<int>(ObjTutorailGroups.size())) {
        engine::Log::Error("PopupLiteTutorial: no picture group for tutorial " + std::to_string(tutorialIndex));
        return;
    }
    // The template may leave several groups on; only the asked one shows.
    for (int i = 0; i < static_cast<int>(ObjTutorailGroups.size()); ++i)
        if (engine::GameObject* group = ObjTutorailGroups[i].Get()) group->SetActive(i == tutorialIndex);
    if (engine::Text* t = TextTutorialDesc.Get())
        t->SetText(LocalizeUtil::GetText("tutorial" + std::to_string(tutorialIndex)));
}

void PopupLiteTutorial::Start() {
    // A popup marked DontDestroy starts its tween in OnEnable instead, so a later enabling plays
    // it again.
    if (!DontDestroy) StartPopupTween();
    if (engine::Text* t = textClose.Get()) t->SetText(LocalizeUtil::GetText("Close"));
}

void PopupLiteTutorial::OnEnable() {
    if (DontDestroy) StartPopupTween();
    OrvikAdManager::ShowNativeAd();
}

void PopupLiteTutorial::OnDisable() { OrvikAdManager::HideNativeAd(); }

VEX_REGISTER_COMPONENT(PopupLiteTutorial);
