/*
 * Opens the settings popup from the option button, fills it and carries out its switches and
 * buttons. Sound choices live in the player data: OnEnable copies them into the toggles, and each
 * toggle handler writes them back, applies them to the sound manager and saves. The notification
 * switch is kept by LocalPush, and its check mark is worked out again after each change. SetPopup
 * fills the texts and picks the buttons for the lobby or the game, while Start and OnEnable do the
 * rest without it.
 */
#include "board/GameMain.h"
#include "screens/popups/PopupSetting.h"

#include "core/DeviceID.h"
#include "core/GlobalSetting.h"
#include "core/IRVManager.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/platform/SoundManager.h"
#include "monetization/FacebookManager.h"
#include "monetization/LocalPush.h"
#include "monetization/OrvikAdManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {
// The social login's access point in the analytics (the option popup).
constexpr int kOptionPopupAccess = 9;
}  // namespace

void UIOptionButton::OnPressMainButton() {
    // Over a running board that reports CanIWait, the booster is cancelled before the popup opens;
    // with no board this step is skipped.
    if (GameMain* game = GameMain::main.Get(); game && GameMain::CanIWait())
        UIManager::Instance()->CancelBooster();
    // The cast gives null when no popup came back or it is of another type, and then nothing is
    // filled.
    auto* popup = dynamic_cast<PopupSetting*>(PopupManager::Instance()->Open(PopupType::PopupSetting));
    if (popup) popup->SetPopup(optionMenuType);
}

bool PopupSetting::IsLocalPushEnabled() { return LocalPush::IsLocalPushEnabled(); }

void PopupSetting::SwitchOnLocalPush(bool flag) { LocalPush::SwitchOnLocalPush(flag); }

std::string PopupSetting::ShownDeviceId(const std::string& id) {
    // "ABCDEFGH" gives "CDEFGH", and an id of six characters or fewer comes back whole. The length
    // test also keeps the unsigned subtraction from wrapping.
    return id.size() <= kShownDeviceIdChars ? id : id.substr(id.size() - kShownDeviceIdChars);
}

void PopupSetting::SetPopup(UIOptionButton::OptionMenuType type) {
    if (engine::Text* t = deviceID.Get()) t->SetText(ShownDeviceId(PlayerDataManager::GetDeviceID()));
    if (engine::Text* t = DebugBuildVersion.Get()) {
        // The label can't be seen under an inactive parent, so the parent is switched on first.
        if (engine::Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(true);
        t->SetText(LocalizeUtil::GetText("Version") + GlobalSetting::ConfigData.AppVersion);
    }
    if (engine::GameObject* go = buttonHome.Get()) go->SetActive(false);
    if (engine::GameObject* go = buttonQuit.Get()) go->SetActive(type == UIOptionButton::OptionMenuType::Game);
    if (engine::Text* t = title.Get()) t->SetText(LocalizeUtil::GetText("Setting"));
    if (engine::Text* t = textPush.Get()) t->SetText(LocalizeUtil::GetText("push_title"));
}

void PopupSetting::ShowCheckPush() {
    // The mark needs both the device's permission and the game's own switch; either one off hides
    // it.
    if (engine::GameObject* check = checkPushLab.Get())
        check->SetActive(IOSLocalPushManager::isDevicePushEnabled && IsLocalPushEnabled());
}

void PopupSetting::Start() {
    if (!DontDestroy) StartPopupTween();
    ShowCheckPush();
    StartCoroutine([this] { return RebuildPushRow(); });
}

// Keeps the row off for three frame ends, then switches it on. The reference is resolved again
// after the wait, so a row that is gone by then is skipped.
engine::Routine PopupSetting::RebuildPushRow() {
    engine::Ref<engine::GameObject> row = PanelPush;
    if (engine::GameObject* go = row.Get()) go->SetActive(false);
    for (int i = 0; i < 3; ++i) co_await engine::EndOfFrame{};
    if (engine::GameObject* go = row.Get()) go->SetActive(true);
}

void PopupSetting::OnEnable() {
    Popup::OnEnable();
    PlayerDataManager* profile = PlayerDataManager::Instance();
    // A toggle shows "on" while its sound is off.
    if (engine::Toggle* t = ToggleSoundBGMButton.Get()) t->SetIsOnWithoutNotify(!profile->IsOnSoundBGM);
    // Set without notifying, since the handlers below would play a click and save again just from
    // filling the toggles.
    if (engine::Toggle* t = ToggleSoundEffectButton.Get()) t->SetIsOnWithoutNotify(!profile->IsOnSoundEffect);
    OrvikAdManager::ShowNativeAd();
}

void PopupSetting::OnDisable() { OrvikAdManager::HideNativeAd(); }

void PopupSetting::OnToggleSoundBGMButton(bool changed) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    PlayerDataManager* profile = PlayerDataManager::Instance();
    // The toggle's new state means "muted": true stores false here and sets the music volume to 0.
    profile->IsOnSoundBGM = !changed;
    engine::SoundManager::SetMusicVolume(profile->IsOnSoundBGM ? 1.0f : 0.0f);
    profile->SaveOptionSound();
}

void PopupSetting::OnToggleSoundEffectButton(bool changed) {
    PlayerDataManager* profile = PlayerDataManager::Instance();
    profile->IsOnSoundEffect = !changed;
    engine::SoundManager::SetEffectsOn(!changed);
    // Effects that are already playing are cut off as well, not just later ones.
    if (!profile->IsOnSoundEffect) engine::SoundManager::StopAllSFX();
    profile->SaveOptionSound();
    // After the switch, so the click sounds only when effects are on.
    SoundSFX::Play(SFXIndex::ButtonClick);
}

void PopupSetting::OnPressButtonFacebook() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    FacebookManager* social = FacebookManager::Instance();
    // Logged in, the button logs out and closes the popup. Logged out, it starts a login under a
    // loading screen, or opens the connection notice when offline.
    if (social->IsLogin) {
        social->Logout();
        OnEventClose();
    } else if (IRVManager::Instance()->CurrentNetStatus() != IRVManager::Offline) {
        UIManager::Instance()->ShowLoading();
        social->Login(kOptionPopupAccess);
    } else {
        PopupManager::Instance()->Open(PopupType::PopupConnectionLost);
    }
}

void PopupSetting::OnPressTitle() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Ends the whole application, while OnPressGameQuit below only leaves the level.
    engine::Application::Quit();
}

void PopupSetting::OnPressGameQuit() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    // Outside the game scene, or with no scene manager, the press does nothing beyond its click
    // sound.
    if (!scenes || scenes->CurrentSceneType != SceneType::Game) return;
    GameMain* game = GameMain::main.Get();
    // While the first board is being set up there is no play to leave yet.
    if (game && !game->isFirstBoardSetting) game->OnPressButtonExit();
}

void PopupSetting::OnPressCopyToClipboard() {
    // The text is built for the player to read; nothing is put on the clipboard, since the
    // id is the reward-server login.
    lastCopyText = "DeviceID : " + ShownDeviceId(PlayerDataManager::GetDeviceID());
}

void PopupSetting::OnPressHelpShiftFAQ() {
    ServerDataTable* tables = ServerDataTable::Instance();
    // The address comes from the server tables; while it is empty, the press is logged and no page
    // opens.
    if (tables->faqCsUrl.empty()) {
        engine::Log::Info("PopupSetting: no support page is set");
        return;
    }
    engine::Application::OpenURL(tables->faqCsUrl);
}

void PopupSetting::ClickPush() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // With device permission, the press flips the game's switch and redraws the mark. Without it
    // the switch is left alone, and the popup closes before the system's push settings are opened.
    if (IOSLocalPushManager::isDevicePushEnabled) {
        SwitchOnLocalPush(!IsLocalPushEnabled());
        ShowCheckPush();
    } else {
        PopupManager::Instance()->Close();
        DeviceID::OpenPushSetting();
    }
}

VEX_REGISTER_COMPONENT(UIOptionButton);
VEX_REGISTER_COMPONENT(PopupSetting);
