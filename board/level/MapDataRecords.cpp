// The small records of a level: goals, drop lists, moving and rotating parts.
#include "board/level/LevelText.h"
#include "board/level/MapData.h"
#include "board/level/MapDataCollectBlock.h"
#include "board/level/MapDataGeneratorDrop.h"
#include "board/level/MapDataMovingSlot.h"

using namespace leveltext;

namespace {
std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// CheckRange takes both ends as valid, so the upper limits are one less than the board's width and
// height. The field name goes in front of the axis, so a failed check tells which coordinate of
// which cell is off the board.
void CheckCellOnBoard(int x, int y, const std::string& field) {
    CheckRange(x, 0, MapData::MaxWidth - 1, field + " x");
    CheckRange(y, 0, MapData::MaxHeight - 1, field + " y");
}

// The code of a drop entry, checked to read back as the same entry.
std::string DropEntryCode(const MapDataDropBlock& entry) {
    // The colour is checked for these four types alone; for other types it goes on to the code
    // builder without a range check.
    const bool coloured = entry.chipType == ChipType::SimpleChip || entry.chipType == ChipType::SimpleBomb ||
                          entry.chipType == ChipType::HBomb || entry.chipType == ChipType::VBomb;
    if (coloured) CheckRange(entry.chipColor, 1, MapData::MaxBlockColor, "chip colour");
    std::string code = MapData::GetChipJsonFormat(entry.chipType, entry.chipColor);
    // Parsing the finished code back and comparing types stops an entry whose code would read as
    // another chip type. The comparison covers the type; the colour has the range check above.
    if (MapData::GetChipTypeFromString(code) != entry.chipType)
        Fail("chip " + std::string(ToString(entry.chipType)) + " of colour " + std::to_string(entry.chipColor) +
             " has no drop code");
    return code;
}
}  // namespace

// ---- goals ----

LevelResult<std::string> MapDataCollectBlock::GetJsonFormat() const {
    return Guard([&] {
        // The code is checked before the count, so an unknown code is the first thing reported.
        // WriteCollect leaves out goals with an empty code or a zero count before it calls this,
        // so from there those count as empty places and not as errors.
        if (GetCollectBlockType() == CollectBlockType::Null) Fail("unknown goal code " + Quote(blockType));
        CheckRange(count, 1, MaxGoalCount, "count");
        return blockType + ":" + std::to_string(count);
    });
}

// ---- drop lists ----

MapDataDropBlock::MapDataDropBlock(const std::string&) {}

// An empty list has no entry that could fail the test, so it gives true.
bool MapDataGeneratorDrop::IsAllRandomValue() const {
    for (const MapDataDropBlock& b : dropBlocks)
        if (!b.IsRandomSimpleChip()) return false;
    return true;
}

LevelResult<std::string> MapDataGeneratorDrop::GetJsonFormat() const {
    return Guard([&] {
        CheckCellOnBoard(generatorParseX, generatorParseY, "generator");
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < dropBlocks.size(); ++i) {
            const MapDataDropBlock& b = dropBlocks[i];
            // A random simple chip is written as "0" and skips DropEntryCode, so its colour is not
            // checked. A generator at (3, 2) with two such entries gives "32=0:0".
            parts.push_back(b.IsRandomSimpleChip()
                                ? std::string("0")
                                : InContext("entry " + std::to_string(i), [&] { return DropEntryCode(b); }));
        }
        return std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=" + Join(parts, ":");
    });
}

// The position in this list is the meaning of a weight entry: GetJsonFormat demands that entry i
// carries name i. Moving a name would change which index GetSpecialBlockIndex returns and make
// entries stored in the old order fail to write.
const std::array<const char*, MaxDropProbListEntries> MapDataGeneratorSpecialDrop::blockListNames = {
    "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H", "N4H", "N5H", "N6H", "N1V", "N2V",
    "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R",
};

// The match is exact, including case. "N1" gives 0 and "N1H" gives 6; a code that is not in the
// list gives -1, which callers must test before using it as an index.
int MapDataGeneratorSpecialDrop::GetSpecialBlockIndex(const std::string& code) {
    for (std::size_t i = 0; i < blockListNames.size(); ++i)
        if (code == blockListNames[i]) return static_cast<int>(i);
    return -1;
}

LevelResult<std::string> MapDataGeneratorSpecialDrop::GetJsonFormat() const {
    return Guard([&] {
        CheckCellOnBoard(generatorParseX, generatorParseY, "special generator");
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < dropBlocks.size(); ++i) {
            const MapDataDropProbBlock& b = dropBlocks[i];
            const std::string context = "entry " + std::to_string(i);
            // The range check comes before the skip below, so a negative weight is reported and
            // not dropped in silence.
            InContext(context, [&] { CheckRange(b.prob, 0, MaxWeight, "weight"); });
            // A zero weight leaves the entry out of the text, and its chip code is then not
            // checked at all.
            if (b.prob <= 0) continue;
            std::string code = InContext(context, [&] { return DropEntryCode(b); });
            // The entry must match its place in both type and colour, since the whole code is
            // compared. Entry 6, for example, has to produce "N1H".
            if (code != blockListNames[i])
                Fail(context + ": holds " + code + " where " + blockListNames[i] + " belongs");
            parts.push_back(code + "-" + std::to_string(b.prob));
        }
        // With no weighted entry the text is empty, without even the "GS|" prefix. With weight 5
        // on entry 0 and 3 on entry 6, a generator at (3, 2) gives "GS|32=N1-5:N1H-3".
        if (parts.empty()) return std::string();
        return "GS|" + std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=" + Join(parts, ":");
    });
}

// ---- moving and rotating parts ----

void MapDataMovingSlot::InitForGamePlay() {
    isTrigger = false;
    isMoveReverse = false;
    // Effects left from an earlier play are released here, not just forgotten.
    ClearEffects();
}

void MapDataMovingSlot::ClearEffects() {
    // The list is swapped out before any release runs, so a release that changes listEffects
    // cannot disturb the loop. It also means that a second call finds an empty list and releases
    // nothing twice.
    std::vector<MapDataPartEffect> effects;
    effects.swap(listEffects);
    for (MapDataPartEffect& release : effects)
        if (release) release();
}

void MapDataMovingSlot::CheckTriggerCrushSlot(int slotX, int slotY) {
    // The part is tested where it stands now: at the target when the move is reversed, otherwise
    // at the start. The anchor is the corner with the lowest x and highest y. Anchor (2, 5) with
    // width 3 and height 2 covers x 2 to 4 and y 4 to 5. A miss leaves isTrigger as it was;
    // InitForGamePlay is what resets it.
    const int ax = isMoveReverse ? targetX : startX;
    const int ay = isMoveReverse ? targetY : startY;
    if (ax <= slotX && slotX < ax + width && ay - height < slotY && slotY <= ay) isTrigger = true;
}

LevelResult<std::string> MapDataMovingSlot::GetJsonFormat() const {
    return Guard([&] {
        const std::string at = "moving part at " + Cell(startX, startY);
        InContext(at, [&] {
            CheckCellOnBoard(startX, startY, "start");
            CheckCellOnBoard(targetX, targetY, "target");
            CheckRange(width, 1, MapData::MaxWidth, "width");
            CheckRange(height, 1, MapData::MaxHeight, "height");
        });
        // Start (1, 2), target (4, 2), width 2 and height 3 give "1242:23".
        return std::to_string(startX) + std::to_string(startY) + std::to_string(targetX) + std::to_string(targetY) +
               ":" + std::to_string(width) + std::to_string(height);
    });
}

void MapDataRotationSlot::InitForGamePlay() {
    isTrigger = false;
    ClearEffects();
}

void MapDataRotationSlot::ClearEffects() {
    std::vector<MapDataPartEffect> effects;
    // As in the moving part, the member list is empty before the first release runs, so releases
    // may touch it.
    effects.swap(listEffects);
    for (MapDataPartEffect& release : effects)
        if (release) release();
}

void MapDataRotationSlot::CheckTriggerCrushSlot(int slotX, int slotY) {
    // The halves are integer divisions. Size 3 around (4, 4) without isGrid gives left 3 and top
    // 5, so x and y both run from 3 to 5. Size 2 covers x 3 to 4, with y 4 to 5, or y 3 to 4 when
    // isGrid lowers the top by one.
    const int left = centerX - size / 2;
    const int top = centerY + size / 2 - (isGrid ? 1 : 0);
    if (left <= slotX && slotX < left + size && top - size < slotY && slotY <= top) isTrigger = true;
}

LevelResult<std::string> MapDataRotationSlot::GetJsonFormat() const {
    return Guard([&] {
        InContext("rotating part at " + Cell(centerX, centerY), [&] {
            CheckCellOnBoard(centerX, centerY, "centre");
            CheckRange(size, 1, MapData::MaxWidth, "size");
        });
        // Centre (4, 4) with size 3 gives "44:3C" when isClockwork is set and "44:3R" when it is
        // not.
        return std::to_string(centerX) + std::to_string(centerY) + ":" + std::to_string(size) +
               (isClockwork ? "C" : "R");
    });
}
