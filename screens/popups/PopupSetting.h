/*
 * Declares the option button and the popup it opens. The button carries a menu type, which
 * OnPressMainButton hands to SetPopup right after opening, and that type decides whether the quit
 * button shows. The button class comes first because SetPopup takes its enum. Both describe their
 * fields and handlers by name for the engine, so a renamed string must be changed wherever it is
 * used.
 */
#pragma once
// The settings popup (music, effects, notifications, help, the device id, quitting a level)
// and the option button that opens it from the lobby and the game screen.
#include <string>

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

// Holds no link to the popup: each press asks the popup manager for it.
class UIOptionButton : public engine::Behaviour {
public:
    enum class OptionMenuType : int { Lobby = 0, Game = 1 };
    // Described below, so each placed button can have its own value; Lobby applies when none is
    // set.
    OptionMenuType optionMenuType = OptionMenuType::Lobby;

    void OnPressMainButton();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("optionMenuType", &UIOptionButton::optionMenuType);
        f.Method("OnPressMainButton", &UIOptionButton::OnPressMainButton);
    }
};

class PopupSetting : public Popup {
public:
    // The device id is the reward-server login: only its tail is shown.
    static constexpr size_t kShownDeviceIdChars = 6;

    // SetPopup hides this one for both menu types.
    engine::Ref<engine::GameObject> buttonHome;
    engine::Ref<engine::GameObject> buttonQuit;
    engine::Ref<engine::Text> DebugBuildVersion;
    // Both toggles are inverted: on means that the sound is off.
    engine::Ref<engine::Toggle> ToggleSoundBGMButton;
    engine::Ref<engine::Toggle> ToggleSoundEffectButton;
    engine::Ref<engine::Text> deviceID;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> textPush;
    // The check mark of the notification row, shown by ShowCheckPush.
    engine::Ref<engine::GameObject> checkPushLab;
    // The notification row, which Start switches off and on again through RebuildPushRow.
    engine::Ref<engine::GameObject> PanelPush;
    // The text the copy button builds.
    std::string lastCopyText;

    // Call it after opening; Start doesn't, so without it the texts and the quit button keep the
    // template's state.
    void SetPopup(UIOptionButton::OptionMenuType type);
    // The switch LocalPush keeps.
    static bool IsLocalPushEnabled();
    static void SwitchOnLocalPush(bool flag);
    // Works on the text alone and is used for both the label and lastCopyText, so the two show the
    // same tail.
    static std::string ShownDeviceId(const std::string& id);

    void OnToggleSoundBGMButton(bool changed);
    void OnToggleSoundEffectButton(bool changed);
    void OnPressButtonFacebook();
    void OnPressTitle();
    void OnPressGameQuit();
    void OnPressCopyToClipboard();
    void OnPressHelpShiftFAQ();
    void ClickPush();
    // These three do nothing but are still registered below, so a template that names them finds a
    // handler.
    void OnPressGPGSRanking() {}
    void OnPressGPGSAchievement() {}
    void OnPressGPGSLoginOrLogout() {}

    template <class F>
    static void DescribeFields(F& f) {
        // The base goes first, so the fields shared by popups are described along with these.
        Popup::DescribeFields(f);
        f.Field("buttonHome", &PopupSetting::buttonHome);
        f.Field("buttonQuit", &PopupSetting::buttonQuit);
        f.Field("DebugBuildVersion", &PopupSetting::DebugBuildVersion);
        f.Field("ToggleSoundBGMButton", &PopupSetting::ToggleSoundBGMButton);
        f.Field("ToggleSoundEffectButton", &PopupSetting::ToggleSoundEffectButton);
        f.Field("deviceID", &PopupSetting::deviceID);
        f.Field("title", &PopupSetting::title);
        f.Field("textPush", &PopupSetting::textPush);
        f.Field("checkPushLab", &PopupSetting::checkPushLab);
        f.Field("PanelPush", &PopupSetting::PanelPush);
        f.Method("OnToggleSoundBGMButton", &PopupSetting::OnToggleSoundBGMButton);
        f.Method("OnToggleSoundEffectButton", &PopupSetting::OnToggleSoundEffectButton);
        f.Method("OnPressButtonFacebook", &PopupSetting::OnPressButtonFacebook);
        f.Method("OnPressTitle", &PopupSetting::OnPressTitle);
        f.Method("OnPressGameQuit", &PopupSetting::OnPressGameQuit);
        f.Method("OnPressCopyToClipboard", &PopupSetting::OnPressCopyToClipboard);
        f.Method("OnPressHelpShiftFAQ", &PopupSetting::OnPressHelpShiftFAQ);
        f.Method("ClickPush", &PopupSetting::ClickPush);
        f.Method("OnPressGPGSRanking", &PopupSetting::OnPressGPGSRanking);
        f.Method("OnPressGPGSAchievement", &PopupSetting::OnPressGPGSAchievement);
        f.Method("OnPressGPGSLoginOrLogout", &PopupSetting::OnPressGPGSLoginOrLogout);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Run from Start and again after ClickPush flips the switch; it changes only the mark.
    void ShowCheckPush();
    engine::Routine RebuildPushRow();
};
