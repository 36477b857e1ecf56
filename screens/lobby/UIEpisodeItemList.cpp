/*
 * Shows one episode as a panel that unfolds into its level balls and folds up again. SetData fixes
 * the episode and its texts; OnPressButton then moves tweenState through Close, Opening, Open and
 * Closing, with the balls created at the start of opening and destroyed at the end of closing.
 * RefreshLevelBall marks prizes on the balls that exist at that moment, after a press and whenever
 * the prize table reports a change.
 */
#include "screens/lobby/UIEpisodeItemList.h"

#include <string>

#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "redpacket/LevelRedData.h"
#include "screens/lobby/LevelStart.h"
#include "screens/lobby/UILevelBallButtonEvent.h"

VEX_REGISTER_COMPONENT(UIEpisodeItemList);
VEX_REGISTER_COMPONENT(UIEpisodeControlArrow);

namespace {
// Accepts a null object and returns null for a missing child, so callers can make one test for
// both.
engine::GameObject* ChildOf(engine::GameObject* go, const char* name) {
    engine::Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void UIEpisodeItemList::Start() {
    // The folded size is taken from the panel's initial layout. Closing returns to it and opening
    // takes its width, so this has to run before the first press.
    if (engine::RectTransform* panel = RectPanel.Get()) baseSizeDelta = panel->sizeDelta();
}

void UIEpisodeItemList::SetData(int episodeNo) {
    EpisodeNo = episodeNo;
    const int first = FirstLevel(), last = kLevels * episodeNo;
    if (engine::Text* t = TextEpisodeNo.Get()) t->SetText(LocalizeUtil::GetText("Episode") + std::to_string(episodeNo));
    if (engine::Text* t = TextLevelRange.Get())
        t->SetText(std::to_string(first) + "~" + std::to_string(last) + " " + LocalizeUtil::GetText("Levels"));
    // An episode is locked while the player's level lies before its first level; reaching that
    // level unlocks it, the same limit that OnPressButton uses.
    if (engine::Image* img = ImageEpisodeState.Get())
        img->sprite = PlayerDataManager::Instance()->CurrentLevelNo < first ? SpriteStateLock : SpriteStateNormal;
}

void UIEpisodeItemList::OnPressButton(bool doNotTween) {
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    if (cur < FirstLevel()) return;
    engine::RectTransform* panel = RectPanel.Get();
    engine::Transform* arrow = ImageEpisodeState ? ImageEpisodeState->transform() : nullptr;
    if (tweenState == EpisodeItemTweenState::Open) {
        SoundSFX::Play(SFXIndex::ButtonClick);
        // The state changes before the tween starts, so a press while the panel moves matches
        // neither branch and cannot start a second movement.
        tweenState = EpisodeItemTweenState::Closing;
        if (arrow) engine::Tweens::LocalRotate(arrow, {0, 0, 0}, 0.4f);
        // The balls are destroyed when the panel has finished shrinking, so they stay visible
        // during the half second it takes.
        auto closed = [this] {
            for (auto& ball : listObjLevelBalls)
                if (engine::GameObject* go = ball.Get()) engine::Object::Destroy(go);
            listObjLevelBalls.clear();
            tweenState = EpisodeItemTweenState::Close;
        };
        // Without a panel there is no tween to report completion, so the closing work runs
        // directly; otherwise the state would stay at Closing and block later presses.
        if (panel) engine::Tweens::SizeDelta(panel, baseSizeDelta, 0.5f).OnComplete(closed);
        else closed();
    } else if (tweenState == EpisodeItemTweenState::Close) {
        SoundSFX::Play(SFXIndex::ButtonClick);
        OpenBalls();
        if (arrow) engine::Tweens::LocalRotate(arrow, {0, 0, 90}, 0.4f);
        const engine::Vector2 open(baseSizeDelta.x, kOpenHeight);
        // The immediate form sets the size in one step, though the arrow still turns over 0.4
        // seconds.
        if (doNotTween || !panel) {
            tweenState = EpisodeItemTweenState::Open;
            if (panel) panel->SetSizeDelta(open);
        } else {
            tweenState = EpisodeItemTweenState::Opening;
            engine::Tweens::SizeDelta(panel, open, 0.5f).OnComplete([this] { tweenState = EpisodeItemTweenState::Open; });
        }
    }
    // Newly made balls get their prize marks here, which is why this follows OpenBalls.
    RefreshLevelBall();
}

void UIEpisodeItemList::OpenBalls() {
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    engine::Transform* parent = PosLevelBallParent ? PosLevelBallParent.Get() : transform();
    for (int L = FirstLevel(); L <= kLevels * EpisodeNo; ++L) {
        engine::GameObject* ball = PrefabLevelBall ? engine::Instantiate(PrefabLevelBall, parent) : nullptr;
        if (!ball) continue;
        ball->SetName(std::to_string(L));
        if (engine::GameObject* label = ChildOf(ball, "TextLevel"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(std::to_string(L));
        // RefreshLevelBall later reads the level back from this component and passes over balls
        // that lack it.
        if (auto* event = ball->GetComponent<UILevelBallButtonEvent>()) event->level = L;
        // With the player at level 12, ball 11 gets the cleared sprite, 12 the "Current" mark and
        // 13 the "Disabled" one.
        if (engine::GameObject* c = ChildOf(ball, "Current")) c->SetActive(L == cur);
        if (engine::GameObject* d = ChildOf(ball, "Disabled")) d->SetActive(L > cur);
        if (L < cur)
            if (auto* img = ball->GetComponent<engine::Image>()) img->sprite = SpriteLevelBallCleared;
        listObjLevelBalls.emplace_back(ball);
    }
}

void UIEpisodeItemList::OnEnable() {
    // The zero test allows one subscription at a time, and OnDisable resets the value so that the
    // next enable subscribes again.
    if (prizeRefresh_ == 0)
        prizeRefresh_ = LevelRedData::AddViewRefresh([self = engine::Ref<UIEpisodeItemList>(this)] {
            if (UIEpisodeItemList* item = self.Get()) item->RefreshLevelBall();
        });
}

void UIEpisodeItemList::OnDisable() {
    if (prizeRefresh_ != 0) LevelRedData::RemoveViewRefresh(prizeRefresh_);
    prizeRefresh_ = 0;
}

void UIEpisodeItemList::RefreshLevelBall() {
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    for (auto& ref : listObjLevelBalls) {
        engine::GameObject* ball = ref.Get();
        auto* event = ball ? ball->GetComponent<UILevelBallButtonEvent>() : nullptr;
        if (!event) continue;
        const LevelRedModule* prize = LevelRedData::GetLevelRedModule(1, event->level);
        // A level without a prize record keeps its ball as the prefab made it.
        if (!prize) continue;
        engine::GameObject* red = ChildOf(ball, "RedPacket");
        if (!red) continue;
        red->SetActive(true);
        // The packet is visible for a prize level but can be pressed just when the level is
        // already passed and the status is 1. At level 12, the packet on ball 12 shows but does
        // not respond.
        if (auto* button = red->GetComponent<engine::Button>()) button->interactable = event->level < cur && prize->status == 1;
    }
}
