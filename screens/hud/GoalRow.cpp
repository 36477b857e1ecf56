/*
 * Keeps a goal row's width on screen constant by trading its layout width against its scale.
 */
#include "screens/hud/GoalRow.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Layout.h"

void FitGoalRow(engine::GameObject* row, int items, float itemWidth) {
    engine::RectTransform* rect = row ? row->rectTransform() : nullptr;
    if (!rect || items <= 0 || itemWidth <= 0) return;
    const auto* group = row->GetComponent<engine::HorizontalLayoutGroup>();
    const float spacing = group ? group->spacing : 0.0f;
    // Four items of 100 with spacing 20 need 460. In a room of 400 the row becomes 460 wide at
    // scale about 0.87, which again covers 400.
    const float needed = static_cast<float>(items) * itemWidth + static_cast<float>(items - 1) * spacing;
    // The width on screen stays what the template gave, whatever an earlier fit did.
    const engine::Vector2 size = rect->sizeDelta();
    const float room = size.x * rect->localScale().x;
    // A row without width would give a zero or negative scale.
    if (room <= 0) return;
    const float width = needed > room ? needed : room;
    const float scale = room / width;
    rect->SetSizeDelta({width, size.y});
    rect->SetLocalScale({scale, scale, 1.0f});
}
