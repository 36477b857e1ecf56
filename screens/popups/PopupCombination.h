#pragma once
// Popups drawn on the shared combination frame: the frame's first button closes the popup
// (or is hidden), its first text is the title; the app-quit and cross-promotion popups.
#include <string>

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupCombination : public Popup {
public:
    std::string keyTextDesc;
    std::string keyTextTitle;
    bool showCloseButton = true;
    std::string strDesc;
    std::string strTitle;
    engine::Ref<engine::Text> TextDesc;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("keyTextDesc", &PopupCombination::keyTextDesc);
        f.Field("keyTextTitle", &PopupCombination::keyTextTitle);
        f.Field("showCloseButton", &PopupCombination::showCloseButton);
        f.Field("strDesc", &PopupCombination::strDesc);
        f.Field("strTitle", &PopupCombination::strTitle);
        f.Field("TextDesc", &PopupCombination::TextDesc);
    }

protected:
    void Start() override;
    // The frame behind the content, its close button and its texts.
    void SetUpFrame();
};

// The app-quit confirmation (nothing opens it in this build: the lobby's back key quits).
class PopupAppQuit : public PopupCombination {
public:
    void OnEventOK() override;
    void OnEventNegative() override;
    void OnEventClose() override;
    void OnEventAppQuitByBackButton();

    template <class F>
    static void DescribeFields(F& f) {
        PopupCombination::DescribeFields(f);
        f.Method("OnEventAppQuitByBackButton", &PopupAppQuit::OnEventAppQuitByBackButton);
    }

protected:
    void Start() override;

private:
    // The promotion popup when one is loaded and allowed, else the app quits.
    void QuitOrPromote();
};

// The cross-promotion offer; it removes itself when no promotion is loaded.
class PopupCrossPromotion : public PopupCombination {
public:
    engine::Ref<engine::Image> ImageBanner;
    bool isPressDownloadButton = false;

    void OnEventOK() override;
    void OnEventClose() override;
    // Store links and https pages only: the address comes from outside.
    static bool IsOpenableLink(const std::string& url);

    template <class F>
    static void DescribeFields(F& f) {
        PopupCombination::DescribeFields(f);
        f.Field("ImageBanner", &PopupCrossPromotion::ImageBanner);
    }

protected:
    void Start() override;
};
