#pragma once
// The app-wide UI manager of the puzzle side: the back key, the app's pause, resume and quit,
// the coin bar with its "+" button and double-coins badge, the coins that fly into the bar,
// the booster-cancel event and a few shared sprites.
//
// The back key (Escape) does nothing while a scene loads; otherwise it closes the top popup
// unless that popup refuses it, quits the app in the Lobby and opens the quit popup in a
// running level. The coin flight runs on this manager, so a popup closed under it does not
// cut it short: input, the bar's order and the coin labels are always given back at its end.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/platform/DateTime.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "core/MarketVersionChecker.h"
#include "core/ServerItemIndex.h"


class UIManager : public MonoSingleton<UIManager> {
public:
    using Action = std::function<void()>;

    // ---- scene settings ----
    engine::Ref<engine::Canvas> canvasCoin;  // its parent object is the coin bar layer
    engine::Ref<engine::Camera> CoinCurrencyCamera;
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteRewardItemType;  // ServerItemIndex - 1
    std::string FontDefault;
    std::shared_ptr<const engine::Sprite> sprLock;
    engine::Ref<engine::GameObject> ObjDoubleShopCoinAlarm;
    engine::Ref<engine::Image> imgChance;
    std::shared_ptr<const engine::Template> PrefabGetCoinEffect1;  // the glow at the reward
    std::shared_ptr<const engine::Template> PrefabGetCoinEffect2;  // one flying coin
    std::shared_ptr<const engine::Template> PrefabGetCoinEffect3;  // the burst at the bar

    // ---- state ----
    engine::Ref<engine::Button> ButtonAddCoin;  // the "+" that opened the shop, while it is open
    std::shared_ptr<const engine::Sprite> spriteBGMaskPortrait;
    bool IsModalLoading = false;
    bool IsAppPause = false;
    engine::DateTime appPauseLastTime;
    static inline std::string AdvertisingID;
    bool IsInit = false;
    engine::Ref<MarketVersionChecker> VersionChecker;
    // Starts the store-page version check on an object of its own (a second after start).
    void UpdateStoreVersionCheck();
    engine::Ref<engine::EventSystem> currentEventSystem;
    bool isWaitingToUpdateForEffect = false;
    engine::Event<> eventCancelBooster;

    // While set, the coin labels keep their last text (a reward is flying in).
    static inline bool holdOnUpdateCoin = false;

    // Shows the coin bar, over the popups (order 30) or under them (0); not after the map tool.
    void SetCoinCurrencyMenuLayer(bool isPopupOverLayer);
    // Deactivates the parent object of the coin bar's canvas.
    void HideCoinCurrentMenuLayer();
    // The bar's "+": the coin shop, or the connection-lost popup when offline.
    void OnPopupShopCoin(engine::Button* addButton);
    void OnPressAddCoin();
    void OffPopupShopCoin();
    void ShowDoubleShopCoinAlarm(bool show);
    // Coins fly from (parent, offset) into the bar; with 0 coins only the callback runs.
    void ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vector2 offset, Action callBack, int getCoin);
    // How many coins fly for a reward.
    static int FlyingCoinCount(int getCoin);
    void CancelBooster();
    std::shared_ptr<const engine::Sprite> GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const;
    const std::string& GetLocalizeFont() const { return FontDefault; }
    std::shared_ptr<const engine::Sprite> GetLockSprite() const { return sprLock; }
    void DisableEventSystem();
    void EnableEventSystem();
    static std::string GetLocalPushDesc(int index);
    // The loading overlay is not shown in this build: both do nothing.
    void ShowLoading() {}
    void HideLoading() {}
    // No notch is detected on the devices this build supports.
    static bool IsNotchScreen() { return false; }
    // The Android API level from the platform's Java bridge; none when the bridge fails, and
    // the desktop build has no bridge.
    static std::optional<int> getSDKInt() { return std::nullopt; }
    // The "+" button: the first button under the coin camera's parent.
    engine::Button* AddCoinButton() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("canvasCoin", &UIManager::canvasCoin);
        f.Field("CoinCurrencyCamera", &UIManager::CoinCurrencyCamera);
        f.Field("SpriteRewardItemType", &UIManager::SpriteRewardItemType);
        f.Field("FontDefault", &UIManager::FontDefault);
        f.Field("sprLock", &UIManager::sprLock);
        f.Field("ObjDoubleShopCoinAlarm", &UIManager::ObjDoubleShopCoinAlarm);
        f.Field("imgChance", &UIManager::imgChance);
        f.Field("PrefabGetCoinEffect1", &UIManager::PrefabGetCoinEffect1);
        f.Field("PrefabGetCoinEffect2", &UIManager::PrefabGetCoinEffect2);
        f.Field("PrefabGetCoinEffect3", &UIManager::PrefabGetCoinEffect3);
        f.Method("OnPressAddCoin", &UIManager::OnPressAddCoin);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Flights running now: input and the bar's order come back when the last one ends.
    int flightsRunning_ = 0;
    void OnBackKey();
    engine::Routine StartRoutine();
    engine::Routine waitShowGetCoinEffect(engine::Ref<engine::Transform> parent, engine::Vector2 offset,
                                          Action callBack, int getCoin);
    engine::Routine waitShowGetCoinEffect2(engine::Ref<engine::Transform> parent, engine::Vector2 offset);
};
