#pragma once
// The play session of one level, published in `main` when it wakes. The board pieces raise
// and lower its counters while they work; the gates below read them.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SFXIndex.h"
#include "core/model/BoosterType.h"
#include "board/MatchColourGrid.h"
#include "board/PieceSession.h"
#include "board/SessionOutlet.h"
#include "board/level/BoardPosition.h"
#include "board/level/LevelCodes.h"
#include "board/level/MapDataMovingSlot.h"
#include "board/level/MapData.h"
#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/platform/SoundManager.h"

namespace engine {
class Camera;
class GameObject;
}

enum class SpawnStringEffectType : int;

class BoardBusy;

class GameMain : public engine::Behaviour, public PieceSession {
public:
    static inline engine::Ref<GameMain> main;
    static constexpr float BounceTweenTime = 0.3f;

    // One match found by the run scan of a cell, and one candidate swap.
    using Solution = BoardSolution;
    using Move = BoardMove;

    // ---- board counters beyond the turn state (0 when idle) ----
    int remainMoveCount = 0;
    static constexpr float throwingIntervalTime = 0.2f;

    // From the level's start until its first placement has run: no play to leave yet.
    bool isFirstBoardSetting = false;
    bool completeBombCandyFactory = true;
    // Cells the current milk flood visited, key y + x * MaxHeight.
    std::array<bool, MapData::MaxWidth * MapData::MaxHeight> isChecked{};
    bool IsMovingNextMap = false;
    // The HUD canvas's camera, and the camera above it that draws flights into the HUD.
    engine::Ref<engine::Camera> UIGameCamera;
    engine::Ref<engine::Camera> GameEffectCamera;
    // Objects on this layer are drawn by GameEffectCamera only, over the HUD.
    static constexpr int EffectLayer = 8;
    // Moves `obj` and its children to the effect layer, or (`on` false) back to the default one.
    static void PutOnEffectLayer(engine::GameObject* obj, bool on = true);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SpriteFilledMilk", &GameMain::SpriteFilledMilk);
        f.Field("UIGameCamera", &GameMain::UIGameCamera);
        f.Field("GameEffectCamera", &GameMain::GameEffectCamera);
    }

    // Makes MapData::main the level of that number and starts it.
    void StartProto(int level);
    // Starts a level (the game scene calls it when it is shown). A level this build cannot
    // play is refused with an error line and a return to the lobby.
    void StartProto(std::shared_ptr<MapData> mapData);
    // Close action of the goals intro: the play begins.
    void OnMessageStartCompleted();
    void ProcessAfterOnMessageStartCompleted();
    // Run whenever a level is started, restarted or left, right after its scene is asked
    // for: the video continue of the level is offered again.
    static void CompleteGameStart();
    // Set by the clear popup's video: the next level starts with 3 extra moves.
    static inline bool rewardMove3ByADStart = false;
    // The profile key that marks a level's video continue as used.
    static std::string OutMoveKey(int gid) { return "outmove" + std::to_string(gid); }
    // Where the HUD leaves room for the board, in the game camera's world: the HUD hands it
    // over as it lays itself out, and the board centres its cells on it ({} without a HUD).
    engine::Vector3 boardOrigin{};
    engine::Routine firstDyanmicBoard(float delayTime);
    engine::Routine playWithBuffItems(int buffID, int rewardCount);
    // The jingle a level of this mode opens with, and when the level's music follows it.
    struct GoalStartSound {
        std::optional<SFXIndex> sound;
        float musicAfter = 0;
    };
    static GoalStartSound GoalStartSoundOf(GoalTarget target);
    engine::Routine SoundConnectDelay(float delay);
    static void PlayGameBGM();
    // True while the board's scale-in at the level start runs.
    bool doingStartCameraTween = false;
    // True after a level was refused at its start.
    bool refused = false;

    // Resets the session for a new board (the board builder calls it on sub-board 0).
    static void Reset();
    static void ResetBoard();

    // A hold on `animate` for the token's life (BoardBusy).
    BoardBusy HoldBusy();
    // Raised by Reset: the tokens held before it lower nothing.
    int busyEpoch = 0;

    // ---- gates ----
    static bool CanIAnimate();
    static bool CanINextTurn();
    static bool CanIShuffle();
    static bool IsCompletedThrowCollectItem();
    static bool CanMoveBoard();

    void IncreaseMoveCount(int count);
    // Adds to `Score`; the HUD counts up to every new score.
    void AddScore(int points);
    int GetMovementID() { return ++lastMovementId; }
    void StartCombo() { ComboCount = 0; }
    // Counts one match of the turn and plays its combo sound.
    void IncCombo();

    // ---- turns ----
    // Starts the play routine, the solutions routine and the hint routine of this level.
    void StartSession();
    void StopSession();
    void TurnStart();
    void TurnEnd(bool passToBossTurn);
    engine::Routine GamePlaySession();
    engine::Routine FindingSolutionsRoutine();
    engine::Routine waitPlayResult();
    engine::Routine waitDynamicBoard(bool firstMove, float delayTime);
    engine::Routine waitDynamicBoardCommon(bool moveBoardForce);
    // Block steps of a turn.
    engine::Routine DoMoveCrow();
    engine::Routine DoShotPastryBag();
    engine::Routine DoBreedingSlime();
    // End of a turn's board steps: full candy factories spread.
    engine::Routine DoMatchEndProcess();
    // The board has a step to run once a turn's matches end: candy factories or digging.
    static bool HasMatchEndStep();
    engine::Routine DoBombCandyFactory();
    // Wakes every number chocolate of that number.
    void ActiveNumberChocolate(int inOrder);

    // ---- dynamic boards (rails, moving rectangles, turning squares, chameleons) ----
    struct FromToCoordinate {
        int FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    };
    // Cell moves of the current moving step, in the order they were made.
    std::vector<std::pair<BoardPosition, BoardPosition>> moveGeneratorPosition;
    float waitingTimeOfMoveBoard = 0.2f;
    static constexpr float waitingTimeMovingBoardByOne = 0.4f;
    static constexpr float MoveRailAnimationDuration = 0.4f;
    static constexpr float RoationBoardAnimationDuration = 0.5f;
    // First placement with a scale-in; nothing sets it.
    static inline bool onFirstAction = false;
    static std::vector<FromToCoordinate> GetMovingPathEachSlot(const MapDataMovingSlot& movingSlot);
    engine::Routine DoMoveRailBoard();
    engine::Routine DoMoveBoard(bool firstMove);
    engine::Routine DoScaleMovingBoard(MapDataMovingSlot* movingSlot);
    engine::Routine DoRotationBoard(bool firstMove);
    engine::Routine DoRotationBoardEachBoard(MapDataRotationSlot* rotationSlot, bool firstMove);
    engine::Routine DoScaleRotationBoard(MapDataRotationSlot* rotationSlot);
    engine::Routine DoChameleonChangeColor();

    // ---- boosters ----
    // The booster whose turn is being finished; the HUD reads it for its praise and resets it.
    BoosterType itemBoosterType = BoosterType::NONE;
    bool IsUseBooster = false;
    // Ends a booster's turn: no move is used, only the common board steps run.
    void TurnEndAfterUsingBooster(BoosterType boosterType);
    // One more use of a booster in this play (the five kinds of the stock only).
    void CountUsedBooster(BoosterType kind) {
        const int i = static_cast<int>(kind);
        if (i < 0 || i >= static_cast<int>(UsedBoosterCount.size())) return;
        ++UsedBoosterCount[static_cast<size_t>(i)];
        ++UsedBoosterCountForSync[static_cast<size_t>(i)];
    }
    engine::Routine waitPlayResultAfterUsingBooster(bool firstMove);
    // A booster used on a cell without its button (scripted plays): the action, the spending
    // bookkeeping and the booster turn. `used` is false when the booster could not act.
    engine::Routine UseBoosterAt(BoosterType kind, int x, int y, bool* used);

    // ---- board text effects ----
    static constexpr float showTextEffectBaseDelayTime = 0.9f;
    engine::Routine ShowTextEffect(SpawnStringEffectType effectTextType);

    // ---- matching ----
    // Specials that matches made, in order, since the list was last cleared (a scripted
    // replay reports each turn's).
    struct MadeSpecial {
        int x = 0, y = 0;
        ChipType type = ChipType::None;
        int color = 0;
    };
    std::vector<MadeSpecial> madeSpecials;
    std::vector<Solution> FindSolutions() const;
    void MatchSolution(const Solution& solution);

    // ---- moves, hints, shuffle ----
    std::vector<Move> FindMoves(bool cpuAI) const;
    // Exchanges the chips of the two cells through their holders; twice undoes it.
    void AnalizSwap(const Move& move) const;
    bool IsCanMixMoves() const;
    bool IsExistCandyChipOrRainbowChip() const;
    // The move the hint shows (bestMove once chosen); false when there is none.
    bool ChooseHint();
    void ShowHint();
    void ShowHintLookAtMeEffect(int x, int y);
    engine::Routine ShowingHintRoutine();
    // `tested`: whether the move test ran; false when play stopped or the board moved first.
    engine::Routine Shuffle(bool f, bool* tested = nullptr);
    // Whether the booster shuffled: the booster is spent only then.
    engine::Routine ShuffleBooster(bool* shuffled);

    // ---- goals ----
    void SetupGoals();
    void DecreaseCollectCandy(int id, const engine::Vector3& startPos);
    void PrevThrowCollectItem(CollectBlockType type);
    void DecreaseCollectMakeSpecialBlock(CollectBlockType type, const engine::Vector3& startPos, int id);
    void DecreaseCollect(CollectBlockType type, bool countPrevValue);
    // `from` stands in for the item's place when the pool gave no item.
    void ThrowCollectItem(engine::GameObject* item, CollectBlockType type, float startDelay,
                          const engine::Vector3& from);
    // Frees the rescue figure over (x, y) once nothing covers it.
    void CheckRescueGingerMan(int x, int y);
    // Every figure once: one that nothing covers from the start is freed too.
    void CheckAllRescueGingerMan();
    engine::Routine AnimateRescueGingerManObject(engine::Ref<engine::GameObject> figure, RescueGingerManSize size);

    // ---- milk path ----
    engine::Routine LollimereRoutine();
    bool CheckLollimere(int x, int y);
    bool RemainCheckLollimere();
    bool CheckRemainSlotHaveToFillMilk();
    engine::Routine waitConnectedLollimere();

    // ---- digging ----
    // Sets the scroll's timing; true while the earth lies near the entry edge and data remains.
    bool CheckDiggingCondition();
    float movingSlotTime = 1.0f;
    engine::Ease movingSlotEase = engine::Ease::OutBounce;

    // ---- result ----
    bool IsGameSuccess(bool isPreValueCheck);
    void ResultGameWin();
    void ResultGameLose(GameFailResultReason reason);
    void DoGameContinue();
    engine::Routine ProcessSweetFestival();
    // The festival's closing sound, stopped when the player leaves the result.
    engine::SoundHandle endSound;
    void StopEndSound();
    void PopupOpenWin();
    void PopupOpenLose();
    // The collect-info offer for a collect level with 2 or more pieces still to collect.
    LevelPopup GetGameOverPoupupType() const;
    void OpenClearPopup();
    // The clear popup's close (back to the lobby) and OK (the next level).
    void OnEventWinPopupClose();
    void OnEventWinPopupNext();
    // Leaves the won board for the next level (the lobby past the last one).
    void ContinueNextMapLevel();
    // The app's page in the store, to write a review on.
    static void OpenStoreReview();
    // The HUD's exit button and the back key: the quit popup.
    void OnPressButtonExit();
    // The quit popup's quit and retry.
    void OnEventExitYes();
    void OnEventGameRetry();
    // Stars the score has reached (0 to 3).
    int StarPoint() const;
    bool IsCurrentLevel() const;
    // The level came from the level editor: its test play loads the Game scene from the
    // MapTool scene, which the scene manager keeps as the previous scene.
    static bool IsFromMapTool();
    // Ends a test play of the editor's level: the editor scene again (colour fade), then the
    // editor takes its level back.
    static void BackToMapTool();
    // The back key in a test play: the play ends without a result and the editor comes back.
    void EndTestPlay();
    std::function<void(bool win)> onResult;

protected:
    // Publishes the session and fills the hooks through which the board and the swap animator
    // start its steps.
    void Awake() override;
    void OnDestroy() override {
        if (main.Get() == this) {
            main = nullptr;
            Withdraw();
        }
    }

private:
    void RefuseLevel();
    // The board grows from 0.7 of its size at the level start, the background settles in.
    void ScaleInBoard();
    // Ends the play without a result (quit or retry): popups closed, routines stopped.
    void ForceQuitProgress();
    static void LoadLevelScene(int level);
    static void GoToLobby();
    // Shuffle attempts until a move exists and no match stands; false after 1001 attempts.
    bool ShuffleAttempts();
    engine::Coroutine session_, solutions_, hint_;

    // The last search met no cell whose colours allow a run, so it read only the board clock's
    // fields, the colour grid and the cells' flags: while those stand as they were, the next
    // search meets none either.
    struct NoRunSeen {
        uint64_t clock = 0;
        uint64_t board = 0;
        std::optional<MatchColourGrid> colours;
        int columns = 0, rows = 0;
        std::array<bool, MapData::MaxWidth * MapData::MaxHeight> present{};
    };
    mutable NoRunSeen noRunSeen_;
};

// A hold on a session's count of board animations under way (`animate`): raised while the
// token lives, lowered once when it is released or destroyed, so a routine stopped in the
// middle of a wait lets go too. A token from before the session's last Reset lowers nothing.
class BoardBusy {
public:
    BoardBusy() = default;
    explicit BoardBusy(GameMain* game);
    BoardBusy(BoardBusy&& other) noexcept;
    BoardBusy& operator=(BoardBusy&& other) noexcept;
    BoardBusy(const BoardBusy&) = delete;
    BoardBusy& operator=(const BoardBusy&) = delete;
    ~BoardBusy() { Release(); }
    void Release();

private:
    engine::Ref<GameMain> game_;
    int epoch_ = 0;
};

inline BoardBusy GameMain::HoldBusy() { return BoardBusy(this); }
