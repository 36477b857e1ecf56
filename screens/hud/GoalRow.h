#pragma once
// The row of a level's goals (the HUD's goal widgets, the goals intro's icons), laid out side
// by side by the row's horizontal layout group.
namespace engine {
class GameObject;
}

// Makes `items` of `itemWidth` with the layout group's spacing fit the row's width on screen:
// a row they overflow is widened to them and scaled down to its old width, so they stay
// centred inside it; a row they fit keeps (or gets back) its own width and scale 1. A
// level's fourth goal would otherwise run off the panel. The row's anchors are not
// stretched (its size is its sizeDelta).
void FitGoalRow(engine::GameObject* row, int items, float itemWidth);
