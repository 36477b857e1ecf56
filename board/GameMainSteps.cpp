// The session's small steps that the rest of the session and the swap animator share: the
// gates of a board at rest, moves and score, the effect layer, the level's music and start,
// the busy token, and the board's text effects.
#include <utility>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/GameMain.h"
#include "board/spawn/SpawnString.h"
#include "core/NetRequest.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Camera.h"

// The animate counter is left out on purpose of the test: animations already under way do not shut
// this gate, while falling, matching or rolling pieces do.
bool GameMain::CanIAnimate() {
    GameMain* g = main.Get();
    return g && g->gravity == 0 && g->matching == 0 && g->rolling == 0;
}

// Idle counters alone are not enough. TurnEnd clears isTurnResultEnd and waitPlayResult sets it
// again, so the gate stays shut through the after-turn steps even in a frame when the counters all
// read zero.
bool GameMain::CanINextTurn() {
    GameMain* g = main.Get();
    return g && g->isTurnResultEnd && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0;
}

bool GameMain::CanIShuffle() {
    GameMain* g = main.Get();
    return g && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0 &&
           g->fillingMilkEffectCount == 0 && g->isTurnResultEnd && !g->isLockDrop && !g->isJustGenerateChip;
}

bool GameMain::IsCompletedThrowCollectItem() {
    GameMain* g = main.Get();
    return g && g->throwingCollectItemCount == 0;
}

bool GameMain::CanMoveBoard() {
    GameMain* g = main.Get();
    return g && g->fillingMilkEffectCount == 0;
}

// The count may be negative: TurnEnd passes -1 to spend a move. Nothing here stops the total at
// zero, which is why the session loop tests for moveCount <= 0.
void GameMain::IncreaseMoveCount(int count) {
    moveCount += count;
    Tell(sessionOutlet.hud.moveCountChanged, moveCount);
}

void GameMain::AddScore(int points) {
    Score += points;
    Tell(sessionOutlet.hud.scoreChanged, Score);
}

// Stops the turn waits and text effects started on this object too, not just the three routines
// whose handles are cleared here.
void GameMain::StopSession() {
    StopAllCoroutines();
    session_ = hint_ = solutions_ = {};
}

// Walks the whole tree below the object by recursion. Switching off puts each object on layer 0,
// not on the layer it had before.
void GameMain::PutOnEffectLayer(engine::GameObject* obj, bool on) {
    if (!obj) return;
    obj->SetLayer(on ? EffectLayer : 0);
    for (int i = 0; i < obj->transform()->childCount(); ++i)
        PutOnEffectLayer(obj->transform()->GetChild(i)->gameObject(), on);
}

void GameMain::PlayGameBGM() { engine::SoundManager::PlayMusic("BGM"); }

void GameMain::CompleteGameStart() {
    if (!MapData::main) return;
    engine::PlayerPrefs::SetInt(OutMoveKey(MapData::main->gid), 0);
    NetRequestLevelClearRateLog::RequestLevelStart(MapData::main->gid);
}

// ---- board text effects ----

engine::Routine GameMain::ShowTextEffect(SpawnStringEffectType effectTextType) {
    float delay = showTextEffectBaseDelayTime;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup) co_return;
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    // The hiding sound runs in a routine of its own, so its 0.9 seconds count from here whatever
    // the waits below add up to.
    StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitSeconds{0.9f};
        SoundSFX::Play(SFXIndex::SlidePopupHide);
    });
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) {
        SoundSFX::Play(SFXIndex::SweetFestivalStart);
        SoundSFX::Play(SFXIndex::word_YouWin);
    } else if (effectTextType == SpawnStringEffectType::TextEffectShuffle) {
        SoundSFX::Play(SFXIndex::Shuffle);
    }
    // The token keeps the animate counter raised until Release, so CanIWait and CanINextTurn
    // answer false while the text is up.
    BoardBusy busy = HoldBusy();
    engine::GameObject* text = SpawnStringEffect::GetSpawnEffectObject(effectTextType);
    if (text) {
        engine::Vector3 at{};
        if (engine::Camera* cam = engine::Camera::main()) at = cam->transform()->position();
        text->transform()->SetPosition({at.x, at.y, 0});
    }
    // The despawn routine runs much later, when the object may be gone; the Ref then reads null
    // where a raw pointer would dangle.
    engine::Ref<engine::GameObject> textRef = text;
    co_await engine::NextFrame{};
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) {
        ContentAssistant* content = ContentAssistant::main.Get();
        // Looked up again because the board may have been destroyed during the frame's wait.
        BoardManager* b = BoardManager::main.Get();
        if (content && b && b->slotGroup) {
            const float y = b->slotGroup->transform()->position().y - 4 * BoardManager::slotoffset;
            if (engine::GameObject* finale = content->GetItem("Eff_Finale", {0, y, 800})) engine::Object::Destroy(finale, 2.2f);
        }
        // Replaces the base delay, so the board stays held for 1.2 seconds after the finale
        // starts, past the text's own 0.9.
        delay = 1.2f;
    }
    StartCoroutine([textRef]() -> engine::Routine {
        co_await engine::WaitSeconds{0.9f};
        // The pool may have taken the text back already, so it is despawned only while it still
        // counts as spawned.
        if (engine::GameObject* o = textRef.Get(); o && engine::PoolManager::IsSpawned(o)) engine::PoolManager::Despawn(o);
    });
    co_await engine::WaitSeconds{delay};
    busy.Release();
}
