#include "activities/MarqueeController.h"

void MarqueeController::UpdatePosition() {
    MarqueeController* m = instance.Get();
    if (!m) return;
    if (engine::GameObject* bg = m->background.Get()) bg->SetActive(false);
}
