#pragma once
// What the pieces on the board (cells, chips, blocks, mixes) see of it: the cell table and the
// level data they read, its plain queries, and the board's steps they start, as hooks the board
// fills when it wakes. The board derives from this; the pieces never include the board itself.
// An unset step does nothing and answers null or false, as the pieces did with no board.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BoardClock.h"
#include "board/ScoreManager.h"
#include "board/SessionOutlet.h"
#include "board/level/Grid.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

class Chip;
class Crow;
class MilkCarton;
class Ribbon;
class Slot;

class PieceBoard {
public:
    // The board of the level being played; null before one wakes and once it is destroyed.
    static PieceBoard* Main() { return owner_.Get() ? face_ : nullptr; }

    static constexpr float slotoffset = 68.0f;
    static constexpr int width = MapData::MaxWidth;
    static constexpr int height = MapData::MaxHeight;

    MapBoardData* boardData = nullptr;
    engine::Ref<engine::GameObject> slotGroup;
    // The cell table by key; an empty entry has no cell.
    // Read by the match search: every write ticks the board clock.
    std::array<TickedRef<Slot>, MapData::MaxWidth * MapData::MaxHeight> slots{};
    GeneratorDropMap dicGeneratorDrop;
    GeneratorSpecialDropMap dicGeneratorSpecialDrop;
    Grid<bool> bringDownGenerator;
    std::vector<engine::Ref<engine::GameObject>> listCowBell;
    // The blocks the turn steps visit, filled when blocks are made.
    std::vector<engine::Ref<Crow>> listCrowBlock;
    std::vector<engine::Ref<MilkCarton>> listMilkCarton;
    // Rescue figures by "{x}x{y}" of their anchor (top-left) cell, under their own group.
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> ObjRescueGingerMan;
    std::vector<std::shared_ptr<const engine::Sprite>> SpritesSlotBackground;
    engine::Vector3 retPosition{};

    static int Key(int x, int y) { return y + x * MapData::MaxHeight; }

    // ---- queries ----
    Slot* GetSlot(int x, int y) const;
    bool IsInvalidCoordi(int x, int y) const;
    engine::Vector3 GetSlotPosition(int x, int y);
    Slot* GetNearSlot(int x, int y, Side side) const;
    // Every live cell, x outer and y inner.
    std::vector<Slot*> AllSlots() const;

    // ---- the board's steps the pieces start ----
    struct Steps {
        std::function<bool(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                           int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                           int subId)>
            slotCrush;
        std::function<void(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                           int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                           int subId)>
            delaySlotCrush;
        // The piece factory: each answers the piece it seated on (x, y), or null.
        std::function<Chip*(int x, int y, const engine::Vector3& position, int id)> newSimpleChip;
        // A simple chip of a colour the level draws.
        std::function<Chip*(int x, int y, const engine::Vector3& position)> newRandomSimpleChip;
        std::function<Chip*(int x, int y, const engine::Vector3& position)> bringDownChip;
        std::function<Chip*(int x, int y, const engine::Vector3& position)> oreoCrackerChip;
        std::function<Chip*(int x, int y, Powerup p, int setChipId)> addPowerup;
        std::function<void(int x, int y)> setChipPositionNextDownChip;
        std::function<void(bool isEnterGate)> startEffectLollimereGateFillMilk;
        std::function<void(int row)> generateMilkTileRow;
        std::function<bool(int sx, int sy, Ribbon* startRibbonData)> checkCanRemoveRibbonBlock;
        std::function<void(int sx, int sy, Ribbon* startRibbonData)> replaceRibbonLink;
        // Runs a routine on the board, so that it outlives the piece that starts it.
        std::function<void(std::function<engine::Routine()> routine)> startRoutine;
    } steps;

protected:
    // The board publishes itself when it wakes and withdraws when it goes.
    static void Publish(engine::Object* owner, PieceBoard* face) {
        owner_ = owner;
        face_ = face;
    }

private:
    // The face reads null with its owner: a destroyed board is no board.
    static inline engine::Ref<engine::Object> owner_;
    static inline PieceBoard* face_ = nullptr;
};
