// The move of a milk-path level to its next sub-board: built beyond the exit gate, then the
// camera glides over while the old cells stay on screen.
#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/cells/SlotGravity.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/ui/Camera.h"

namespace {
// The board edge a gate stands on.
Side GateSide(int x, int y) {
    if (y == MapData::MaxHeight - 1) return Side::Top;
    if (y == 0) return Side::Bottom;
    if (x == MapData::MaxWidth - 1) return Side::Right;
    if (x == 0) return Side::Left;
    return Side::Null;
}
}  // namespace

engine::Routine BoardManager::GoNextMapOrClear() {
    ++CurrentMapIndex;
    if (MapData::main && CurrentMapIndex < MapData::main->SubMapCount()) co_await MoveNextMap();
}

engine::Routine BoardManager::MoveNextMap() {
    co_await Utils::WaitFor([] { return GameMain::CanIWait(); }, 0.1f);
    GameMain* g = GameMain::main.Get();
    if (g) g->IsMovingNextMap = true;
    co_await engine::WaitSeconds{0.75f};
    Tell(sessionOutlet.hud.cameraMask, SessionMask::Lollimere);
    if (engine::GameObject* group = slotGroup.Get())
        for (SlotGravity* gravityPart : group->GetComponentsInChildren<SlotGravity>(true)) Destroy(gravityPart);
    oldSlotGroup = slotGroup;
    slotGroup = nullptr;
    slots.fill(nullptr);
    // The old figures leave with the old cells, not at the build.
    engine::Ref<engine::GameObject> oldRescue = rescueGingerManGroup;
    rescueGingerManGroup = nullptr;
    ObjRescueGingerMan.clear();
    // The old frame stays on the old cells through the glide; the new board draws its own.
    BoardOutlineGroup = nullptr;
    co_await engine::NextFrame{};

    if ((g = GameMain::main.Get())) g->SetBestMovesNull();
    const Side exit = boardData ? GateSide(boardData->gateExitX, boardData->gateExitY) : Side::Null;
    if (MapData::main) {
        ++MapData::main->currentBoardDataIndex;
        MapData::main->currentLineDataIndex = 0;
    }
    CreateBoard();
    engine::Vector3 dir{};
    switch (exit) {
        case Side::Top: dir = {0, 1, 0}; break;
        case Side::Bottom: dir = {0, -1, 0}; break;
        case Side::Right: dir = {1, 0, 0}; break;
        case Side::Left: dir = {-1, 0, 0}; break;
        default: break;
    }
    const float distance = slotoffset * static_cast<float>(MapData::MaxHeight) + slotoffset;
    const engine::Vector3 shift = dir * distance;
    if (engine::GameObject* group = slotGroup.Get()) {
        if (engine::GameObject* old = oldSlotGroup.Get()) group->transform()->SetPosition(old->transform()->position());
        group->transform()->SetPosition(group->transform()->position() + shift);
    }
    if (engine::GameObject* figures = rescueGingerManGroup.Get())
        figures->transform()->SetPosition(figures->transform()->position() + shift);
    if (engine::Camera* cam = engine::Camera::main()) {
        if (!cameraHome) cameraHome = cam->transform()->position();
        engine::Tweens::Move(cam->transform(), cam->transform()->position() + shift, 1.0f);
    }
    co_await engine::WaitSeconds{1.0f};

    if (engine::GameObject* old = oldSlotGroup.Get()) Destroy(old);
    oldSlotGroup = nullptr;
    if (engine::GameObject* figures = oldRescue.Get()) Destroy(figures);
    Tell(sessionOutlet.hud.cameraUnmask);
    if ((g = GameMain::main.Get())) g->IsMovingNextMap = false;
}
