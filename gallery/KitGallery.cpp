// The art style's starter set put together as one screen: the gradient background, the
// display title, a sliced panel with its close button, coin, stars and a chip, and a sliced
// pill button; the gallery's "kit" entry, to check how the pieces work with each other.
#include "gallery/KitScreen.h"

#include <string>

#include "core/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kitscreen {

using namespace engine;

namespace {
const Color kTitleBlue(0.09f, 0.29f, 0.61f, 1);
}  // namespace

// The other helpers build on this one. The anchors are left at their defaults, so `at` is an
// offset within the parent, and a caller that wants stretching has to set the anchors itself.
GameObject* Place(GameObject* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    RectTransform* rt = go->rectTransform();
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return go;
}

Image* PlaceImage(GameObject* parent, const char* name, const char* sprite, Vector2 at, Vector2 size,
                  Image::Type type) {
    auto* img = Place(parent, name, at, size)->AddComponent<Image>();
    img->sprite = Sprite::Named(sprite);
    img->type = type;
    // Pieces placed here ignore the pointer. The close and claim buttons of this screen are
    // therefore pictures only; no button component is added to them.
    img->raycastTarget = false;
    return img;
}

Text* PlaceText(GameObject* parent, const std::string& text, Vector2 at, Vector2 size, int fontSize, Color color,
                Color outline) {
    auto* t = Place(parent, "Text", at, size)->AddComponent<Text>();
    t->text = text;
    t->font = "Comfortaa";
    t->fontStyle = FontStyle::Bold;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    // The outline sits on the same object as the text, so it follows the text when that moves. Its
    // offset is 2.5 units to each side.
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = outline;
    o->effectDistance = {2.5f, -2.5f};
    return t;
}

// Makes a root canvas with a full-screen background and returns it for the caller to fill. Each
// call creates a new one.
GameObject* ScreenCanvas(const char* name, float matchWidthOrHeight) {
    GameObject* canvas = GameObject::CreateUI(name);
    canvas->AddComponent<Canvas>()->sortingOrder = 50;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {640, 1136};
    // Chooses which side drives the scale when the screen's shape differs from 640 x 1136: 0
    // follows the width, 1 the height, and values between blend the two.
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    Image* bg = PlaceImage(canvas, "Background", "Art/Backgrounds/lobby_gradient", {0, 0}, {0, 0});
    // With the anchors on opposite corners, the size {0, 0} given above means no difference from
    // the parent, so the background fills the canvas at any screen shape.
    bg->rectTransform()->SetAnchorMin({0, 0});
    bg->rectTransform()->SetAnchorMax({1, 1});
    return canvas;
}

// The two translated labels come from the server data table as it stands; nothing here loads it,
// so it has to be filled beforehand.
GameObject* BuildKitScreen() {
    const ServerDataTable* texts = ServerDataTable::Instance();
    GameObject* canvas = ScreenCanvas("KitCanvas");
    PlaceText(canvas, "Vexmarrow", {0, 400}, {600, 120}, 72, Color::white(), kTitleBlue);

    Image* panel = PlaceImage(canvas, "Panel", "Art/UI/panel", {0, -20}, {540, 580}, Image::Type::Sliced);
    // What follows is parented to the panel, so its positions count from the panel and move with
    // it.
    GameObject* p = panel->gameObject();
    PlaceText(p, texts->GetLangValue("Popup_Reward_Title"), {0, 220}, {420, 70}, 38, kTitleBlue, Color::white());
    // The panel reaches 270 x 290 from its centre. The button's outer edges lie at 236 + 40 = 276
    // and 256 + 40 = 296, so it overhangs the corner by 6 units each way.
    PlaceImage(p, "Close", "Art/UI/button_close", {236, 256}, {80, 80});
    PlaceImage(p, "Coin", "Art/Icons/coin", {-90, 110}, {120, 120});
    Text* amount = PlaceText(p, "1,250", {70, 110}, {220, 90}, 52, Color::white(), Color(0.48f, 0.24f, 0, 1));
    auto* g = amount->gameObject()->AddComponent<Gradient>();
    g->topColor = Color(1, 0.97f, 0.6f, 1);
    g->bottomColor = Color(1, 0.72f, 0.1f, 1);
    // The stars stand at x = -110, 0 and 110. The middle one is 110 wide instead of 90 and sits 15
    // units higher, leaving 10 units between neighbours.
    for (int i = 0; i < 3; ++i) {
        const float side = i == 1 ? 110.0f : 90.0f;
        PlaceImage(p, "Star", "Art/Icons/star", {-110.0f + i * 110, i == 1 ? -10.0f : -25.0f}, {side, side});
    }
    // The chips are 80 wide and 90 apart, so 10 units stay free between them.
    for (int i = 0; i < 3; ++i) PlaceImage(p, "Chip", "Art/Chips/chip_red", {-90.0f + i * 90, -120}, {80, 80});
    // The pill spans y = -270 to -174, which keeps it 20 units above the panel's lower edge at
    // -290 and 14 below the chips, which end at -160.
    Image* button = PlaceImage(p, "Claim", "Art/UI/button_pill_green", {0, -222}, {300, 96}, Image::Type::Sliced);
    PlaceText(button->gameObject(), texts->GetLangValue("Button_OK"), {0, 4}, {280, 80}, 40, Color::white(),
              Color(0.08f, 0.35f, 0.1f, 1));
    return canvas;
}

}  // namespace kitscreen

namespace {
VEX_GALLERY_ENTRY(ShowKit, "kit", "the art style's starter set on one screen") { kitscreen::BuildKitScreen(); }
}  // namespace
