#pragma once
// What the HUD asks of the play session, the board and the reward-server data. The session
// answers only for the members it has; a member it lacks gets the answer of a session at
// rest (no bonus time, no combo, nothing flying, no cameras of its own).
#include <optional>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "core/RedPacketData.h"
#include "engine/ui/Camera.h"

namespace hud_access {

template <class G>
bool IsBonusTime(const G& g) {
    if constexpr (requires { g.isBonusTime; }) return g.isBonusTime;
    else return false;
}

template <class G>
int ComboCount(const G& g) {
    if constexpr (requires { g.ComboCount; }) return g.ComboCount;
    else return 0;
}

template <class G>
int GemCrushCount(const G& g) {
    if constexpr (requires { g.GemCrushCount; }) return g.GemCrushCount;
    else return 0;
}

// The booster used in the running move as its number; 8 (NONE) without one.
template <class G>
int ItemBoosterType(const G& g) {
    if constexpr (requires { g.itemBoosterType; }) return static_cast<int>(g.itemBoosterType);
    else return 8;
}

template <class G>
void ClearItemBoosterType(G& g) {
    if constexpr (requires { g.itemBoosterType; })
        g.itemBoosterType = static_cast<decltype(g.itemBoosterType)>(8);
}

template <class G>
bool IsCompletedThrowCollectItem(const G& g) {
    if constexpr (requires { g.IsCompletedThrowCollectItem(); }) return g.IsCompletedThrowCollectItem();
    else if constexpr (requires { g.throwingCollectItemCount; }) return g.throwingCollectItemCount <= 0;
    else return true;
}

template <class G>
void SetStarPoint(G& g, int stars) {
    if constexpr (requires { g.StarPoint; }) g.StarPoint = stars;
    else (void)g, (void)stars;
}

template <class G>
bool IsConnectedOnlyLollimere(const G& g) {
    if constexpr (requires { g.isConnectedOnlyLollimere; }) return g.isConnectedOnlyLollimere;
    else return false;
}

template <class G>
engine::Camera* UIGameCamera(const G& g) {
    if constexpr (requires { g.UIGameCamera; }) return g.UIGameCamera.Get();
    else return nullptr;
}

template <class G>
engine::Camera* GameEffectCamera(const G& g) {
    if constexpr (requires { g.GameEffectCamera; }) return g.GameEffectCamera.Get();
    else return nullptr;
}

template <class G>
void IncreaseMoveCount(G& g, int n) {
    if constexpr (requires { g.IncreaseMoveCount(n); }) g.IncreaseMoveCount(n);
}

// The continue after a lost level; false when the session has none.
template <class G>
bool DoGameContinue(G& g) {
    if constexpr (requires { g.DoGameContinue(); }) {
        g.DoGameContinue();
        return true;
    } else {
        (void)g;
        return false;
    }
}

template <class B>
int RemainRescueFriendInBoard(const B& b) {
    if constexpr (requires { b.remainRescueFriendInBoard; }) return b.remainRescueFriendInBoard;
    else return 0;
}

// The status of the reward-server task of that id, none when the list lacks it.
template <class R>
std::optional<int> TaskStatus(const R& r, int taskId) {
    if constexpr (requires { r.GetTaskData(taskId); }) {
        auto* t = r.GetTaskData(taskId);
        if (!t) return std::nullopt;
        return t->status;
    } else {
        for (const auto& t : r.taskLisk)
            if (t.taskId == taskId) return t.status;
        return std::nullopt;
    }
}

// True when the first task of that target id has a finished count below its count.
template <class R>
bool IsTaskCountNotFinish(const R& r, int targetId) {
    if constexpr (requires { r.IsTaskCountNotFinish(targetId); }) {
        return r.IsTaskCountNotFinish(targetId);
    } else {
        for (const auto& t : r.taskLisk)
            if (t.target.targetId == targetId) return t.target.targetFinishCount < t.target.targetCount;
        return false;
    }
}

}  // namespace hud_access
