/*
 * Builds the three episode tables and answers whether a chip type or goal kind may be used in a
 * given episode. Each table is filled once, on the first call of its getter, and then shared by
 * reference for the life of the program. The two checks that read a table look up the type and
 * compare the episode with the stored threshold.
 */
#include "maptool/EnableEpisode.h"

const std::map<IBlockType, int>& EnableEpisodeBlockType::dictEnableEpisode() {
    static const std::map<IBlockType, int> table = [] {
        std::map<IBlockType, int> t;
        for (int i = 0; i <= 75; ++i) {
            // The digging earth, the slime's child and the blank digging cell are never offered.
            if (i == 20 || i == 37 || i == 38) continue;
            // The digging treasures (HP1 G1 to HP3 G3) wait for an episode no level reaches.
            t[static_cast<IBlockType>(i)] = i >= 42 && i <= 50 ? 45001 : 0;
        }
        return t;
    }();
    return table;
}

bool EnableEpisodeBlockType::IsEnable(IBlockType, int) { return true; }

const std::map<ChipType, int>& EnableEpisodeChip::dictEnableEpisode() {
    static const std::map<ChipType, int> table = [] {
        std::map<ChipType, int> t;
        for (int i = 0; i <= 14; ++i) t[static_cast<ChipType>(i)] = 0;
        return t;
    }();
    return table;
}

bool EnableEpisodeChip::IsEnable(ChipType chipType, int episodeNo) {
    auto it = dictEnableEpisode().find(chipType);
    // The threshold itself passes, and a type with no entry is refused: with the thresholds of 0,
    // chip 14 passes in episode 0 while chip 15 fails in any episode.
    return it != dictEnableEpisode().end() && episodeNo >= it->second;
}

const std::map<CollectBlockType, int>& EnableEpisodeCollect::dictEnableEpisode() {
    static const std::map<CollectBlockType, int> table = [] {
        std::map<CollectBlockType, int> t;
        // This range starts at -1, so that code is a key like the others and passes the check from
        // episode 0.
        for (int i = -1; i <= 30; ++i) t[static_cast<CollectBlockType>(i)] = 0;
        return t;
    }();
    return table;
}

bool EnableEpisodeCollect::IsEnable(CollectBlockType collectType, int episodeNo) {
    auto it = dictEnableEpisode().find(collectType);
    return it != dictEnableEpisode().end() && episodeNo >= it->second;
}
