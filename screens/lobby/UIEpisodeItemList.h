#pragma once
// One episode of 20 levels in the episode list: a panel that grows open and builds its 20
// level balls, shows the level red packets on them, and shrinks closed, destroying them.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIEpisodeItemList : public engine::Behaviour {
public:
    enum class EpisodeItemTweenState : int { Opening = 0, Closing = 1, Open = 2, Close = 3 };
    static constexpr int kLevels = 20;
    static constexpr float kOpenHeight = 670;

    int EpisodeNo = 0;
    engine::Ref<engine::RectTransform> RectPanel;
    engine::Ref<engine::Text> TextEpisodeNo;
    engine::Ref<engine::Text> TextLevelRange;
    engine::Ref<engine::Image> ImageEpisodeState;
    engine::Ref<engine::Transform> PosLevelBallParent;
    std::shared_ptr<const engine::Template> PrefabLevelBall;
    std::shared_ptr<const engine::Sprite> SpriteStateLock;
    std::shared_ptr<const engine::Sprite> SpriteStateNormal;
    std::shared_ptr<const engine::Sprite> SpriteLevelBallCleared;
    EpisodeItemTweenState tweenState = EpisodeItemTweenState::Close;
    std::vector<engine::Ref<engine::GameObject>> listObjLevelBalls;
    engine::Vector2 baseSizeDelta;

    void SetData(int episodeNo);
    void OnPressButton(bool doNotTween);
    void RefreshLevelBall();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("RectPanel", &UIEpisodeItemList::RectPanel);
        f.Field("TextEpisodeNo", &UIEpisodeItemList::TextEpisodeNo);
        f.Field("TextLevelRange", &UIEpisodeItemList::TextLevelRange);
        f.Field("ImageEpisodeState", &UIEpisodeItemList::ImageEpisodeState);
        f.Field("PosLevelBallParent", &UIEpisodeItemList::PosLevelBallParent);
        f.Field("PrefabLevelBall", &UIEpisodeItemList::PrefabLevelBall);
        f.Field("SpriteStateLock", &UIEpisodeItemList::SpriteStateLock);
        f.Field("SpriteStateNormal", &UIEpisodeItemList::SpriteStateNormal);
        f.Field("SpriteLevelBallCleared", &UIEpisodeItemList::SpriteLevelBallCleared);
        f.Method("OnPressButton", &UIEpisodeItemList::OnPressButton);
    }

protected:
    void Start() override;
    // While enabled, a changed level-prize table refreshes the packets on the open balls.
    void OnEnable() override;
    void OnDisable() override;

private:
    int FirstLevel() const { return kLevels * EpisodeNo - (kLevels - 1); }
    void OpenBalls();

    int prizeRefresh_ = 0;
};

// Marks the episode's arrow; it has no behaviour.
class UIEpisodeControlArrow : public engine::Behaviour {
public:
    template <class F>
    static void DescribeFields(F&) {}
};
