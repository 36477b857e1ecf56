#pragma once
// The play session of one level, published in `main` when it wakes. The board pieces raise
// and lower its counters while they work; the gates below read them.
#include <memory>

#include "board/level/LevelCodes.h"
#include "board/level/MapData.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

enum class VSTurn : int { Player = 0, CPU = 1 };

class GameMain : public engine::Behaviour {
public:
    static inline engine::Ref<GameMain> main;
    static constexpr float BlockDropDelayTime = 0.15f;
    static constexpr float BounceTweenTime = 0.3f;

    // One match found by the run scan of a cell.
    struct Solution {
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
    };

    // ---- board counters (0 when idle) ----
    int animate = 0;
    int matching = 0;
    int rolling = 0;
    int gravity = 0;
    int fillingMilkEffectCount = 0;
    int throwingMoveEffectCount = 0;
    int throwingCollectItemCount = 0;
    int SpewingCandyFactoryCount = 0;

    int eventCount = 0;
    int shuffleOrder = 0;
    int ComboCount = 0;
    int GemCrushCount = 0;
    int Score = 0;
    int moveCount = 0;

    bool isBonusTime = false;
    bool isLockDrop = false;
    bool isPlaying = false;
    bool isGameResult = false;
    bool isTurnResultEnd = true;
    bool isJustGenerateChip = false;
    bool canMakeOreoCracker = true;
    VSTurn currentTurn = VSTurn::Player;

    int createdBringDownCount = 0;
    int targetBringDownCount = 0;
    int targetBringDownRemainCount = 0;
    int targetOreoMilkHeight = 0;
    int curOreoMilkHeight = 0;
    int chameleonColorChanged = 0;
    std::shared_ptr<const engine::Sprite> SpriteFilledMilk;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("SpriteFilledMilk", &GameMain::SpriteFilledMilk);
    }

    // Makes MapData::main the level of that number and starts it.
    void StartProto(int level);
    // Starts a level (the game scene calls it when it is shown).
    void StartProto(std::shared_ptr<MapData> mapData);

    // Resets the session for a new board (the board builder calls it on sub-board 0).
    static void Reset();
    static void ResetBoard();

    // ---- gates ----
    static bool CanIWait();
    static bool CanIAnimate();
    static bool CanIMatch();
    static bool CanIGravity();

    void EventCounter() { ++eventCount; }
    void IncreaseMoveCount(int count) { moveCount += count; }

    // Goal entries the pieces call; the goal counters fill them in.
    void DecreaseCollectCandy(int id, const engine::Vector3& startPos) { (void)id, (void)startPos; }
    void DecreaseCollect(CollectBlockType type, bool countPrevValue) { (void)type, (void)countPrevValue; }
    void CheckRescueGingerMan(int x, int y) { (void)x, (void)y; }

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main.Get() == this) main = nullptr;
    }
};
