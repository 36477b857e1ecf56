#pragma once
// Level-rating prompts: the levels that may ask for a rating, and those that already did.
#include <algorithm>
#include <vector>

class RealTimeOptionData {
public:
    bool IsEnableUserLevelRating = false;
    std::vector<int> ListRatingLevel;
    std::vector<int> listUserRatedLevel;

    // True once per listed level while prompts are enabled; the level is then remembered.
    bool AskLevelRating(int level) {
        if (!IsEnableUserLevelRating) return false;
        if (std::find(ListRatingLevel.begin(), ListRatingLevel.end(), level) == ListRatingLevel.end()) return false;
        if (std::find(listUserRatedLevel.begin(), listUserRatedLevel.end(), level) != listUserRatedLevel.end())
            return false;
        listUserRatedLevel.push_back(level);
        return true;
    }
};
