#pragma once
// The lobby's scene root: on every show the map is brought up to date with the player's
// progress and scrolled to the current level, the coin bar and the lobby music come on and the
// daily spin may open; the side buttons open their features.
#include <memory>
#include <vector>

#include "core/SceneClass.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class SceneLobby : public SceneClass {
public:
    static inline engine::Ref<SceneLobby> instance;
    // Map scroll speed on a show, layout units per second.
    static constexpr float kScrollSpeed = 2000.0f;
    // How far the menu bar sits lower on screens taller than 2:1.
    static constexpr float kTallMenuDrop = 40.0f;

    engine::Ref<engine::RawImage> ImageVantrelCrossPromotionButtonIcon;
    engine::Ref<engine::GameObject> btnAchievement;
    engine::Ref<engine::RectTransform> RTLevelBallScrollPanel;
    std::shared_ptr<const engine::Template> PrefabGameLoadingPool;
    engine::Ref<engine::GameObject> ObjPoolGameLoading;
    engine::Ref<engine::Text> textSpin;
    // The episode list.
    engine::Ref<engine::ScrollRect> LevelBallScrollRect;
    engine::Ref<engine::GameObject> BaseEpisodeListItem;
    // Where the red-packet hub of the mode is made when the lobby starts.
    engine::Ref<engine::Transform> redPacketHubAnchor;
    static constexpr const char* kHubTemplate = "Prefabs/Lobby/RedPacketHub";
    static constexpr const char* kHubTemplateCn = "Prefabs/Lobby/RedPacketHubCn";
    std::vector<engine::Ref<engine::GameObject>> listObj;

    engine::Routine OnSceneShow() override;
    void OnSceneHideEnd() override;

    // The achievement button shows while the level-prize table holds achievement prizes.
    void RefreshAchievement();
    // The lobby's start waits for the red-packet feature to open.
    bool IsWaitingForRedPacketEntry() const;
    void RefreshCrossPromotionIcon();
    void SetLevelBallScrollView(bool fullScreen);
    void LoadLevelBallList();
    void RemoveLevelBall();
    void SetLevelBall(engine::GameObject* obj, int level);
    void LoadLevelBallListNew();

    void OnPressVantrelPromotion();
    void OnPressNoAds();
    void OnPressAchievement();
    void OnPressVip();
    void OnPressDailySpin();
    void FreeBtnClick();
    void FreeBtnClick2();

    template <class F>
    static void DescribeFields(F& f) {
        SceneClass::DescribeFields(f);
        f.Field("ImageVantrelCrossPromotionButtonIcon", &SceneLobby::ImageVantrelCrossPromotionButtonIcon);
        f.Field("btnAchievement", &SceneLobby::btnAchievement);
        f.Field("RTLevelBallScrollPanel", &SceneLobby::RTLevelBallScrollPanel);
        f.Field("PrefabGameLoadingPool", &SceneLobby::PrefabGameLoadingPool);
        f.Field("textSpin", &SceneLobby::textSpin);
        f.Field("LevelBallScrollRect", &SceneLobby::LevelBallScrollRect);
        f.Field("BaseEpisodeListItem", &SceneLobby::BaseEpisodeListItem);
        f.Field("redPacketHubAnchor", &SceneLobby::redPacketHubAnchor);
        f.Method("OnPressVantrelPromotion", &SceneLobby::OnPressVantrelPromotion);
        f.Method("OnPressNoAds", &SceneLobby::OnPressNoAds);
        f.Method("OnPressAchievement", &SceneLobby::OnPressAchievement);
        f.Method("OnPressVip", &SceneLobby::OnPressVip);
        f.Method("OnPressDailySpin", &SceneLobby::OnPressDailySpin);
        f.Method("FreeBtnClick", &SceneLobby::FreeBtnClick);
        f.Method("FreeBtnClick2", &SceneLobby::FreeBtnClick2);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenLobbyPopup(int type);
    void CreateRedPacketHub();

    engine::Coroutine entryWait_;
    // The subscription to the level-prize table's refresh while the lobby is enabled.
    int achievementRefresh_ = 0;
    engine::EventHandle promotionLoaded_;
};
