#pragma once
// What the board's pieces (cells, chips, blocks, mixes, animations) see of the play session:
// the counters they raise and lower, the gates they ask and the session's steps they start.
// The session (GameMain) derives from it, publishes itself when it wakes and fills the steps,
// so the pieces never reach above themselves.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "board/SessionOutlet.h"
#include "board/level/LevelCodes.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
}

class Chip;
class Slot;
enum class Side;

enum class VSTurn : int { Player = 0, CPU = 1 };

enum class GameFailResultReason : int {
    None = 0, Clear = 1, UserManualQuitButton = 2, ScoreNoStar = 3, MissionFailed = 4,
    NoMoreMoveCount = 5, ShuffleLimit = 6, NotMoveBlock = 7, Other = 8,
};

// One match found by the run scan of a cell.
struct BoardSolution {
    int x = 0, y = 0;
    int color = 0;
    bool h = false, v = false;
    int posH = 0, negH = 0, posV = 0, negV = 0;
    int count = 0;
    int potential = 0;
    int itemBlock41Count = 0;
    int itemBlock51Count = 0;
    int itemBlock33Count = 0;
    int boxCombinationCount = 0;
    bool boxCombinationPos[4] = {false, false, false, false};
    int aiBackStoneCount = 0;
    int aiBackStoneNullCount = 0;
    int aiBackStoneIncludeRescueGingerManCount = 0;

    bool IsCreateItemBlock() const {
        return boxCombinationCount > 0 || itemBlock33Count > 0 || itemBlock41Count > 0 || itemBlock51Count > 0;
    }
};

// One candidate swap; a pair of specials that mixes has no solution.
struct BoardMove {
    int fromX = 0, fromY = 0;
    int toX = 0, toY = 0;
    int potencial = 0;
    std::optional<BoardSolution> solution;
};

// The state of one board's play that a new board starts afresh (GameMain::Reset assigns a
// new one whole): the board counters, the turn, the score and moves, the goal counters and
// the result. Everything here starts as a session at rest that has not begun to play.
struct TurnState {
    // ---- board counters (0 when idle) ----
    // Board animations under way; raised and lowered by a BoardBusy token.
    int animate = 0;
    int matching = 0;
    int rolling = 0;
    int gravity = 0;
    int fillingMilkEffectCount = 0;
    int throwingCollectItemCount = 0;
    int throwingIntervalCount = 0;
    // Turning squares still under way: play resumes when the last one ends.
    int rotatingBoardCount = 0;

    int eventCount = 0;
    int shuffleOrder = 0;
    int ComboCount = 0;
    int GemCrushCount = 0;
    int Score = 0;
    int moveCount = 0;
    int lastMovementId = 0;
    int swapEvent = 0;
    int shuffleOccurredCount = 0;
    int createdBringDownCount = 0;
    GameFailResultReason failReason = GameFailResultReason::None;
    std::optional<BoardMove> bestMove;

    // Goal counters by CollectBlockType; the pre-values drop when a piece starts flying.
    bool isCollectMode = false;
    bool reachedTheTarget = false;
    std::array<int, static_cast<size_t>(CollectBlockType::Max)> countOfEachTargetCount{};
    std::array<int, static_cast<size_t>(CollectBlockType::Max)> countOfEachTargetCountPreValue{};

    // Boosters used in this play, by BoosterType (the first five kinds).
    std::array<int, 5> UsedBoosterCountForSync{};
    std::array<int, 5> UsedBoosterCount{};

    bool isBonusTime = false;
    bool isPlaying = false;
    bool isGameResult = false;
    bool isTurnResultEnd = true;
    bool waitContinue = false;
    bool outOfGame = false;
    bool isConnectedLollimere = false;
    // Milk reached the exit gate, friends left or not (the HUD's check mark).
    bool isConnectedOnlyLollimere = false;
    bool firstChipGeneration = true;
    VSTurn currentTurn = VSTurn::Player;
    // Results that reached their end (a win's clear popup, a refused continue); the bot
    // and the replay wait on it.
    int resultCount = 0;
    // Hints shown in this play.
    int hintShownCount = 0;
};

class PieceSession : public TurnState {
public:
    // A hold on a session that reads null once the session's object is destroyed.
    class Handle {
    public:
        Handle() = default;
        Handle(PieceSession* session) : object_(session ? session->object_ : nullptr), session_(session) {}
        PieceSession* Get() const { return object_.Get() ? session_ : nullptr; }

    private:
        engine::Ref<engine::Object> object_;
        PieceSession* session_ = nullptr;
    };

    // The session at play (the one GameMain::main holds), null once it is destroyed.
    static PieceSession* Current() { return current_.Get(); }

    static constexpr float BlockDropDelayTime = 0.15f;
    static constexpr float CrowMovingTime = 0.583f;
    static inline float throwFlyingTime = 0.5f;

    // ---- board counters beyond the turn state (0 when idle) ----
    int throwingMoveEffectCount = 0;
    int SpewingCandyFactoryCount = 0;

    bool isLockDrop = false;
    bool isJustGenerateChip = false;
    bool canMakeOreoCracker = true;
    // Set again after every pastry-bag step; a turn that breaks a jail makes none.
    bool canMakeChocolateJail = true;
    int magicalCrowHitCount = 0;
    // Full candy factories may spread while it is set (the bombing step sets it).
    bool canBombCandyFactory = false;

    int targetBringDownCount = 0;
    int targetBringDownRemainCount = 0;
    int targetOreoMilkHeight = 0;
    int curOreoMilkHeight = 0;
    int chameleonColorChanged = 0;
    std::shared_ptr<const engine::Sprite> SpriteFilledMilk;
    bool IsGettingItem = false;

    // ---- gates ----
    static bool CanIWait();
    static bool CanIMatch();
    // Asked per chip and per cell on every frame: inline, the call itself cost more than the test.
    static bool CanIGravity() {
        PieceSession* g = Current();
        return g && !g->isLockDrop && !(g->animate > 0 && g->gravity < 1);
    }
    static bool CanISpewCandyFactory();

    void EventCounter() { ++eventCount; }
    void SetBestMovesNull() { bestMove.reset(); }
    static float CalculateThrowingTime(const engine::Vector3& startPos, const engine::Vector3& targetPos);

    // The session's steps a piece starts; the session fills them when it wakes.
    struct Steps {
        std::function<void(CollectBlockType type, bool countPrevValue)> decreaseCollect;
        std::function<void(int id, const engine::Vector3& startPos)> decreaseCollectCandy;
        std::function<void(CollectBlockType type)> prevThrowCollectItem;
        // `from` stands in for the item's place when the pool gave no item.
        std::function<void(engine::GameObject* item, CollectBlockType type, float startDelay,
                           const engine::Vector3& from)>
            throwCollectItem;
        // Frees the rescue figure over (x, y) once nothing covers it.
        std::function<void(int x, int y)> checkRescueGingerMan;
        std::function<void(int count)> increaseMoveCount;
        // Wakes every number chocolate of that number.
        std::function<void(int inOrder)> activeNumberChocolate;
    } steps;

    // The board's swap animator, which wakes apart from the session; it fills these when it
    // wakes and they do nothing once it is gone.
    struct Animations {
        std::function<void(Chip* a, Chip* b, Side swapDirection)> swapTwoItem;
        std::function<bool()> swaping;
        // False when no animator took the chip.
        std::function<bool(Chip* chip, Slot* target)> teleportChip;
    };
    static inline Animations animations;

protected:
    // The session is published from its wake (`self` is its engine object) to its destruction.
    void Publish(engine::Object* self) {
        object_ = self;
        current_ = Handle(this);
    }
    static void Withdraw() { current_ = Handle(); }

private:
    engine::Object* object_ = nullptr;
    static Handle current_;
};

inline PieceSession::Handle PieceSession::current_;
