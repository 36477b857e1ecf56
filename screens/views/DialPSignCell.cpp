/*
 * Fills one sign-in cell from values passed in and keeps no state of its own.
 */
#include "screens/views/DialPSignCell.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(DialPSignCell);

// The days are counted from 1 on screen: the first cell is "Day 1".
void DialPSignCell::UpdateCell(int index, int count, bool ischeck) {
    // Index 6 is still drawn, as day 7; index 7 leaves the cell's texts and mark untouched.
    if (index > LastIndex) return;
    if (engine::Text* title = _txtTitle.Get()) title->SetText(LocalizeUtil::GetText("redpack1011", std::to_string(index + 1)));
    // A count of 5 adds "*5" after the localized text.
    if (engine::Text* reward = _txtReward.Get()) reward->SetText(LocalizeUtil::GetText("redpack1008") + Format("*{0}", count));
    if (engine::GameObject* check = _objecCheck.Get()) check->SetActive(ischeck);
}
