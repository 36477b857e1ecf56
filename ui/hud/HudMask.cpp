// The board background mask: a screen-sized alpha picture, open over the board's window and
// opaque elsewhere, that hides pieces entering the board while it changes in place.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Texture.h"
#include "ui/CPanelGameUI.h"
#include "ui/UIManager.h"
#include "ui/hud/HudAccess.h"
#include "ui/hud/InGameUIOrientation.h"

namespace {

// Masks by kind and screen size: a sub-board change never takes a digging window, and a
// resized screen never takes a mask of another size.
using MaskKey = std::tuple<int, int, int>;
// Created on first use and shared by the functions below. The key is kind, width and height, so
// one kind at 1080 x 2400 and at 1080 x 1920 has two entries.
std::map<MaskKey, std::shared_ptr<const engine::Sprite>>& Cache() {
    static std::map<MaskKey, std::shared_ptr<const engine::Sprite>> cache;
    return cache;
}

}  // namespace

// Drops only the cache's own shared pointers; the next EnableGameCameraMasking builds its mask
// again.
void CPanelGameUI::ClearMaskCache() { Cache().clear(); }

// Turns viewport fractions (0 to 1) into a window in pixels, with y counted from the bottom. It
// reads no scene objects, so the result depends on the arguments alone.
CPanelGameUI::MaskWindow CPanelGameUI::ComputeMaskWindow(GameCameraMaskingType type, int width, int height,
                                                         const MaskInputs& in) {
    MaskWindow w;
    const float sw = static_cast<float>(width);
    const float sh = static_cast<float>(height);
    switch (type) {
        case GameCameraMaskingType::Lollimere:
            // In portrait the window spans the full width between the two anchor heights: with 0.8
            // and 0.3 on a 2400-pixel screen it runs from 720 up to 1920.
            if (width < height) {
                w.top = in.topHeight * sh;
                w.bottom = w.top - (in.topHeight - in.bottomHeight) * sh;
                w.left = 0;
                w.right = sw;
            } else {
                // In landscape the window is a square as high as the screen, centred on the
                // board's x. For 1920 x 1080 and x at 0.5, r is 0.5625, left is 0.21875 * 1920 =
                // 420 and right is 1500.
                const float r = sh / sw;
                w.left = ((1 - r) * 0.5f - (0.5f - in.boardViewportX)) * sw;
                w.right = w.left + r * sw;
                w.bottom = 0;
                w.top = sh;
            }
            break;
        case GameCameraMaskingType::Digging:
            w.top = in.digTop * sh;
            w.bottom = in.digBottom * sh;
            w.left = in.digLeft * sw;
            w.right = in.digRight * sw;
            break;
    }
    return w;
}

// Gives one alpha byte per pixel, row after row from the bottom: 255 hides, 0 shows the board.
std::vector<uint8_t> CPanelGameUI::BuildMaskAlpha(int width, int height, const MaskWindow& w) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0)), 255);
    if (width <= 0 || height <= 0) return bytes;
    // One pass: each row is opaque, with the window's columns cleared on the rows it spans.
    const int j0 = std::max(0, static_cast<int>(std::ceil(w.left)));
    // The low edges round up and the high edges down, so only pixels within the window are
    // cleared: 2.3 to 6.8 clears columns 3 to 6. The clamps keep a window that reaches past the
    // screen inside the buffer.
    const int j1 = std::min(width - 1, static_cast<int>(std::floor(w.right)));
    const int i0 = std::max(0, static_cast<int>(std::ceil(w.bottom)));
    const int i1 = std::min(height - 1, static_cast<int>(std::floor(w.top)));
    // A window with no columns on the screen leaves the mask fully opaque; the row loop needs no
    // such test, as it does not run when i0 exceeds i1.
    if (j0 > j1) return bytes;
    for (int i = i0; i <= i1; ++i) {
        uint8_t* row = bytes.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
        std::fill(row + j0, row + j1 + 1, uint8_t{0});
    }
    return bytes;
}

// Measures the scene, builds the mask for the present screen size and stores it in the cache and
// the UI manager. Where a camera, the layout or the board is absent, the inputs keep their
// MaskInputs defaults.
std::shared_ptr<const engine::Sprite> CPanelGameUI::InitGameCameraMasking(GameCameraMaskingType maskingType) {
    const int width = engine::Device::ScreenWidth();
    const int height = engine::Device::ScreenHeight();
    MaskInputs in;
    InGameUIOrientationPortrait* layout = varPortrait.Get();
    engine::Camera* main = engine::Camera::main();
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    if (maskingType == GameCameraMaskingType::Lollimere) {
        engine::Camera* ui = nullptr;
        if (GameMain* game = GameMain::main.Get()) ui = hud_access::UIGameCamera(*game);
        // The heights come from layout anchors and so go through a UI camera, the session's own or
        // else the fallback; the board's x below goes through the main camera.
        if (!ui) ui = FallbackUiCamera();
        if (ui && layout && layout->AnchorBoardPositionTop && layout->AnchorBoardPositionBottom) {
            in.topHeight = ui->WorldToViewportPoint(layout->AnchorBoardPositionTop->position()).y;
            in.bottomHeight = ui->WorldToViewportPoint(layout->AnchorBoardPositionBottom->position()).y;
        }
        if (main && group) in.boardViewportX = main->WorldToViewportPoint(group->transform()->position()).x;
    } else if (main && group) {
        const engine::Vector3 p = group->transform()->position();
        // The window reaches m units left and down from the board group but m - 1 right and up:
        // with m = 5 it covers -5 to +4, 9 units each way.
        const float m = MaskBoardOffsetValue;
        in.digTop = main->WorldToViewportPoint(p + engine::Vector3{0, m - 1, 0}).y;
        in.digBottom = main->WorldToViewportPoint(p - engine::Vector3{0, m, 0}).y;
        in.digLeft = main->WorldToViewportPoint(p - engine::Vector3{m, 0, 0}).x;
        in.digRight = main->WorldToViewportPoint(p + engine::Vector3{m - 1, 0, 0}).x;
    }
    // A screen without an area gives null before anything is cached, so a later call can try
    // again.
    if (width <= 0 || height <= 0) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::Alpha8);
    if (!texture->LoadRawTextureData(BuildMaskAlpha(width, height, ComputeMaskWindow(maskingType, width, height, in)))) {
        engine::Log::Error("CPanelGameUI: the board mask could not be built");
        return nullptr;
    }
    auto sprite = engine::Sprites::Create(texture, engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                          engine::Vector2{0, 0});
    // Written by assignment, so a direct call replaces an older mask of the same key.
    Cache()[{static_cast<int>(maskingType), width, height}] = sprite;
    UIManager::Instance()->spriteBGMaskPortrait = sprite;
    return sprite;
}

// Shows the mask, building it only when this kind and screen size has none. A cached mask is not
// measured again, so a changed layout or board position at the same size needs ClearMaskCache
// first.
void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType maskingType) {
    const MaskKey key{static_cast<int>(maskingType), engine::Device::ScreenWidth(), engine::Device::ScreenHeight()};
    std::shared_ptr<const engine::Sprite> sprite;
    if (auto it = Cache().find(key); it != Cache().end()) sprite = it->second;
    if (!sprite) sprite = InitGameCameraMasking(maskingType);
    if (engine::Image* mask = ImageBGMask.Get()) mask->sprite = sprite;
    // The mask layer repeats the current background picture, so the covered area looks like the
    // background.
    if (engine::Image* copy = ImageGameMaskBG.Get()) copy->sprite = ImageGameBG ? ImageGameBG->sprite : nullptr;
    // Both canvases need the same match, or the copy would be scaled differently from the
    // background it repeats.
    if (BGCanvasScaler && BGMaskCanvasScaler) BGMaskCanvasScaler->matchWidthOrHeight = BGCanvasScaler->matchWidthOrHeight;
    // Switched on last, when the pictures and the scale are already set.
    if (engine::GameObject* obj = ObjBGMask.Get()) obj->SetActive(true);
}

// Hides the mask and lets go of the background copy; the mask picture stays cached for the next
// time.
void CPanelGameUI::DisableGameCameraMasking() {
    if (engine::GameObject* obj = ObjBGMask.Get()) obj->SetActive(false);
    if (engine::Image* copy = ImageGameMaskBG.Get()) copy->sprite = nullptr;
}
