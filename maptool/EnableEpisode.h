#pragma once
// For each block type, chip type and goal kind, the first episode from which it may be
// offered. Nothing in the game asks them yet; the block check answers true whatever its table
// holds, as designed.
#include <map>

#include "board/level/LevelCodes.h"

class EnableEpisodeBlockType {
public:
    static const std::map<IBlockType, int>& dictEnableEpisode();
    static bool IsEnable(IBlockType blockType, int episodeNo);
};

class EnableEpisodeChip {
public:
    static const std::map<ChipType, int>& dictEnableEpisode();
    static bool IsEnable(ChipType chipType, int episodeNo);
};

class EnableEpisodeCollect {
public:
    static const std::map<CollectBlockType, int>& dictEnableEpisode();
    static bool IsEnable(CollectBlockType collectType, int episodeNo);
};
