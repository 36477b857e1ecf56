/*
 * Runs the lobby screen: it fits the layout to the screen shape, makes the red-packet hub, and
 * keeps the map, achievement button and promotion icon in step with data that can change while the
 * lobby exists. Awake registers the instance, Start makes the one-time objects, and OnEnable and
 * OnDisable pair the subscriptions and the banner. OnSceneShow is a coroutine that refreshes the
 * map and scrolls it to the current level before the daily spin may open. The press handlers
 * mostly go through OpenLobbyPopup, which hands a popup type to PopupManager.
 */
#include "screens/lobby/SceneLobby.h"

#include <optional>
#include <string>

#include "core/GlobalSetting.h"
#include "core/LocalizeUtil.h"
#include "core/NetCommonData.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Texture.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/TapResearchManager.h"
#include "monetization/TapjoyManager.h"
#include "monetization/XQ_main.h"
#include "core/RedPacketData.h"
#include "engine/Resources.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/FlyResBox.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/ShopCityLaunch.h"
#include "ui/ENUM_VIEWS.h"
#include "screens/lobby/GameDataLoadManager.h"
#include "screens/lobby/LobbyManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"
#include "screens/lobby/LobbyMap.h"
#include "screens/lobby/UIEpisodeItemList.h"

VEX_REGISTER_COMPONENT(SceneLobby);

void SceneLobby::Awake() {
    SceneClass::Awake();
    instance = this;
    // Wide screens (tablets) lay the lobby out by height, so the map shows a whole segment as
    // the show's scroll expects; phones keep the width.
    const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    // The limit is inclusive: 1536 by 2048 gives exactly 0.75 and is matched by height, while 1080
    // by 1920 gives 0.5625 and is left alone. The test on h keeps a zero height out of the
    // division.
    if (h > 0 && static_cast<float>(w) / static_cast<float>(h) >= 0.75f)
        for (engine::CanvasScaler* scaler : GetComponentsInChildren<engine::CanvasScaler>(true)) scaler->matchWidthOrHeight = 1;
    // Tall screens lower the menu bar by 40 (LobbyManager); the map and the episode list follow
    // it down, else a band of background opened between them and the bar.
    if (w > 0 && static_cast<float>(h) / static_cast<float>(w) > 2.0f) {
        // Either reference may be empty, so the loop tests each one before touching it.
        engine::RectTransform* lists[] = {RTLevelBallScrollPanel.Get(),
                                          LevelBallScrollRect ? LevelBallScrollRect->gameObject()->rectTransform() : nullptr};
        for (engine::RectTransform* list : lists)
            if (list) {
                // Lowering offsetMin.y moves the bottom edge alone, so the rect grows downward and
                // its top stays put. A bottom offset of 150 becomes 110.
                engine::Vector2 min = list->offsetMin();
                list->SetOffsetMin({min.x, min.y - kTallMenuDrop});
            }
    }
}

void SceneLobby::OnDestroy() {
    // A newer lobby may already have put itself in instance, so the reference is cleared just when
    // it still points here.
    if (instance.Get() == this) instance.Reset();
}

void SceneLobby::Start() {
    // The pool lives with the lobby: the map keeps drawing its segments from it.
    if (PrefabGameLoadingPool && !ObjPoolGameLoading) ObjPoolGameLoading = engine::Instantiate(PrefabGameLoadingPool, transform());
    if (ServerDataTable::Instance()->EnableVantrelCrossPromotion)
        XQ_main::callAppInfo("Qorvab", "all", NetCommonData::GetStoreMarket());
    // The button starts hidden; RefreshAchievement further down shows it again if the prize table
    // calls for it.
    if (engine::GameObject* b = btnAchievement.Get()) b->SetActive(false);
    // Nothing follows the wait inside this coroutine: its running state is the signal that
    // IsWaitingForRedPacketEntry reads. Start itself does not pause, and the lines below run at
    // once.
    entryWait_ = StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitUntil{[] { return CommutilMethod::GetRedPacketEntry(); }};
    });
    CreateRedPacketHub();
    ShopCityLaunch::ShowFunctionButton();
    if (ViewContoller* layer = ViewContoller::_instance.Get()) FlyResBox::InitWork(layer->bottomContainer.Get());
    RefreshAchievement();
    if (engine::Text* t = textSpin.Get()) t->SetText(LocalizeUtil::GetText("spin_title"));
}

// Makes the hub that fits the red-packet mode under the anchor and lends it the achievement
// button. Without an anchor the lobby simply has no hub, and OnPressAchievement then opens the
// view itself.
void SceneLobby::CreateRedPacketHub() {
    engine::Transform* anchor = redPacketHubAnchor.Get();
    if (!anchor) return;
    const char* path = RedPacketData::IsChineseRedPacket() ? kHubTemplateCn : kHubTemplate;
    // A null is passed down through the next steps, so a missing template, a failed instantiation
    // and a template without ButtonRedPacket all end in the one error below.
    std::shared_ptr<const engine::Template> prefab = engine::Resources::Exists(path) ? engine::Resources::LoadTemplate(path) : nullptr;
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, anchor, false) : nullptr;
    ButtonRedPacket* hub = go ? go->GetComponent<ButtonRedPacket>() : nullptr;
    if (!hub) {
        engine::Log::Error(std::string("SceneLobby: the red-packet hub ") + path + " did not load");
        return;
    }
    // The achievement button stays the lobby's: the hub only opens its view.
    hub->btnAchievement = btnAchievement;
}

void SceneLobby::OnEnable() {
    RefreshCrossPromotionIcon();
    // Zero stands for "not subscribed", so enabling twice adds no second callback. The callback
    // holds a Ref instead of a plain pointer and does nothing once the lobby is gone.
    if (achievementRefresh_ == 0)
        achievementRefresh_ = LevelRedData::AddViewRefresh([self = engine::Ref<SceneLobby>(this)] {
            if (SceneLobby* lobby = self.Get()) lobby->RefreshAchievement();
        });
    // The promotion's pictures arrive some frames after the lobby asked for them.
    if (!promotionLoaded_)
        promotionLoaded_ = XQ_main::Loaded().Add([self = engine::Ref<SceneLobby>(this)] {
            if (SceneLobby* lobby = self.Get()) lobby->RefreshCrossPromotionIcon();
        });
    OrvikAdManager::ShowBannerAd();
}

void SceneLobby::OnDisable() {
    FlyResBox::DestoryBox();
    // Both handles are put back to empty after removal; otherwise the tests in OnEnable would take
    // the old values for live subscriptions and the next enable would not subscribe again.
    if (achievementRefresh_ != 0) LevelRedData::RemoveViewRefresh(achievementRefresh_);
    achievementRefresh_ = 0;
    XQ_main::Loaded().Remove(promotionLoaded_);
    promotionLoaded_ = {};
    OrvikAdManager::HideBannerAd(true);
}

// Also false before Start has begun the wait, so a false result alone does not prove that the
// entry is open.
bool SceneLobby::IsWaitingForRedPacketEntry() const { return entryWait_ && IsCoroutineRunning(entryWait_); }

engine::Routine SceneLobby::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    if (UIManager* ui = UIManager::instance.Get()) ui->SetCoinCurrencyMenuLayer(false);
    engine::SoundManager::PlayMusic("Lobby");
    LoadLevelBallListNew();
    // The rest runs a frame later, so the current level and the map instance are read after that
    // frame and not before it.
    co_await engine::NextFrame{};

    // Layout is brought up to date here and again after RefreshMap, because the refresh can resize
    // the list and the scroll has to work with the new sizes.
    engine::Canvas::ForceUpdateCanvases();
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int cur = player->CurrentLevelNo;
    if (LobbyManager* map = LobbyManager::instance.Get()) {
        // Progress may have moved since the map was filled (a level was won): size the list
        // again and redraw the live segments before scrolling to the new current level.
        map->RefreshMap();
        engine::Canvas::ForceUpdateCanvases();
        const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
        // Width over height, for example 1080 / 1920 = 0.5625; an unknown height falls back to 1.
        // ShowScroll may return no request, and the map then stays where it is.
        const float ratio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        if (auto req = lobbymap::ShowScroll(cur, ServerDataTable::MAX_LEVEL, ratio))
            map->ScrollToPosition(req->position, kScrollSpeed, req->factor);
    } else {
        engine::Log::Error("SceneLobby: the lobby has no level map");
    }

    RefreshCrossPromotionIcon();

    // The stored date has to be loaded before the comparison below reads it. The spin opens by
    // itself from level 10 on, and just when the last bonus was received on a different day; at
    // level 9 the date makes no difference.
    player->LoadLastDailyBonusDate();
    if (cur > 9 && AppEventCommonParameters::IsDifferentDay(player->lastRecvDailyBonusDateTime)) {
        OpenLobbyPopup(static_cast<int>(PopupType::PopupEventDailySpinReward));
        co_return;
    }
    // The period-event offer opens nothing and the starter-pack product is not sold here.
}

void SceneLobby::OnSceneHideEnd() {
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
}

void SceneLobby::RefreshAchievement() {
    if (engine::GameObject* b = btnAchievement.Get()) b->SetActive(LevelRedData::IsContainerTypePack(2));
}

// Shows the promotion button when the server flag, the promotion's success flag and a loaded
// picture are all present. These can become true at different moments, so it is called on enable,
// on each show and when the pictures arrive; calling it again does no harm.
void SceneLobby::RefreshCrossPromotionIcon() {
    engine::RawImage* icon = ImageVantrelCrossPromotionButtonIcon.Get();
    if (!icon) return;
    // The icon sits inside the button, so its parent is switched and the whole button disappears,
    // not just the picture.
    engine::Transform* button = icon->transform()->parent();
    std::optional<engine::TextureSprite> picture =
        XQ_main::XQ_SmallIcon ? engine::Sprites::Find(XQ_main::XQ_SmallIcon.get()) : std::nullopt;
    const bool show = ServerDataTable::Instance()->EnableVantrelCrossPromotion && XQ_main::isCrossPromotionSuceess &&
                      picture && picture->texture;
    // The texture is replaced only when there is one to show; a hidden button keeps the previous
    // one.
    if (show) icon->texture = picture->texture;
    if (button) button->gameObject()->SetActive(show);
}

// Moves the lower edge of the scroll panel: 0 reaches the bottom of its anchor area, 150 leaves a
// strip free below it. The left edge keeps its value.
void SceneLobby::SetLevelBallScrollView(bool fullScreen) {
    engine::RectTransform* rt = RTLevelBallScrollPanel.Get();
    if (!rt) return;
    engine::Vector2 min = rt->offsetMin();
    rt->SetOffsetMin({min.x, fullScreen ? 0.0f : 150.0f});
}

// Records the level count for the loader and creates no items, unlike LoadLevelBallList, which
// builds the episode rows as well.
void SceneLobby::LoadLevelBallListNew() {
    GameDataLoadManager::Instance()->LobbyLoadedLevelBallCount = ServerDataTable::MAX_LEVEL;
}

// Takes the popup type as an int, which keeps PopupType out of the class header; callers cast in
// and this casts back. Without a popup manager the request is dropped silently.
void SceneLobby::OpenLobbyPopup(int type) {
    if (PopupManager* popups = PopupManager::instance.Get())
        popups->Open(static_cast<PopupType>(type), true, nullptr, nullptr, nullptr, false, false, false, false, false, true);
}

void SceneLobby::OnPressVantrelPromotion() { OpenLobbyPopup(static_cast<int>(PopupType::PopupVantrelCrossPromotion)); }

void SceneLobby::OnPressNoAds() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenLobbyPopup(static_cast<int>(PopupType::PopupStarterPack));
}

void SceneLobby::OnPressAchievement() {
    // When a hub exists it handles the whole press, so the click sound and the view below belong
    // to the case without one.
    if (ButtonRedPacket* hub = ButtonRedPacket::instance.Get()) {
        hub->ClickAchievement();
        return;
    }
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* views = ViewContoller::_instance.Get()) views->CreateView(ENUM_VIEWS::AchievementView);
}

void SceneLobby::OnPressVip() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenLobbyPopup(static_cast<int>(PopupType::PopopVip));
}

void SceneLobby::OnPressDailySpin() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenLobbyPopup(static_cast<int>(PopupType::PopupEventDailySpinReward));
}

void SceneLobby::FreeBtnClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (TapjoyManager* wall = TapjoyManager::Instance.Get()) wall->ShowTapjoyPlacement(TapjoyManager::OfferwallPlacementName);
    else engine::Log::Warning("SceneLobby: the lobby has no offer wall");
}

void SceneLobby::FreeBtnClick2() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (TapResearchManager* wall = TapResearchManager::Instance.Get()) wall->ShowTapResearchSurveyWall();
    else engine::Log::Warning("SceneLobby: the lobby has no survey wall");
}

// ---- the episode list ----

void SceneLobby::RemoveLevelBall() {
    // listObj holds the clones alone, so the base item survives and can serve as the pattern for
    // the next list.
    for (auto& obj : listObj)
        if (engine::GameObject* go = obj.Get()) engine::Object::Destroy(go);
    listObj.clear();
}

void SceneLobby::LoadLevelBallList() {
    RemoveLevelBall();
    GameDataLoadManager::Instance()->LobbyLoadedLevelBallCount = ServerDataTable::MAX_LEVEL;
    engine::GameObject* base = BaseEpisodeListItem.Get();
    engine::ScrollRect* scroll = LevelBallScrollRect.Get();
    if (!base) return;
    // Rows go into the scroll content when there is one, else beside the base item.
    engine::Transform* parent = scroll && scroll->content ? scroll->content.Get() : base->transform()->parent();
    // One item covers 20 levels, so 100 levels would give 5 items. The number has to agree with
    // kLevels, from which UIEpisodeItemList works out its level range.
    const int episodes = ServerDataTable::MAX_LEVEL / 20;
    for (int n = 1; n <= episodes; ++n) {
        // Episode 1 uses the base item itself and the later ones are clones of it, which is why
        // SetData must run on every item to replace the copied texts.
        engine::GameObject* item = n == 1 ? base : engine::Instantiate(base, parent);
        if (!item) continue;
        item->SetActive(true);
        // The first item stays in the screen when the list is removed.
        if (n > 1) listObj.emplace_back(item);
        if (auto* episode = item->GetComponent<UIEpisodeItemList>()) episode->SetData(n);
    }
}

// Labels one ball and sets its state from the player's level. With the current level at 12, ball
// 11 shows neither mark, 12 shows "Current" and 13 shows "Disabled"; a child that is absent is
// skipped.
void SceneLobby::SetLevelBall(engine::GameObject* obj, int level) {
    if (!obj) return;
    obj->SetName(std::to_string(level));
    engine::Transform* t = obj->transform();
    if (engine::Transform* label = t->Find("TextLevel"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(level));
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    if (engine::Transform* c = t->Find("Current")) c->gameObject()->SetActive(level == cur);
    if (engine::Transform* d = t->Find("Disabled")) d->gameObject()->SetActive(level > cur);
}
