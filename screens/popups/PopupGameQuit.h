/*
 * Declares the quit popup as a set of references that DescribeFields publishes by name, plus the
 * two calls that act on them. The code reads each reference through a null check, so a layout may
 * leave out a button or text and the rest still works.
 */
#pragma once
// The quit popup of a running level: quit to the lobby (its OK event) or restart the level;
// closing it lets the level go on.
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupGameQuit : public Popup {
public:
    engine::Ref<engine::RectTransform> BGRectTransform;
    // Read once, in Start; a later change takes effect only through a call to SetQuitButton.
    bool decreaseLife = false;
    engine::Ref<engine::GameObject> ObjectMainView;
    engine::Ref<engine::GameObject> ObjQuitButton;
    engine::Ref<engine::GameObject> ObjRetryButton;
    engine::Ref<engine::GameObject> ObjRetryButtonResume;
    engine::Ref<engine::GameObject> ObjTextPos;
    // This pair is passed to InsetPanelByOrientation together with the panel on every LateUpdate.
    engine::Vector2 resizePosMax;
    engine::Vector2 resizePosMin;
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> textQuit;
    engine::Ref<engine::Text> textRetry;
    // The class's own code uses this only to delay the background dimming.
    float tweenValueInTime = 2.0f;
    engine::Ref<engine::Image> ImageBackBlocking;

    void SetQuitButton(bool decreaseLife);
    void OnPressButtonRetry();

    template <class F>
    static void DescribeFields(F& f) {
        // The base fields come first, so the popup keeps everything Popup describes.
        Popup::DescribeFields(f);
        f.Field("BGRectTransform", &PopupGameQuit::BGRectTransform);
        f.Field("decreaseLife", &PopupGameQuit::decreaseLife);
        f.Field("ObjectMainView", &PopupGameQuit::ObjectMainView);
        f.Field("ObjQuitButton", &PopupGameQuit::ObjQuitButton);
        f.Field("ObjRetryButton", &PopupGameQuit::ObjRetryButton);
        f.Field("ObjRetryButtonResume", &PopupGameQuit::ObjRetryButtonResume);
        f.Field("ObjTextPos", &PopupGameQuit::ObjTextPos);
        f.Field("resizePosMax", &PopupGameQuit::resizePosMax);
        f.Field("resizePosMin", &PopupGameQuit::resizePosMin);
        f.Field("TextTitle", &PopupGameQuit::TextTitle);
        f.Field("textQuit", &PopupGameQuit::textQuit);
        f.Field("textRetry", &PopupGameQuit::textRetry);
        f.Field("tweenValueInTime", &PopupGameQuit::tweenValueInTime);
        f.Field("ImageBackBlocking", &PopupGameQuit::ImageBackBlocking);
        // Published by name because the class's own code doesn't call it.
        f.Method("OnPressButtonRetry", &PopupGameQuit::OnPressButtonRetry);
    }

protected:
    void Start() override;
    void LateUpdate() override;
};
