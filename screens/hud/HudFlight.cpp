// The flight of bought or granted items from the middle of the screen into the HUD.
#include <string>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/PlayerDataManager.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/InGameUIOrientation.h"

namespace {

// Counts one item in flight for as long as the flight lives, so that a flight stopped with
// the HUD never leaves the board busy.
class FlightCount {
public:
    // Without a session nothing is counted and game_ stays null, which makes Release do nothing.
    FlightCount() {
        if (GameMain* g = GameMain::main.Get()) {
            game_ = g;
            ++g->throwingMoveEffectCount;
        }
    }
    ~FlightCount() { Release(); }
    // A copy would lower the counter a second time for a single raise.
    FlightCount(const FlightCount&) = delete;
    FlightCount& operator=(const FlightCount&) = delete;
    void Release() {
        if (GameMain* g = game_.Get()) --g->throwingMoveEffectCount;
        // Dropping the reference makes a second Release harmless, so the explicit call at the end
        // of a flight and the destructor together lower the counter once.
        game_ = nullptr;
    }

private:
    engine::Ref<GameMain> game_;
};

bool IsDiggingLevel() {
    const MapData* map = MapData::main.get();
    return map && map->target == GoalTarget::Digging;
}

}  // namespace

// Runs in three stages: the item pops up for half a second, flies to the target for
// throwEffectTime, then its arrival is played and the counts are refreshed. Objects are held as
// references across the waits and checked again after each one, because they can disappear in
// between.
engine::Routine InGameUIOrientationVariable::BuyEffect(SpawnStringEffectType EffectType,
                                                       engine::Ref<engine::GameObject> effTargetObject, int NumOfItem,
                                                       ItemEarnedBy earnedBy, engine::Vector3 startPos) {
    (void)earnedBy;
    engine::Ref<engine::GameObject> eff = SpawnStringEffect::GetSpawnEffectObject(EffectType);
    FlightCount counted;
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    const bool portrait = hud ? hud->IsOrientationPortrait : true;
    if (engine::GameObject* e = eff.Get()) {
        engine::Transform* t = e->transform();
        engine::Camera* main = engine::Camera::main();
        engine::Vector3 start = main ? main->transform()->position() : engine::Vector3{};
        // Only digging levels use startPos; elsewhere the flight begins at the main camera's
        // position, the middle of the view, and callers pass an empty vector.
        if (IsDiggingLevel()) start = startPos;
        // The camera's own depth must not carry over to the item.
        start.z = 0;
        t->SetPosition(start);
        t->SetLocalScale(engine::Vector3{});
        // Drawn by the effect camera, so the flight passes over the HUD it flies into.
        GameMain::PutOnEffectLayer(e);
        engine::Tweens::Scale(t, 1.0f, 0.5f);
        // Covers the half-second wait plus the flight: with a throwEffectTime of 1 the item goes
        // back to the pool after 1.5 seconds. Changing either wait below means changing this too.
        engine::PoolManager::Despawn(e, throwEffectTime + 0.5f);
    }
    SoundSFX::Play(SFXIndex::BuyBooster);
    co_await engine::WaitSeconds{0.5f};

    // The item may have been switched off or destroyed during the wait; the arrival below is still
    // played without it.
    if (engine::GameObject* e = eff.Get(); e && e->activeInHierarchy()) {
        engine::Transform* t = e->transform();
        // Worked out after the wait, so the flight aims at where the target stands now.
        const engine::Vector3 aim = GetGameCameraPosition(effTargetObject.Get());
        // Different easing on the two axes bends the path. The axis with InOutBack overshoots, and
        // the orientation decides which one that is.
        engine::Tweens::MoveX(t, aim.x, throwEffectTime).SetEase(portrait ? engine::Ease::InOutBack : engine::Ease::InOutCubic);
        engine::Tweens::MoveY(t, aim.y, throwEffectTime).SetEase(portrait ? engine::Ease::InOutCubic : engine::Ease::InOutBack);
        const engine::Vector3 s = t->localScale();
        engine::Sequence seq = engine::Tweens::NewSequence();
        // Swells to 1.18 times its size by the middle of the flight, then shrinks to half size as
        // it lands.
        seq.Append(engine::Tweens::Scale(t, s * 1.18f, throwEffectTime / 2));
        seq.Append(engine::Tweens::Scale(t, 0.5f, throwEffectTime / 2));
        seq.SetTarget(t);
    }
    co_await engine::WaitSeconds{throwEffectTime};

    SoundSFX::Play(SFXIndex::IncreaseBooster);
    // Not tied to the flying object, so the moves are granted even when none could be spawned.
    if (EffectType == SpawnStringEffectType::SuccessBuyMove) {
        // Moves are play state: they arrive with the flight.
        if (GameMain* game = GameMain::main.Get()) {
            game->IncreaseMoveCount(NumOfItem);
            // Exactly 5 moves also continue the game; any other amount is only added.
            if (NumOfItem == 5) game->DoGameContinue();
        }
    }
    // Boosters were added when they were bought; the flight only shows them arriving.
    UpdateTextBoosterCount();

    if (engine::GameObject* target = effTargetObject.Get()) {
        if (engine::GameObject* add = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::UIEffectAddMove)) {
            add->transform()->SetParent(target->transform(), false);
            add->transform()->SetLocalPosition({0, 0, -10});
            engine::PoolManager::Despawn(add, 1.0f);
        }
        if (engine::GameObject* txt = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::TextEffectAddStuffs)) {
            txt->transform()->SetParent(target->transform(), false);
            // A label reused from the pool may still sit where its last tween left it, 30 units
            // up, so position and scale are set afresh.
            txt->transform()->SetLocalPosition({});
            txt->transform()->SetLocalScale(engine::Vector3::one());
            if (auto* label = txt->GetComponentInChildren<engine::Text>(true)) label->SetText("+" + std::to_string(NumOfItem));
            engine::Tweens::LocalMoveY(txt->transform(), 30, textTweenTime).SetEase(engine::Ease::OutBack);
            engine::PoolManager::Despawn(txt, textTweenTime);
        }
    }
    // Frees the board at the arrival; the label and the glow finish on their own timers.
    counted.Release();
}

void CPanelGameUI::ThrowPurchasedItemEffect(SpawnStringEffectType EffectType, int NumOfItem) {
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    if (!layout) return;
    // The routine belongs to the layout but is started on the HUD, so it is the HUD that runs it.
    StartCoroutine(layout->BuyEffect(EffectType, layout->throwingTarget, NumOfItem, ItemEarnedBy::Other_Reward, {}));
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(SpawnStringEffectType EffectType, int NumOfItem,
                                                      engine::Vector3 startPos) {
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    if (!layout) return;
    StartCoroutine(
        layout->BuyEffect(EffectType, layout->throwingTarget, NumOfItem, ItemEarnedBy::Other_Reward, startPos));
}

void CPanelGameUI::ThrowPurchasedBoosterItemEffect(SpawnStringEffectType EffectType, int boosterTypeToInt,
                                                   int NumOfItem, ItemEarnedBy earnedBy) {
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    if (!layout) return;
    int slot = PlayerDataManager::Instance()->GetBoosterUiIndexesFromBoosterType(
        static_cast<BoosterType>(boosterTypeToInt), true);
    // A booster without a valid place in the bar flies to the first button instead of indexing
    // outside the list.
    if (slot < 0 || slot >= static_cast<int>(layout->boosterUI.size())) slot = 0;
    engine::Ref<engine::GameObject> target;
    // With an empty bar the target stays null: the arrival effects on the button are skipped, but
    // the booster counts are still refreshed.
    if (!layout->boosterUI.empty())
        if (ButtonBooster* button = layout->boosterUI[static_cast<std::size_t>(slot)].Get()) target = button->gameObject();
    StartCoroutine(layout->BuyEffect(EffectType, target, NumOfItem, earnedBy, {}));
}
