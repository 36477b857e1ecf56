/*
 * Keeps a button in step with the offer wall by asking TapjoyManager on each update whether
 * content is ready; that poll also starts the connection, because the readiness test connects when
 * it finds none.
 */
#include "monetization/TapjoyButtonScript.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/TapjoyManager.h"

VEX_REGISTER_COMPONENT(TapjoyButtonScript);

void TapjoyButtonScript::Start() {
    if (engine::Text* label = FreeText.Get()) label->SetText("Free");
}

void TapjoyButtonScript::Update() {
    engine::Button* button = buttonGameObject.Get();
    if (!button) return;
    TapjoyManager* wall = TapjoyManager::Instance.Get();
    button->interactable = wall && wall->IsContentReady(PlacementName);
}

void TapjoyButtonScript::OnClickShowTapjoy() {
    if (TapjoyManager* wall = TapjoyManager::Instance.Get()) wall->ShowTapjoyPlacement(PlacementName);
}
