// Preparing a sub-board for play: the weighted random lists and the start position.
#include <algorithm>
#include <numeric>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
// Bounds the search for a colour that makes no match. Without it, a board with a single colour
// could redraw forever.
constexpr int kRedrawLimit = 100;
constexpr int kFestivalCopies = 20;
constexpr int kFestivalWeight = 30;
}  // namespace

void MapBoardData::InitForGamePlay() {
    // Run this before FirstChipGeneration, which draws from the colour list built here.
    chipCount = GetChipCount();
    GenerateRandomList(dropRandomChipColor, dropBlockProb);
    MapData* level = MapData::main.get();
    // The board's own parts are still prepared without a level; only the bring-down list and the
    // dig setup are left out.
    if (!level) engine::Log::Error("Board preparation: no level is being played");
    else GenerateRandomList(level->dropRandomBringDown, level->dropBringDownProb);
    for (MapDataMovingSlot& m : listMovingSlot) m.InitForGamePlay();
    for (MapDataRotationSlot& r : listRotationSlot) r.InitForGamePlay();
    if (level && level->target == GoalTarget::Digging) level->InitForDiggingMode();
}

int MapBoardData::GetChipCount() const {
    int n = 0;
    for (int w : dropBlockProb)
        if (w > 0) ++n;
    return n;
}

void MapBoardData::GenerateRandomList(std::vector<int32_t>& randomList, std::span<const int32_t> objProb) {
    // Each index is repeated as often as its weight, so an even draw from the list follows the
    // weights. The weights 25, 25, 25, 25, 0, 0 give 100 entries, 25 each of 0 to 3. A weight of 0
    // or less adds nothing.
    std::vector<int32_t> list;
    for (std::size_t i = 0; i < objProb.size(); ++i)
        for (int32_t k = 0; k < objProb[i]; ++k) list.push_back(static_cast<int32_t>(i));
    randomList = std::move(list);
}

int MapBoardData::GetRandomChip() const {
    if (dropRandomChipColor.empty()) {
        // Levels always weight some colour; a board without one still gets red chips.
        engine::Log::Error("Board preparation: the sub-board has no chip colour to draw");
        return 0;
    }
    // Entries count colours from 0, one below the ids in chips, so first generation adds 1. The
    // upper bound passed to Range has to be exclusive, as size() is already past the last entry.
    return dropRandomChipColor[engine::Random::Range(0, static_cast<int>(dropRandomChipColor.size()))];
}

int MapBoardData::GetRandomChipExceptOneColor(int exceptColorId) const {
    if (dropRandomChipColor.size() == 1) return exceptColorId;
    // Makes sure that another colour exists before the loop below, which could not end otherwise.
    // If there is none, or the list is empty, the excluded colour itself comes back.
    bool other = false;
    for (int c : dropRandomChipColor) other = other || c != exceptColorId;
    if (!other) return exceptColorId;
    while (true) {
        int c = GetRandomChip();
        if (c != exceptColorId) return c;
    }
}

int MapBoardData::GetRandomBringDown() const {
    const MapData* level = MapData::main.get();
    if (!level || level->dropRandomBringDown.empty()) {
        engine::Log::Error("Board preparation: no bring-down kind to draw");
        return 0;
    }
    const auto& list = level->dropRandomBringDown;
    return list[engine::Random::Range(0, static_cast<int>(list.size()))];
}

void MapBoardData::FirstChipGeneration() {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The order of these rules matters: missing cells and blocks without a chip are
            // emptied first, blocks that hold a chip then turn -1 back into 0 to get a colour, and
            // a number chocolate with order 1 takes its colour from its code last, so that 72
            // gives 3.
            const IBlockType block = blocks(x, y);
            if (!slots(x, y)) chips(x, y) = -1;
            if (block != IBlockType::None && !MapData::IsBlockTypeIncludingChip(block)) chips(x, y) = -1;
            if (MapData::IsBlockTypeIncludingChip(block) && chips(x, y) == -1) chips(x, y) = 0;
            if (MapData::IsNumberChocolate(block) && inOrder(x, y) == 1) chips(x, y) = static_cast<int>(block) - 69;
        }
    }
    // Cells still waiting hold 0 and cannot match a drawn colour, so each draw is tested against
    // fixed chips and those already drawn.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (chips(x, y) == 0) NewRandomChipFirstGeneration(x, y, true);
    // Shifts colours from 1-based to 0-based, so 1 becomes 0, while -1, 9 and 10 stay. It must
    // wait until the draws are done, as they compare 1-based values. A second run of the whole
    // method would shift the colours again and redraw the zeros.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int c = chips(x, y);
            if (c >= 1 && c != 9 && c != 10) chips(x, y) = c - 1;
        }
    }
}

void MapBoardData::NewRandomChipFirstGeneration(int x, int y, bool unmatching) {
    if (chips(x, y) == -1) chips(x, y) = 0;
    chips(x, y) = GetRandomChip() + 1;
    if (!unmatching) return;
    // Tests the cell as the end or middle of a line of three and as each corner of a two by two
    // square. With 3 on both its left and right, a drawn 3 is rejected.
    auto makesMatch = [&](int c) {
        auto is = [&](int dx, int dy) { return GetChip(x + dx, y + dy) == c; };
        return (is(0, 1) && is(0, 2)) || (is(1, 0) && is(2, 0)) || (is(0, -1) && is(0, -2)) ||
               (is(-1, 0) && is(-2, 0)) || (is(-1, 0) && is(1, 0)) || (is(0, -1) && is(0, 1)) ||
               (is(-1, 1) && is(0, 1) && is(-1, 0)) || (is(0, 1) && is(1, 1) && is(1, 0)) ||
               (is(-1, 0) && is(-1, -1) && is(0, -1)) || (is(0, -1) && is(1, -1) && is(1, 0));
    };
    // When the limit is reached the last colour stays, even if it makes a match.
    for (int redraw = 0; redraw < kRedrawLimit && makesMatch(chips(x, y)); ++redraw) chips(x, y) = GetRandomChip() + 1;
}

void MapBoardData::AddChipTypeInRandomList(GeneratorSpecialDropMap* boardSpecialDrops) {
    std::vector<int> missing;
    for (int c = 0; c < MapData::MaxBlockColor; ++c)
        if (std::find(dropRandomChipColor.begin(), dropRandomChipColor.end(), c) == dropRandomChipColor.end())
            missing.push_back(c);
    if (!missing.empty()) {
        const int c = missing[engine::Random::Range(0, static_cast<int>(missing.size()))];
        // With 100 entries in the list, 20 copies give the new colour 20 of 120 draws, or one in
        // six.
        dropRandomChipColor.insert(dropRandomChipColor.end(), kFestivalCopies, c);
    }

    if (!boardSpecialDrops || boardSpecialDrops->Empty()) return;
    std::vector<int> unused;
    for (int id = 1; id <= MapData::MaxBlockColor; ++id) {
        bool used = false;
        // Colours are 1-based here, unlike in the list above. An entry with weight 0 does not make
        // its colour used, and one use on any generator is enough.
        for (const auto& [pos, list] : *boardSpecialDrops)
            for (const MapDataDropProbBlock& e : list.dropBlocks) used = used || (e.prob >= 1 && e.chipColor == id);
        if (!used) unused.push_back(id);
    }
    if (unused.empty()) return;
    const int id = unused[engine::Random::Range(0, static_cast<int>(unused.size()))];
    // All generators get the same colour; id 4 goes into entry 3 of each list.
    for (auto& [pos, list] : *boardSpecialDrops) {
        list.totalProb += kFestivalWeight;
        list.dropBlocks[id - 1] = MapDataDropProbBlock(ChipType::SimpleChip, id, kFestivalWeight);
    }
}
