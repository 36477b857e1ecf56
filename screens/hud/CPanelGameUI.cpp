/*
 * Shows a running level's moves, score and goals through the portrait layout, and closes each move
 * with praise and gem bookkeeping. Reset sets the starting values; after that SetTargetScore only
 * records where the score should go, and PanelUpdate counts the shown number up to it frame by
 * frame. StepEnd compares the shown score with the one at the previous step end, then starts a
 * routine that waits for thrown goal items before it praises and tallies gems. The tally is sent
 * when the HUD is disabled. The static position calls find the HUD themselves and give a zero
 * vector without one.
 */
#include "screens/hud/CPanelGameUI.h"

#include "screens/hud/PanelBubble.h"

#include <algorithm>
#include <optional>
#include <string>

#include "activities/AchievementMgr.h"
#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "ui/PopupManager.h"
#include "screens/hud/InGameUIBoosterUsingGuide.h"
#include "screens/hud/InGameUIOrientation.h"

VEX_REGISTER_COMPONENT(CPanelGameUI);

namespace {

constexpr int kSurpriseTaskId = 52003;
constexpr int kTaskCompleted = 1;

constexpr int kRemoveGemTargetId = 2002;
constexpr int kPlayerEventTargetType = 100;
constexpr int kStepsPerSurprise = 10;

constexpr SFXIndex kPraiseWords[4] = {SFXIndex::word_good, SFXIndex::word_excellent, SFXIndex::word_amazing,
                                      SFXIndex::word_unbelievable};

// Raised and lowered by the Census member inside each HUD, so it follows construction and
// destruction without any call from the HUD's own methods.
int cpanelGameUiAlive = 0;

}  // namespace

CPanelGameUI::Census::Census() { ++cpanelGameUiAlive; }
// A copied HUD is destroyed like any other, so it must be counted here too, or the total would
// drop below the number alive.
CPanelGameUI::Census::Census(const Census&) { ++cpanelGameUiAlive; }
CPanelGameUI::Census::~Census() { --cpanelGameUiAlive; }

CPanelGameUI* CPanelGameUI::Find() {
    if (CPanelGameUI* hud = Instance.Get()) return hud;
    // The board asks on every goal throw; a scene without a HUD would be searched each time.
    if (cpanelGameUiAlive == 0) return nullptr;
    if (CPanelGameUI* found = engine::Object::FindObjectOfType<CPanelGameUI>()) {
        Instance = found;
        return found;
    }
    return nullptr;
}

// Reads Instance directly and never searches the scene. The assigned camera wins; otherwise the
// camera of the root canvas above the HUD is used, and null comes back if there is no canvas
// either.
engine::Camera* CPanelGameUI::FallbackUiCamera() {
    CPanelGameUI* hud = Instance.Get();
    if (!hud) return nullptr;
    if (engine::Camera* cam = hud->uiCamera.Get()) return cam;
    engine::Canvas* canvas = hud->gameObject()->GetComponentInParent<engine::Canvas>(true);
    return canvas ? canvas->rootCanvas()->renderCamera() : nullptr;
}

// ---- lifecycle ----

void CPanelGameUI::Awake() {
    Instance = this;
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    if (layout)
        if (engine::Text* moves = layout->TextMoveCount.Get())
            portraitMoveCountGradient = moves->gameObject()->GetComponent<engine::Gradient>();
    // The level is chosen before its scene loads, and the scene's first frames are drawn
    // through the fade before the session starts: they show that level, not the template's.
    if (const MapData* level = MapData::main.get(); level && layout) {
        SetCurrentMoveCount(level->moveCount);
        layout->Reset(std::vector<MapDataCollectBlock>(level->collectBlocks.begin(), level->collectBlocks.end()),
                      std::vector<int>(level->scorePoint.begin(), level->scorePoint.end()), level->gid);
    }
}

void CPanelGameUI::Start() {
    if (engine::GameObject* mark = TestVersionWatermark.Get()) mark->SetActive(false);
    if (engine::Text* t = textMission.Get()) t->SetText(LocalizeUtil::GetText("Mission"));
    if (engine::Text* t = textMove.Get()) t->SetText(LocalizeUtil::GetText("Moves"));
    const int h = engine::Device::ScreenHeight();
    // Moves the option button on tall, narrow screens: 1080 by 2160 gives 0.5 and qualifies, 1080
    // by 1920 gives 0.5625 and does not. The cast matters, since integer division would give 0 for
    // every portrait screen.
    if (h > 0 && static_cast<double>(engine::Device::ScreenWidth()) / h <= 0.5)
        if (engine::GameObject* option = ObjOptionButton.Get())
            if (engine::RectTransform* rt = option->rectTransform()) rt->SetAnchoredPosition({80, 152});
}

void CPanelGameUI::OnDisable() {
    // The base step has to run: it gives back the uiAnimation count of a clip cut off midway,
    // without which pages would stop switching.
    CPanel::OnDisable();
    ReportRemovedGems();
}

void CPanelGameUI::OnDestroy() {
    // Another HUD may have published itself in the meantime; only the current holder clears the
    // reference.
    if (Instance.Get() == this) Instance = nullptr;
}

void CPanelGameUI::PanelUpdate() {
    CPanel::PanelUpdate();
    // The layout follows the screen: the session centres its next board on today's anchor.
    if (GameMain* game = GameMain::main.Get()) game->boardOrigin = GetBoardPosition();
    KeepBoardCover();
    // oldScore stays at the start of the count until the next SetTargetScore, so this skips the
    // frames only when there is nothing to count up. A target below the start leaves the shown
    // score as it is.
    if (oldScore >= targetScore) return;
    const float t = std::clamp(lerpScoreTimeDuration, 0.0f, 1.0f);
    // Interpolates between fixed ends: from 100 to 500, t = 0.5 shows 300. The timer gains 4 per
    // second, so a count lasts a quarter of a second, and the clamp holds the number at the target
    // afterwards.
    SetCurrentScore(static_cast<int>(static_cast<float>(oldScore) + static_cast<float>(targetScore - oldScore) * t));
    lerpScoreTimeDuration += engine::Time::deltaTime() * 4.0f;
    if (InGameUIOrientationPortrait* layout = varPortrait.Get()) layout->UpdateStarPoint(currentScore_);
}

// ---- shown values ----

void CPanelGameUI::SetCurrentMoveCount(int value) {
    currentMoveCount_ = value;
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    engine::Text* text = layout ? layout->TextMoveCount.Get() : nullptr;
    if (!text) return;
    text->SetText(std::to_string(value));
    GameMain* game = GameMain::main.Get();
    // Only the last five moves pulse, and not during bonus time, when the number is just
    // rewritten.
    if (value > 5 || (game && game->isBonusTime)) return;
    engine::Transform* t = text->transform();
    // A pulse still running from the previous change is stopped first, or two sequences would pull
    // at the same scale.
    engine::Tweens::Kill(t);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(t, 2.0f, 0.2f));
    s.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    // Makes the text's transform the sequence's target, which is how the Kill above finds it on
    // the next change.
    s.SetTarget(t);
}

void CPanelGameUI::SetCurrentScore(int value) {
    currentScore_ = value;
    if (InGameUIOrientationPortrait* layout = varPortrait.Get())
        if (engine::Text* text = layout->TextScore.Get()) text->SetText(Utils::GetCurrencyNumberString(value));
}

// ---- the play session ----

void CPanelGameUI::Reset(int startScore, int moveCount, std::span<const int> starPosition,
                         std::span<const MapDataCollectBlock> collectBlocks, int gid) {
    // With all three equal, PanelUpdate has nothing to count, and the first StepEnd measures its
    // gain from the level's starting score.
    oldScore = stepScore = targetScore = startScore;
    SetCurrentScore(startScore);
    removeGemCount = 0;
    chipTypeSoundIndex = -1;
    // A trace of the score the level starts from; nothing has failed.
    engine::Log::Info("Reset lastScore:" + std::to_string(startScore));
    SetCurrentMoveCount(moveCount);
    if (InGameUIOrientationPortrait* layout = varPortrait.Get())
        layout->Reset(std::vector<MapDataCollectBlock>(collectBlocks.begin(), collectBlocks.end()),
                      std::vector<int>(starPosition.begin(), starPosition.end()), gid);
    CoverBoardEntries();
}

void CPanelGameUI::SetTargetScore(int target) {
    // Starts from the number on screen, not from the old target, so a change in mid-count does not
    // jump: at 300 on the way to 500, a new target of 800 counts from 300 to 800.
    oldScore = currentScore_;
    targetScore = target;
    lerpScoreTimeDuration = 0;
}

void CPanelGameUI::StepEnd(bool result) {
    RedPacketData* data = RedPacketData::Instance.Get();
    // The gain is the shown score minus the shown score at the previous step end, so this must
    // come before stepScore is moved on below.
    if (data && SurpriseHit(data->scoreProbability, currentScore_ - stepScore, [] { return engine::Random::value(); })) {
        const RedPacketTaskModel* surprise = data->GetTaskData(kSurpriseTaskId);
        // A hit is only remembered here; the bubbles wait for the step count below.
        if (surprise && surprise->status != kTaskCompleted) isRandomSurpriseHappen = true;
    }
    StartCoroutine(ShowStepScoreEffect(result));
    stepScore = currentScore_;
    StepFinished += 1;
    // Both conditions must hold, and the counter keeps growing without a hit. A hit at step 3
    // starts the bubbles at step 10, while a first hit at step 14 starts them at once.
    if (StepFinished >= kStepsPerSurprise && isRandomSurpriseHappen) {
        if (engine::GameObject* go = panelBubble.Get())
            if (PanelBubble* bubbles = go->GetComponent<PanelBubble>()) bubbles->InitWork();
        StepFinished = 0;
        isRandomSurpriseHappen = false;
    }
}

int CPanelGameUI::ChipPraiseLevel(ChipType type) {
    switch (type) {
        case ChipType::SimpleBomb: return 2;
        case ChipType::RainbowBomb: return 3;
        case ChipType::HBomb:
        case ChipType::VBomb: return 1;
        default: return -1;
    }
}

// Levels index kPraiseWords, and -1 means no praise from that source. For example, an HBomb
// booster gives 1, a combo of 6 gives 2 and a rainbow bomb chip gives 3, so the result is 3,
// word_unbelievable. A combo below 3 earns nothing.
int CPanelGameUI::PraiseLevel(int itemBoosterType, int comboCount, int chipSoundIndex) {
    int booster = -1;
    if (itemBoosterType == static_cast<int>(BoosterType::CandyPack)) booster = 3;
    else if (itemBoosterType == static_cast<int>(BoosterType::HBomb) ||
             itemBoosterType == static_cast<int>(BoosterType::VBomb))
        booster = 1;
    int combo = -1;
    if (comboCount > 7) combo = 3;
    else if (comboCount >= 6) combo = 2;
    else if (comboCount >= 4) combo = 1;
    else if (comboCount == 3) combo = 0;
    return std::max({booster, combo, chipSoundIndex});
}

void CPanelGameUI::UpdateChipType(ChipType _chipType) {
    const int level = ChipPraiseLevel(_chipType);
    // Keeps the best chip of the move; ShowStepScoreEffect sets it back to -1 once the praise has
    // been chosen.
    if (level >= chipTypeSoundIndex) chipTypeSoundIndex = level;
}

engine::Routine CPanelGameUI::ShowStepScoreEffect(bool result) {
    GameMain* game = GameMain::main.Get();
    // Taken before the wait, so the praise uses the combo as it stood when the routine began.
    const int combo = game ? game->ComboCount : 0;
    // Also ends when the session is gone, since its thrown items could then never be reported as
    // finished.
    co_await engine::WaitUntil{[] {
        return !GameMain::main || GameMain::IsCompletedThrowCollectItem();
    }};
    // The session may have been destroyed during the wait, so the earlier pointer must not be used
    // any more.
    game = GameMain::main.Get();
    // A true result skips the praise only; the resets and the gem tally below run either way.
    if (!result) {
        const int level = PraiseLevel(game ? static_cast<int>(game->itemBoosterType) : static_cast<int>(BoosterType::NONE), combo, chipTypeSoundIndex);
        if (level >= 0 && level < 4) {
            SoundSFX::Play(kPraiseWords[level]);
            ShowPraise(level);
        }
    }
    // Cleared after the praise has read them, so that one move's booster and chips do not earn
    // praise for the next.
    if (game) game->itemBoosterType = BoosterType::NONE;
    chipTypeSoundIndex = -1;
    const int gems = game ? game->GemCrushCount : 0;
    // A trace of the gems the move cleared; nothing has failed.
    engine::Log::Info("A GameMain.main.GemCrushCount:" + std::to_string(gems));
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, gems, true);
    // Adds up over the moves, and ReportRemovedGems sends the sum as one event.
    reportGemCount += gems;
}

void CPanelGameUI::ShowPraise(int index) {
    engine::GameObject* tmpl = amazeItem.Get();
    PopupManager* popups = PopupManager::instance.Get();
    engine::Transform* parent = popups ? popups->ParentPopupGroup.Get() : nullptr;
    if (!tmpl || index < 0 || index >= static_cast<int>(amazeingSprs.size())) return;
    engine::GameObject* go = engine::Instantiate(tmpl, parent ? parent : transform(), false);
    if (!go) return;
    go->SetActive(true);
    if (engine::Image* image = go->GetComponent<engine::Image>()) {
        image->sprite = amazeingSprs[static_cast<std::size_t>(index)];
        image->SetNativeSize();
    }
    engine::RectTransform* rt = go->rectTransform();
    go->transform()->SetAsLastSibling();
    if (rt) rt->SetAnchoredPosition({0.5f, 100});
    // Starts with no width and opens to full width in 0.8 seconds while the picture rises from 100
    // to 200 over 1.5 seconds.
    go->transform()->SetLocalScale({0, 1, 1});
    if (rt)
        engine::Tweens::AnchorPos(rt, {0, 200}, 1.5f).OnComplete([g = engine::Ref<engine::GameObject>(go)] {
            // The picture can be destroyed with its parent before the tween ends, so the callback
            // holds a reference it can check, not a bare pointer.
            if (engine::GameObject* o = g.Get()) engine::Object::Destroy(o);
        });
    engine::Tweens::ScaleX(go->transform(), 1.0f, 0.8f);
}

void CPanelGameUI::ReportRemovedGems() {
    // Gems cleared since the last report go once; a later disable without new gems sends nothing.
    if (reportGemCount <= 0) return;
    RedPacketData* data = RedPacketData::Instance.Get();
    // Returning here keeps the count, so these gems are still included if a later disable can
    // report.
    if (!data || !data->IsTaskCountNotFinish(kRemoveGemTargetId)) return;
    if (sendPlayerEvent) sendPlayerEvent(kPlayerEventTargetType, kRemoveGemTargetId, 0, reportGemCount);
    else data->SendPlayerEventRequest(kPlayerEventTargetType, kRemoveGemTargetId, 0, reportGemCount);
    // Cleared once the event has been handed over; no answer is awaited.
    reportGemCount = 0;
}

void CPanelGameUI::UpdateCollect(CollectBlockType collectBlockType, int count) {
    if (InGameUIOrientationPortrait* layout = varPortrait.Get()) layout->UpdateCollect(collectBlockType, count);
}

void CPanelGameUI::UpdateTextBoosterCount() {
    if (InGameUIOrientationPortrait* layout = varPortrait.Get()) layout->UpdateTextBoosterCount();
}

void CPanelGameUI::ShowUITween() {
    if (InGameUIOrientationPortrait* layout = varPortrait.Get()) layout->ShowUITween();
}

void CPanelGameUI::HideUITween() {
    if (InGameUIOrientationPortrait* layout = varPortrait.Get()) layout->HideUITween();
}

// ---- positions ----

engine::Vector3 CPanelGameUI::GetBoardPosition() {
    // Uses Find and not Instance, so the board gets a position even if it asks before this HUD's
    // Awake.
    CPanelGameUI* hud = Find();
    InGameUIOrientationPortrait* layout = hud ? hud->varPortrait.Get() : nullptr;
    if (!layout) return {};
    engine::Vector3 p = layout->GetBoardPosition();
    // The anchor's depth belongs to the canvas; the board origin must lie in the plane z = 0.
    p.z = 0;
    return p;
}

engine::Vector3 CPanelGameUI::GetCollectObjectPosition(CollectBlockType type) {
    CPanelGameUI* hud = Find();
    InGameUIOrientationPortrait* layout = hud ? hud->varPortrait.Get() : nullptr;
    return layout ? layout->GetCollectObjectPosition(type) : engine::Vector3{};
}

engine::Vector3 CPanelGameUI::GetCollectObjectGameCameraPosition(CollectBlockType type) {
    const engine::Vector3 p = GetCollectObjectPosition(type);
    engine::Camera* ui = nullptr;
    engine::Camera* effect = nullptr;
    if (GameMain* game = GameMain::main.Get()) {
        ui = game->UIGameCamera.Get();
        effect = game->GameEffectCamera.Get();
    }
    // Each camera falls back on its own, so a session that has only one of the two still supplies
    // that one.
    if (!ui) ui = FallbackUiCamera();
    if (!effect) effect = engine::Camera::main();
    if (!ui || !effect) return {};
    // The two cameras share only viewport coordinates. The point goes from HUD world space to its
    // place on screen, then to the world point that the effect camera shows at that same place.
    return effect->ViewportToWorldPoint(ui->WorldToViewportPoint(p));
}
