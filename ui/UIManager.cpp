/*
 * Runs the app-wide interface: back key, coin shop button, flying coin rewards, and the
 * bookkeeping on pause and quit. Start opens the way for pause handling and does the delayed
 * startup work, while Update polls the back key and gives the coin button back once no coin shop
 * is open. A coin reward runs as one main routine plus one routine per flying coin. Overlapping
 * rewards share a counter, so input and the coin layer return to normal only when the last one
 * ends.
 */
#include "board/GameMain.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <exception>

#include "core/IRVManager.h"
#include "core/LocalizeUtil.h"
#include "core/MarketVersionChecker.h"
#include "core/NetRequest.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/SafeCall.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "ui/KitHooks.h"
#include "ui/PopupManager.h"
#include "ui/ViewContoller.h"

namespace {

bool IsCoinShop(PopupType type) {
    return type == PopupType::PopupShopCoin || type == PopupType::PopupCoinDoubleShop ||
           type == PopupType::PopupCoinShop2;
}

void ClearLocalPush() {
    if (kitHooks.clearLocalPush) kitHooks.clearLocalPush();
}

// An empty callback is skipped, since calling an empty std::function throws.
void RunCallback(const std::function<void()>& fn) {
    if (fn) engine::SafeCall("UIManager.ShowGetCoinEffect: the callback failed", fn);
}

// Screen pixels of a world point seen by a canvas camera (none: an overlay canvas).
engine::Vector2 ToScreen(engine::Camera* cam, const engine::Vector3& world) {
    return engine::RectTransformUtility::WorldToScreenPoint(cam, world);
}

}  // namespace

void UIManager::Awake() {
    MonoSingleton<UIManager>::Awake();
    AdvertisingID = engine::Device::AdvertisingId();
}

void UIManager::Start() { StartCoroutine([this] { return StartRoutine(); }); }

engine::Routine UIManager::StartRoutine() {
    // Pause and resume events are ignored until this is set.
    IsInit = true;
    PlayerDataManager* profile = PlayerDataManager::instance.Get();
    ShowDoubleShopCoinAlarm(profile && profile->EnabledDoubleShopCoin);
    co_await engine::WaitSeconds{1.0f};
    if (kitHooks.initLocalPush) kitHooks.initLocalPush();
    ClearLocalPush();
    UpdateStoreVersionCheck();
}

void UIManager::UpdateStoreVersionCheck() {
    engine::GameObject* host = engine::GameObject::Create("MarketVersionChecker");
    // Keeps the checker's object alive across scene changes.
    engine::Object::DontDestroyOnLoad(host);
    if (auto* checker = host->AddComponent<MarketVersionChecker>()) {
        VersionChecker = checker;
        checker->Initialize();
    }
}

void UIManager::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && !IsModalLoading) OnBackKey();
    // "+" comes back however the shop left the stack (its close button, a close of all
    // popups without their actions, a failed opening).
    if (ButtonAddCoin.Get()) {
        PopupManager* popups = PopupManager::instance.Get();
        // A missing popup manager counts as no shop open, so the button is released then too.
        bool shopOpen = popups && (popups->IsOpendPopupObject(PopupType::PopupShopCoin) ||
                                   popups->IsOpendPopupObject(PopupType::PopupCoinDoubleShop) ||
                                   popups->IsOpendPopupObject(PopupType::PopupCoinShop2));
        if (!shopOpen) OffPopupShopCoin();
    }
}

// One press does at most one thing. A running scene change comes first, then the top popup, then
// an open red-packet view, and only then the scene itself; whichever stage claims the press
// returns.
void UIManager::OnBackKey() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    // A scene change owns the screen until it ends.
    if (scenes && scenes->IsLoadingScene) return;
    PopupManager* popups = PopupManager::instance.Get();
    if (popups && popups->CurrentPopupType != PopupType::PopupNone) {
        if (Popup* top = popups->CurrentPopup()) {
            // A popup that disables the back key still uses up the press, so nothing behind it
            // reacts.
            if (!top->DisableBackKey) top->OnEventClose();
            return;
        }
    }
    // Closing a popup works without a scene manager, but the steps below need its scene type.
    if (!scenes) return;
    // A red-packet view is never closed by the back key, and the lobby behind it is not left.
    if (ViewContoller* layer = ViewContoller::_instance.Get(); layer && layer->IsHaveOpenView()) return;
    if (scenes->CurrentSceneType == SceneType::Lobby) {
        engine::Application::Quit();
        return;
    }
    if (scenes->CurrentSceneType == SceneType::Game) {
        // A selected booster takes the back key for its cancel; the quit popup waits for the next.
        if (kitHooks.isBoosterSelected && kitHooks.isBoosterSelected()) {
            CancelBooster();
            return;
        }
        GameMain* game = GameMain::main.Get();
        if (game && GameMain::IsFromMapTool()) {
            game->EndTestPlay();
            return;
        }
        if (game && !game->isBonusTime && !game->outOfGame) game->OnPressButtonExit();
    }
}

// The pause half stamps the time, and the resume half measures the absence from that stamp.
// IsAppPause pairs them: a resume without a recorded pause does nothing.
void UIManager::OnApplicationPause(bool paused) {
    if (!IsInit) return;
    if (paused) {
        appPauseLastTime = engine::DateTime::UtcNow();
        IsAppPause = true;
        if (kitHooks.markSessionResumed) kitHooks.markSessionResumed();
        ClearLocalPush();
        return;
    }
    if (!IsAppPause) return;
    PlayerDataManager::SetSessionStartDateTimeString();
    ServerDataTable* tables = ServerDataTable::instance.Get();
    // Ten minutes is the limit when the server tables are not there.
    int sessionMinutes = tables ? tables->SessionTimeMinute : 10;
    double away = (engine::DateTime::UtcNow() - appPauseLastTime).TotalMinutes();
    // The absence is in minutes, but the hook gets whole hours: 150 minutes away sends 2, and 25
    // minutes with a limit of 10 sends 0. A shorter absence than the limit skips this block.
    if (away >= sessionMinutes) {
        if (PlayerDataManager* profile = PlayerDataManager::instance.Get()) profile->IsFirstSession = false;
        if (kitHooks.sendSessionResumed) kitHooks.sendSessionResumed(static_cast<int>(away / 60));
        PlayerDataManager::SetSessionEndDateTimeString();
    }
    IsAppPause = false;
    NetRequestResume::Request();
    ClearLocalPush();
}

void UIManager::OnApplicationQuit() {
    // A paused app has already cleared its local pushes in OnApplicationPause.
    if (!IsAppPause) ClearLocalPush();
    PlayerDataManager::SetSessionEndDateTimeString();
    engine::PlayerPrefs::Save();
}

void UIManager::SetCoinCurrencyMenuLayer(bool isPopupOverLayer) {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (scenes && scenes->OldSceneType == SceneType::MapTool) return;
    engine::Canvas* canvas = canvasCoin.Get();
    if (!canvas) return;
    // HideCoinCurrentMenuLayer switches off the parent rather than the canvas, so the parent has
    // to be switched on again here.
    if (engine::Transform* parent = canvas->transform()->parent()) parent->gameObject()->SetActive(true);
    canvas->sortingOrder = isPopupOverLayer ? 30 : 0;
}

void UIManager::HideCoinCurrentMenuLayer() {
    engine::Canvas* canvas = canvasCoin.Get();
    if (!canvas) return;
    if (engine::Transform* parent = canvas->transform()->parent()) parent->gameObject()->SetActive(false);
}

// The button is reached through the coin camera's parent and is null when the camera, its parent
// or the button is missing; callers must check.
engine::Button* UIManager::AddCoinButton() const {
    engine::Camera* cam = CoinCurrencyCamera.Get();
    if (!cam) return nullptr;
    engine::Transform* parent = cam->transform()->parent();
    return parent ? parent->gameObject()->GetComponentInChildren<engine::Button>(true) : nullptr;
}

void UIManager::OnPressAddCoin() { OnPopupShopCoin(AddCoinButton()); }

void UIManager::OnPopupShopCoin(engine::Button* addButton) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    PopupManager* popups = PopupManager::Instance();
    // Without a verified network the shop is replaced by the connection popup, and the coin button
    // stays usable.
    if (IRVManager::Instance()->CurrentNetStatus() != IRVManager::NetworkVerified) {
        popups->Open(PopupType::PopupConnectionLost);
        return;
    }
    // With a coin shop already on top, a further press opens no second one.
    if (IsCoinShop(popups->CurrentPopupType)) return;
    if (kitHooks.markCoinShopFromButton) kitHooks.markCoinShopFromButton();
    PlayerDataManager* profile = PlayerDataManager::instance.Get();
    PopupType shop = profile && profile->EnabledDoubleShopCoin ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin;
    engine::Ref<UIManager> self = this;
    // The close action holds a reference rather than this, as the popup may outlive the manager.
    Popup* opened = popups->Open(shop, true, [self] {
        if (UIManager* ui = self.Get()) ui->OffPopupShopCoin();
    });
    // A shop that did not open leaves "+" as it was.
    if (!opened || !addButton) return;
    // Remembered only after the shop has opened, because Update releases a remembered button as
    // soon as it finds no coin shop open.
    ButtonAddCoin = addButton;
    addButton->interactable = false;
}

void UIManager::OffPopupShopCoin() {
    if (engine::Button* button = ButtonAddCoin.Get()) button->interactable = true;
    // Clearing the reference also ends the polling in Update until the next shop opens.
    ButtonAddCoin = nullptr;
}

void UIManager::ShowDoubleShopCoinAlarm(bool show) {
    if (engine::GameObject* badge = ObjDoubleShopCoinAlarm.Get()) badge->SetActive(show);
}

// One coin per ten, at least 1 and at most 10: 7 gives 1, 45 gives 4 and 250 gives 10.
int UIManager::FlyingCoinCount(int getCoin) { return getCoin < 10 ? 1 : std::min(getCoin / 10, 10); }

void UIManager::ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vector2 offset, Action callBack,
                                  int getCoin) {
    // With nothing to fly, the callback runs at once and input is not blocked.
    if (getCoin == 0) {
        RunCallback(callBack);
        return;
    }
    // Held as a reference because the reward popup can be destroyed while the routines wait.
    engine::Ref<engine::Transform> parent = parentTransform;
    StartCoroutine([this, parent, offset, callBack, getCoin] {
        return waitShowGetCoinEffect(parent, offset, callBack, getCoin);
    });
}

engine::Routine UIManager::waitShowGetCoinEffect(engine::Ref<engine::Transform> parent, engine::Vector2 offset,
                                                 Action callBack, int getCoin) {
    // Counts overlapping rewards. With two of them, 0 to 1 disables input, 1 to 2 changes nothing,
    // 2 to 1 keeps it disabled, and 1 to 0 enables it again.
    if (flightsRunning_++ == 0) DisableEventSystem();
    SetCoinCurrencyMenuLayer(true);
    isWaitingToUpdateForEffect = true;
    int n = FlyingCoinCount(getCoin);
    engine::Ref<engine::GameObject> glow;
    if (engine::Transform* p = parent.Get(); p && PrefabGetCoinEffect1) {
        if (engine::GameObject* go = engine::Instantiate(PrefabGetCoinEffect1, p, false)) {
            go->transform()->SetLocalPosition(engine::Vector3(offset.x, offset.y, 0));
            glow = go;
        }
    }
    co_await engine::WaitSeconds{0.817f};
    // Coins start 0.2 seconds apart, and the wait runs even for a skipped coin, so the length
    // depends only on n. For 45 coins n is 4, and the callback comes after about 0.817 + 0.8 + 1.0
    // = 2.6 seconds.
    for (int i = 0; i < n; ++i) {
        // A coin whose reward popup has gone has nowhere to start from.
        if (parent.Get()) StartCoroutine([this, parent, offset] { return waitShowGetCoinEffect2(parent, offset); });
        co_await engine::WaitSeconds{0.2f};
    }
    if (engine::GameObject* go = glow.Get()) engine::Object::Destroy(go);
    co_await engine::WaitSeconds{1.0f};
    if (--flightsRunning_ == 0) {
        EnableEventSystem();
        SetCoinCurrencyMenuLayer(false);
        isWaitingToUpdateForEffect = false;
    }
    // Each coin routine clears this as well; clearing it here covers a reward whose coins never
    // started. The callback runs for its own reward even while another is still flying.
    holdOnUpdateCoin = false;
    RunCallback(callBack);
}

engine::Routine UIManager::waitShowGetCoinEffect2(engine::Ref<engine::Transform> parent, engine::Vector2 offset) {
    engine::Button* button = AddCoinButton();
    engine::Transform* from = parent.Get();
    // The early exits release holdOnUpdateCoin just as a landing coin does, so a coin that cannot
    // fly does not keep it set.
    if (!button || !from || !PrefabGetCoinEffect2) {
        holdOnUpdateCoin = false;
        co_return;
    }
    engine::Ref<engine::Transform> target = button->transform();
    engine::GameObject* made = engine::Instantiate(PrefabGetCoinEffect2, from, false);
    if (!made) {
        holdOnUpdateCoin = false;
        co_return;
    }
    engine::Ref<engine::GameObject> coin = made;
    made->transform()->SetLocalPosition(engine::Vector3(offset.x, offset.y, 0));
    // Brings pending layout up to date before the coin's position is read below.
    engine::Canvas::ForceUpdateCanvases();
    PopupManager* popups = PopupManager::instance.Get();
    engine::Camera* popupCamera = popups ? popups->PopupCamera.Get() : nullptr;
    // The start point passes from the popup camera to screen pixels and on to the coin camera, so
    // the coin seems to stay in place while it changes canvas. It must be read before SetParent,
    // which with false keeps the local position and so moves the coin on screen.
    engine::Vector2 screen = ToScreen(popupCamera, made->transform()->position());
    made->transform()->SetParent(target.Get(), false);
    engine::Vector3 world(screen.x, screen.y, 0);
    if (engine::Camera* coinCamera = CoinCurrencyCamera.Get()) {
        // The canvas plane distance puts the point on the coin canvas; 100 stands in without a
        // canvas. With no coin camera, the screen pixels serve as the world position.
        float distance = canvasCoin.Get() ? canvasCoin->planeDistance : 100.0f;
        world = coinCamera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, distance));
    }
    made->transform()->SetPosition(world);
    SoundSFX::Play(SFXIndex::GetCoinStart);

    // Read after the move, so the whole path is in the button's local space. The control point
    // shares the end's x and lies 50 below the start: a start at (200, -300) gives a control point
    // at (-108, -350).
    engine::Vector3 start = made->transform()->localPosition();
    const engine::Vector3 end(-108, 4, 0);
    const engine::Vector3 control(-108, start.y - 50, 0);
    float t = 0;
    // t grows by the frame time, so the flight takes about one second at any frame rate. The coin
    // is looked up on each pass, as it may be destroyed in between; the landing sound and burst
    // still follow then.
    while (t < 1.0f) {
        engine::GameObject* go = coin.Get();
        if (!go) break;
        go->transform()->SetLocalPosition(Utils::Bezier(t, start, control, end));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    if (engine::GameObject* go = coin.Get()) engine::Object::Destroy(go);
    SoundSFX::Play(SFXIndex::GetCoinEnd);
    engine::Ref<engine::GameObject> burst;
    if (engine::Transform* at = target.Get(); at && PrefabGetCoinEffect3) {
        if (engine::GameObject* go = engine::Instantiate(PrefabGetCoinEffect3, at, false)) {
            go->transform()->SetLocalPosition(engine::Vector3(-108, 4, -2));
            burst = go;
        }
    }
    // Released on landing, before the burst's half second, so the hold does not last through the
    // burst.
    holdOnUpdateCoin = false;
    co_await engine::WaitSeconds{0.5f};
    if (engine::GameObject* go = burst.Get()) engine::Object::Destroy(go);
}

void UIManager::CancelBooster() {
    if (!eventCancelBooster.empty()) eventCancelBooster.Raise();
}

std::shared_ptr<const engine::Sprite> UIManager::GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const {
    // Item indexes start at 1 and the sprite list at 0: item 1 takes the first sprite, while 0 or
    // an index past the list gives null.
    int i = static_cast<int>(itemIndex) - 1;
    if (i < 0 || i >= static_cast<int>(SpriteRewardItemType.size())) return nullptr;
    return SpriteRewardItemType[i];
}

void UIManager::DisableEventSystem() {
    engine::EventSystem* current = engine::EventSystem::current();
    if (!current) return;
    // Remembered so that EnableEventSystem turns the same one back on, whatever current() answers
    // by then.
    currentEventSystem = current;
    current->SetEnabled(false);
}

void UIManager::EnableEventSystem() {
    if (engine::EventSystem* remembered = currentEventSystem.Get()) remembered->SetEnabled(true);
}

std::string UIManager::GetLocalPushDesc(int index) {
    // Ranges share one text: 250 becomes 200, and 500 to 599 become 12. Other indexes are used as
    // they are, and one outside the list below, such as 5, gives "".
    int key = index;
    if (index >= 100 && index < 500) key = index / 100 * 100;
    else if (index >= 500 && index < 600) key = 12;
    switch (key) {
        case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 12: case 13: case 14:
        case 100: case 200: case 300: case 400:
            return LocalizeUtil::GetText("LocalPush_" + std::to_string(key));
        default:
            return "";
    }
}

VEX_REGISTER_COMPONENT(UIManager);
