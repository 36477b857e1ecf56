#pragma once
// The achievement view (AchievementView 51): what the level-prize claim tells it so far. The
// list of the achievements is built with the achievements themselves.
#include "engine/Event.h"
#include "ui/UIBaseView.h"

class AchievementView : public UIBaseView {
public:
    // Raised with (type, prizeId) when a claim reply has refreshed the level prizes; the open
    // view marks that item claimed.
    static inline engine::Event<int, int> ItemClaimed;

    static void UpdateItemList(int type, int prizeId) { ItemClaimed.Raise(type, prizeId); }
};
