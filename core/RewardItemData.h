#pragma once
// One reward: an item kind and a count.
#include "core/ServerItemIndex.h"

struct RewardItemData {
    ServerItemIndex item_index = ServerItemIndex::None;
    int value = 0;

    RewardItemData() = default;
    RewardItemData(ServerItemIndex index, int count) : item_index(index), value(count) {}
};
