#pragma once
// The board of the level being played, published in `main` when it wakes: builds the cells,
// layers, walls and starting chips of the current sub-board, owns the cell table (key
// y + x * MapData::MaxHeight), makes every chip (the piece factory), and crushes and scores.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BoardClock.h"
#include "board/PieceBoard.h"
#include "board/ScoreManager.h"
#include "board/level/Grid.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

class BlockInterface;
class CandyChip;
class Chip;
class Crow;
class GameMain;
class MilkCarton;
class PastryBag;
class Ribbon;
class Slot;
class Wall;
class Yarn;

class BoardManager : public engine::Behaviour, public PieceBoard {
public:
    static inline engine::Ref<BoardManager> main;
    static constexpr float MOVING_SLOT_TIME = 1.0f;
    static inline const std::array<std::string, 6> chipTypes{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    static inline const std::array<std::string, 6> chipTypesSimple{"R", "O", "Y", "G", "B", "P"};

    int CurrentMapIndex = 0;
    float defaultMutekiTime = 0.4f;
    std::vector<engine::Ref<Wall>> listWall;
    // The blocks the turn steps visit, filled when blocks are made.
    std::vector<engine::Ref<PastryBag>> listPastryBag;
    std::vector<engine::Ref<BlockInterface>> listCandyFactory;
    std::vector<engine::Ref<BlockInterface>> listSlime;
    std::vector<engine::Ref<BlockInterface>> listNumberChocolate;
    int remainRescueFriendInBoard = 0;
    engine::Ref<engine::GameObject> rescueGingerManGroup;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SpritesSlotBackground", &BoardManager::SpritesSlotBackground);
        f.Field("defaultMutekiTime", &BoardManager::defaultMutekiTime);
    }

    // ---- building ----
    void StartBoard();
    void CreateBoard();
    void RemoveBoard();
    // Destroys the cell group (the session reset asks for it).
    void DestroySlotGroup();
    void GenerateSlots();
    // The block object of every cell by its code.
    void GenerateBlocks();
    // The block object of `type` on a cell; null for a code that makes none.
    BlockInterface* CompatibleCreateBlock(int x, int y, IBlockType type, int param1 = 0, int param2 = 0);
    void GenerateWalls();
    void GenerateDropWalls();
    void GenerateChips();
    void GeneratePowerups();
    void GenerateJelly();
    void GenerateJellyFirst();
    void GenerateMilkTileFirst();
    void GenerateMilkTileRow(int row);
    void GenerateEmptyTile();
    // ---- pieces spanning several cells ----
    // Yarn lines between cloth buttons, from the yarn and cloth-button layers.
    void SetYarnBlocks();
    // Steps from (x, y) towards `side` to the next cloth button: its distance, or -1 when the
    // walk leaves the sub-board or the yarn.
    int FindYarnPath(Side side, int x, int y, int distance) const;
    void CreateYarnAndClothButton(Side side, int x, int y, int distance);
    void LinkYarns(Yarn* curYarn, Side side, int x, int y);
    // Walls of tunnel cells: the four diagonals and two straight sides by the code.
    void RefreshTunnelWall();
    // One start cell per rail loop; portals stand at each jump of a loop.
    std::vector<engine::Ref<Slot>> listRailStartSlot;
    // Links every rail cell to the next of its loop, lists one start cell per loop and puts
    // the portals at its jumps.
    void SetRailSlot();
    // The two gates of a milk path.
    engine::Ref<engine::GameObject> objLollimereGateEnter;
    engine::Ref<engine::GameObject> objLollimereGateExit;
    engine::Ref<engine::GameObject> objLollimereGateExitArrow;
    static constexpr float arrowOffset = 68.0f;
    void GenerateLollimereGate();
    Side GetGateDirection(int gateX, int gateY) const;
    void StartEffectLollimereGateFillMilk(bool isEnterGate);
    // Ribbon lines: whether no piece of the line holds a knot, and the outward re-linking
    // from a piece (the cell coordinates are not used).
    bool CheckCanRemoveRibbonBlock(int sx, int sy, Ribbon* startRibbonData) const;
    void ReplaceRibbonLink(int sx, int sy, Ribbon* startRibbonData);
    // The drag line between two cells' world positions; the caller owns it.
    engine::GameObject* GetNewFruitBoxDragLine(const engine::Vector3& from, const engine::Vector3& to);
    static float FruitBoxDragLineAngle(const engine::Vector3& from, const engine::Vector3& to);

    // The figure object of every rescue footprint of the sub-board.
    void GenerateRescueGingerMen();
    void RemoveRescueGingerMen();

    // ---- sub-boards ----
    // The cells of the sub-board being left, kept on screen through the glide.
    engine::Ref<engine::GameObject> oldSlotGroup;
    // Where the camera stood before the first sub-board move; a level start puts it back.
    std::optional<engine::Vector3> cameraHome;
    // On to the next sub-board, or nothing on the last.
    engine::Routine GoNextMapOrClear();
    engine::Routine MoveNextMap();
    void RestoreCameraHome();

    // ---- digging ----
    bool isProcessDigBoard = false;
    // A cell holding an earth block.
    bool IsDigBlock(int x, int y) const;
    // How far the farthest earth block lies from the entry edge; 0 without one.
    int SearchHighestDigBlock() const;
    // The data has no further line to scroll in (false for an unknown direction).
    bool DigCheckLineDataIndexEnd() const;
    void DigAddUpLineDataIndex();
    // (x, y) plus the scroll step leaves the board.
    bool DigCheckRangeOut(int x, int y) const;
    engine::Routine ProcessDigMoveNextLine();
    engine::Routine ProcessDigBoard();
    void DigExecuteForLoopContents(int x, int y);
    engine::Routine ProcessDigDestroySlot(int2 grid);
    void DigDestroySlotData(int x, int y);
    void DigDestroySlot(Slot* fromSlot, Slot* toSlot);
    Slot* DigCreateSlot(int x, int y);
    void DigCreateBlock(int x, int y);
    void DigCreateChip(int x, int y);
    void DigCreatePowerups(int x, int y);
    // A pulse of one object: up to 1.2 and back.
    engine::Routine TweenScaleSlot(engine::Ref<engine::GameObject> obj, engine::Ease easeType);

    // ---- outline and tutorial highlight ----
    enum class BoardOutlineType : int {
        Null = -1, LT = 0, RoundLT = 1, RT = 2, RoundRT = 3, LB = 4, RoundLB = 5, RB = 6, RoundRB = 7,
        HT = 8, HB = 9, VL = 10, VR = 11, LT_RB = 12, RT_LB = 13, LT_Edge = 14, RT_Edge = 15,
        LB_Edge = 16, RB_Edge = 17, Max = 18,
    };
    // Sides of a cell on the border of a moving or turning part (bit flags).
    enum class SideCheckFill : int { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };
    // Template names of the outline pieces, by kind.
    static const std::array<std::string, 18>& PrefabBoardOutlines();
    static constexpr float outlineRectObjectOffset = 15.0f;
    static constexpr float outlineRoundObjectOffset = 20.0f;
    static constexpr float outlineStraightHOffsetX = 34.0f;
    static constexpr float outlineStraightHOffsetY = 34.0f;
    static constexpr float outlineStraightVOffsetX = 34.0f;
    static constexpr float outlineStraightVOffsetY = 34.0f;
    static constexpr float outlineFadeTime = 0.42f;
    engine::Ref<engine::GameObject> BoardOutlineGroup;
    std::vector<engine::Ref<engine::GameObject>> objTutorialEffects;
    engine::Ref<engine::GameObject> objTutorialGuideCursor;
    bool enabledTutorialOutlineEffect = false;
    // Kind of the outline piece at corner (x, y), the lower-left corner of square (x, y).
    BoardOutlineType GetOutlineType(int x, int y) const;
    void DrawBoardOutline();
    void OffBoardOutline();
    void FadeBoardOutline(bool isFadeIn);
    engine::Routine ProcessFadeBoardOutline(bool isFadeIn);
    void DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot);
    void DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot);
    static int GetOutlineSideType(const Grid<bool>& mask, int x, int y);
    void DrawOutlineEffect(std::vector<MapDataPartEffect>* addLists, Slot* parentSlot, int sideData);
    engine::GameObject* CreateMovableBoardEffect(Slot* parent);
    void DrawTutorialOutlineEffect();
    void createTutorialOutlineEffect(int x, int y, Side side);
    void RemoveTutorialOutlineEffect();
    engine::Routine doTutorialCursorAnimation(int startX, int startY, int endX, int endY);

    // ---- queries ----
    BlockInterface* GetBlock(int x, int y) const;
    Slot* GetSlotFromSlotPosition(int x, int y) const;
    // A chameleon chip stands on the board (the colour change step runs only then).
    bool HasChameleon() const;

    // ---- piece factory ----
    Chip* GetNewSimpleChip(int x, int y, const engine::Vector3& position, int id);
    Chip* GetNewSimpleChip(int x, int y, const engine::Vector3& position);
    Chip* GetNewPlusMoveChip(int x, int y, const engine::Vector3& position, int id);
    Chip* GetNewBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination);
    Chip* GetNewColorHBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination);
    Chip* GetNewColorVBomb(int x, int y, const engine::Vector3& position, int id, bool isCombination);
    Chip* GetNewRainbowBomb(int x, int y, const engine::Vector3& position, bool isCombination);
    CandyChip* GetNewCandyChip(int x, int y, const engine::Vector3& position, bool isCombination);
    Chip* GetBringDownChip(int x, int y, const engine::Vector3& position);
    Chip* GetOreoCrackerChip(int x, int y, const engine::Vector3& position);
    Chip* GetNewStone(int, int, const engine::Vector3&) { return nullptr; }
    Chip* AddPowerup(int x, int y, Powerup p, int setChipId);
    void AddPowerup(Powerup p);
    static bool IsInvalidChipID(int chipID) { return chipID >= 0 && chipID < 6; }

    // ---- crush and score ----
    bool SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                   int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    void DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                        int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    void SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount);
    bool BlockCrush(int x, int y, bool radius, int fromCrushId, int subId);
    float MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime, engine::Ease easeType);
    void RefreshNearSlots();
    void RefreshWall();
    void SetChipPositionNextDownChip(int x, int y);

    // The session's steps that a board build and a crush start; the session sits above the
    // board and fills them when it wakes.
    struct SessionSteps {
        std::function<void()> resetBoard;
        // A new play: the session's turn state starts afresh (the first sub-board only).
        std::function<void()> reset;
        std::function<void(GameMain& session, int points)> addScore;
    };
    static inline SessionSteps sessionSteps;

protected:
    void Awake() override;
    void OnDestroy() override {
        if (main.Get() == this) {
            main = nullptr;
            Publish(nullptr, nullptr);
        }
    }

private:
    // Takes a pooled piece, places, names and seats it; null when the pool gives none.
    // The level the board was built from, kept alive while its cells point into it.
    std::shared_ptr<MapData> level_;
    engine::Coroutine outlineFade_;
    Chip* MakePiece(engine::GameObject* obj, int x, int y, const engine::Vector3& position,
                    const std::string& name);
};
