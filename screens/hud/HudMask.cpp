// The board background mask: a screen-sized alpha picture, open over the board's window and
// opaque elsewhere, that hides pieces entering the board while it changes in place.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGenerator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Texture.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/UIManager.h"
#include "ui/components/AspectCover.h"
#include "screens/hud/InGameUIOrientation.h"

namespace {

// Masks by kind and screen size: a sub-board change never takes a digging window, and a
// resized screen never takes a mask of another size.
using MaskKey = std::tuple<int, int, int>;
// The map is built on the first call and shared by each later one. The key holds the kind, then
// the width, then the height, and both the store and the lookup must fill it in that order.
std::map<MaskKey, std::shared_ptr<const engine::Sprite>>& Cache() {
    static std::map<MaskKey, std::shared_ptr<const engine::Sprite>> cache;
    return cache;
}

}  // namespace

// Drops the cache's hold on its sprites, so the next EnableGameCameraMasking measures the board
// again. A sprite that an image or the UIManager still holds lives on until they let it go.
void CPanelGameUI::ClearMaskCache() { Cache().clear(); }

// Turns viewport fractions (0 to 1) into pixel edges of the open window. Rows count upwards, so
// top is the larger number. A kind without a case here keeps the defaults of MaskWindow.
CPanelGameUI::MaskWindow CPanelGameUI::ComputeMaskWindow(GameCameraMaskingType type, int width, int height,
                                                         const MaskInputs& in) {
    MaskWindow w;
    const float sw = static_cast<float>(width);
    const float sh = static_cast<float>(height);
    switch (type) {
        case GameCameraMaskingType::Lollimere:
            // Upright screen: full width, between the two anchors. With a height of 2000 and
            // fractions 0.8 and 0.3, top is 1600 and bottom is 1600 - 0.5 * 2000 = 600.
            if (width < height) {
                w.top = in.topHeight * sh;
                w.bottom = w.top - (in.topHeight - in.bottomHeight) * sh;
                w.left = 0;
                w.right = sw;
            } else {
                // Wide or square screen: a window as wide as the screen is high, shifted with the
                // board. At 2000 x 1000, r is 0.5; a board at 0.5 gives 500 to 1500, and one at
                // 0.6 gives 700 to 1700.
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

// One byte per pixel, row after row from the bottom: 255 is opaque, 0 is open.
std::vector<uint8_t> CPanelGameUI::BuildMaskAlpha(int width, int height, const MaskWindow& w) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0)), 255);
    if (width <= 0 || height <= 0) return bytes;
    // One pass: each row is opaque, with the window's columns cleared on the rows it spans.
    const int j0 = std::max(0, static_cast<int>(std::ceil(w.left)));
    // Only whole pixel indices inside the window are opened, so edges at 10.2 and 20.7 clear
    // columns 11 to 20. The clamp is needed even for a full-width window, whose right edge equals
    // the width, one past the last column.
    const int j1 = std::min(width - 1, static_cast<int>(std::floor(w.right)));
    const int i0 = std::max(0, static_cast<int>(std::ceil(w.bottom)));
    const int i1 = std::min(height - 1, static_cast<int>(std::floor(w.top)));
    // A window wholly beside the screen leaves no columns, and std::fill must not get a reversed
    // range. Rows need no such test, since the loop below then does not run.
    if (j0 > j1) return bytes;
    for (int i = i0; i <= i1; ++i) {
        uint8_t* row = bytes.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
        std::fill(row + j0, row + j1 + 1, uint8_t{0});
    }
    return bytes;
}

// Measures the window with the cameras as they stand, builds the mask and puts it in the cache and
// the UIManager. It does not look in the cache first; EnableGameCameraMasking does. On failure it
// returns null and stores nothing, so a later call tries again.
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
        if (GameMain* game = GameMain::main.Get()) ui = game->UIGameCamera.Get();
        if (!ui) ui = FallbackUiCamera();
        // Both anchors are needed to give a height. If one is missing, or there is no camera, the
        // defaults of MaskInputs stand.
        if (ui && layout && layout->AnchorBoardPositionTop && layout->AnchorBoardPositionBottom) {
            in.topHeight = ui->WorldToViewportPoint(layout->AnchorBoardPositionTop->position()).y;
            in.bottomHeight = ui->WorldToViewportPoint(layout->AnchorBoardPositionBottom->position()).y;
        }
        // The anchors above belong to the HUD and go through its camera, while the board's group
        // goes through the main camera. Viewport fractions make the two comparable.
        if (main && group) in.boardViewportX = main->WorldToViewportPoint(group->transform()->position()).x;
    } else if (main && group) {
        const engine::Vector3 p = group->transform()->position();
        // The window is not centred on the group: it reaches m down and left but m - 1 up and
        // right. With m = 10 it runs from -10 to +9, 19 units each way.
        const float m = MaskBoardOffsetValue;
        in.digTop = main->WorldToViewportPoint(p + engine::Vector3{0, m - 1, 0}).y;
        in.digBottom = main->WorldToViewportPoint(p - engine::Vector3{0, m, 0}).y;
        in.digLeft = main->WorldToViewportPoint(p - engine::Vector3{m, 0, 0}).x;
        in.digRight = main->WorldToViewportPoint(p + engine::Vector3{m - 1, 0, 0}).x;
    }
    if (width <= 0 || height <= 0) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::Alpha8);
    if (!texture->LoadRawTextureData(BuildMaskAlpha(width, height, ComputeMaskWindow(maskingType, width, height, in)))) {
        engine::Log::Error("CPanelGameUI: the board mask could not be built");
        return nullptr;
    }
    auto sprite = engine::Sprites::Create(texture, engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                          engine::Vector2{0, 0});
    Cache()[{static_cast<int>(maskingType), width, height}] = sprite;
    UIManager::Instance()->spriteBGMaskPortrait = sprite;
    return sprite;
}

// Puts the mask up while the board changes, and takes the entry cover down;
// DisableGameCameraMasking is the counterpart. A cached mask keeps the window measured when it was
// built, because the board's position is not part of the key.
void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType maskingType) {
    const MaskKey key{static_cast<int>(maskingType), engine::Device::ScreenWidth(), engine::Device::ScreenHeight()};
    std::shared_ptr<const engine::Sprite> sprite;
    if (auto it = Cache().find(key); it != Cache().end()) sprite = it->second;
    if (!sprite) sprite = InitGameCameraMasking(maskingType);
    if (engine::Image* mask = ImageBGMask.Get()) mask->sprite = sprite;
    // The copy shows the same picture as the background, and the next line gives its canvas the
    // same width or height matching, so that the two scale alike.
    if (engine::Image* copy = ImageGameMaskBG.Get()) copy->sprite = ImageGameBG ? ImageGameBG->sprite : nullptr;
    if (BGCanvasScaler && BGMaskCanvasScaler) BGMaskCanvasScaler->matchWidthOrHeight = BGCanvasScaler->matchWidthOrHeight;
    if (engine::GameObject* obj = ObjBGMask.Get()) obj->SetActive(true);
    UncoverBoardEntries();
}

void CPanelGameUI::DisableGameCameraMasking() {
    if (engine::GameObject* obj = ObjBGMask.Get()) obj->SetActive(false);
    if (engine::Image* copy = ImageGameMaskBG.Get()) copy->sprite = nullptr;
    // The board that moved in has generators of its own.
    CoverBoardEntries();
}

// ---- board entry cover ----

namespace {

// The frame's outer band beyond the cells' edge, left to the frame (drawn over the chips).
constexpr float kFrameBand = 3;
// How far upstream of a generator new chips can stand, in cells: one above a chip still falling.
constexpr float kEntryCells = 2.5f;

}  // namespace

// Finds the places just outside the board where generators make their chips, as world-space boxes
// with left below right and bottom below top. A generator gives at most one box, and without a
// board the list is empty.
std::vector<CPanelGameUI::WorldBox> CPanelGameUI::BoardEntryBoxes() {
    std::vector<WorldBox> boxes;
    BoardManager* board = BoardManager::main.Get();
    if (!board) return boxes;
    const float cell = BoardManager::slotoffset, half = cell / 2;
    for (Slot* slot : board->AllSlots()) {
        SlotGenerator* gen = slot->GetComponent<SlotGenerator>();
        if (!gen) continue;
        // Only the direction of the offset counts, so it is cut to a step of -1, 0 or 1 per axis
        // that can be added to slot coordinates.
        const int dx = gen->vCreateOffset.x > 0 ? 1 : gen->vCreateOffset.x < 0 ? -1 : 0;
        const int dy = gen->vCreateOffset.y > 0 ? 1 : gen->vCreateOffset.y < 0 ? -1 : 0;
        if (dx == 0 && dy == 0) continue;
        const engine::Vector3 at = slot->transform()->position();
        // The upstream run of cells outside the board, cut at the first cell of the board.
        float reach = 0;
        // With nothing in the way, reach goes 1, 2, then 2.5, as the third step is capped. A board
        // cell at k = 2 stops it at 1; one at k = 1 leaves 0, and the generator gets no box.
        for (int k = 1; k <= 3 && reach < kEntryCells; ++k) {
            if (board->GetSlot(slot->x + dx * k, slot->y + dy * k)) break;
            reach = std::min(kEntryCells, static_cast<float>(k));
        }
        if (reach <= 0) continue;
        // Along the run: from the generator's edge (less the frame band) to the reach.
        const float nearEdge = half + kFrameBand, farEdge = half + reach * cell;
        // Across it: the cell's width, less the frame band where a neighbour cell has a frame.
        const int px = dy != 0 ? 1 : 0, py = dx != 0 ? 1 : 0;
        // Looks at the cells beside the first upstream cell. Side A is the positive side (right of
        // a vertical run, above a horizontal one) and side B the negative, so A trims right or top
        // and B trims left or bottom.
        const bool sideA = board->GetSlot(slot->x + dx + px, slot->y + dy + py) != nullptr;
        const bool sideB = board->GetSlot(slot->x + dx - px, slot->y + dy - py) != nullptr;
        const float acrossA = half - (sideA ? kFrameBand : 0), acrossB = half - (sideB ? kFrameBand : 0);
        WorldBox b;
        if (dy != 0) {
            b.left = at.x - acrossB;
            b.right = at.x + acrossA;
            // The direction decides which of the two edges is the lower one. For a cell of 80, a
            // reach of 2.5 and a slot at y = 100, an upward run spans 143 to 340 and a downward
            // one -140 to 57.
            b.bottom = dy > 0 ? at.y + nearEdge : at.y - farEdge;
            b.top = dy > 0 ? at.y + farEdge : at.y - nearEdge;
        } else {
            b.bottom = at.y - acrossB;
            b.top = at.y + acrossA;
            b.left = dx > 0 ? at.x + nearEdge : at.x - farEdge;
            b.right = dx > 0 ? at.x + farEdge : at.x - nearEdge;
        }
        boxes.push_back(b);
    }
    return boxes;
}

namespace {

// A box's rows and columns on the mask (inclusive); empty when j0 > j1 or i0 > i1.
struct CoverRect {
    int j0, j1, i0, i1;
};

// Projects two opposite corners of each box to screen pixels and subtracts the origin, the mask's
// lower left corner on the screen, since the mask need not start at the screen's corner.
std::vector<CoverRect> CoverRects(int width, int height, engine::Vector2 origin,
                                  const std::vector<CPanelGameUI::WorldBox>& boxes, const engine::Camera& cam) {
    std::vector<CoverRect> rects;
    rects.reserve(boxes.size());
    for (const CPanelGameUI::WorldBox& b : boxes) {
        const engine::Vector3 lo = cam.WorldToScreenPoint({b.left, b.bottom, 0}) - engine::Vector3{origin.x, origin.y, 0};
        const engine::Vector3 hi = cam.WorldToScreenPoint({b.right, b.top, 0}) - engine::Vector3{origin.x, origin.y, 0};
        // Rounds outwards, so a pixel that the box touches even partly is taken: 10.2 to 20.7
        // gives columns 10 to 20, and 10 to 20 gives 10 to 19. Minimum and maximum put the corners
        // in order, and a box beyond the mask comes out empty.
        rects.push_back({std::max(0, static_cast<int>(std::floor(std::min(lo.x, hi.x)))),
                         std::min(width - 1, static_cast<int>(std::ceil(std::max(lo.x, hi.x))) - 1),
                         std::max(0, static_cast<int>(std::floor(std::min(lo.y, hi.y)))),
                         std::min(height - 1, static_cast<int>(std::ceil(std::max(lo.y, hi.y))) - 1)});
    }
    return rects;
}

// Starts from 255 throughout and writes 0 inside the boxes; where boxes overlap, the same bytes
// are simply cleared again.
std::vector<uint8_t> FillCoverAlpha(int width, int height, const std::vector<CoverRect>& rects) {
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned counts.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 255);
    if (width <= 0 || height <= 0) return bytes;
    for (const CoverRect& r : rects) {
        // The column test keeps a reversed range away from std::fill when a box is empty across
        // but not in height.
        for (int i = r.i0; i <= r.i1 && r.j0 <= r.j1; ++i) {
            uint8_t* row = bytes.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
            std::fill(row + r.j0, row + r.j1 + 1, uint8_t{0});
        }
    }
    return bytes;
}

}  // namespace

// Does in one call the two steps that CoverBoardEntries splits between placing the cover and first
// drawing it.
std::vector<uint8_t> CPanelGameUI::BuildCoverAlpha(int width, int height, engine::Vector2 origin,
                                                   const std::vector<WorldBox>& boxes, const engine::Camera& cam) {
    return FillCoverAlpha(width, height, CoverRects(width, height, origin, boxes, cam));
}

// Builds the cover for the board as it stands. The state for KeepBoardCover is recorded before any
// early return, so that even with nothing to show now, a later move or resize tries again.
void CPanelGameUI::CoverBoardEntries() {
    coverWanted_ = true;
    coverMoving_ = false;
    coverBoxes_ = BoardEntryBoxes();
    coverGenerators_.clear();
    // Generators that gave no box are watched too, because a move can change which boxes are
    // needed.
    if (BoardManager* board = BoardManager::main.Get())
        for (Slot* slot : board->AllSlots())
            if (slot->GetComponent<SlotGenerator>()) coverGenerators_.emplace_back(slot, slot->transform()->position());
    engine::Image* cover = ImageBoardCover.Get();
    engine::Camera* cam = engine::Camera::main();
    coverWidth_ = engine::Device::ScreenWidth();
    coverHeight_ = engine::Device::ScreenHeight();
    if (!cover) return;
    if (coverBoxes_.empty() || !cam || !ImageGameBG || !ImageGameBG->sprite) {
        cover->gameObject()->SetActive(false);
        return;
    }
    // The mask spans the cover's own rectangle, which may reach beyond the screen.
    cover->sprite = ImageGameBG->sprite;
    // The fit may change the rectangle, so it has to run before the corners are read below.
    if (AspectCover* fit = cover->GetComponent<AspectCover>()) fit->Fit();
    engine::Canvas* canvas = cover->canvas();
    engine::Camera* ui = canvas ? canvas->rootCanvas()->renderCamera() : nullptr;
    engine::Vector3 corners[4];
    cover->rectTransform()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite ones. Without a render camera the corners are taken as screen
    // pixels already.
    const engine::Vector3 lo = ui ? ui->WorldToScreenPoint(corners[0]) : corners[0];
    const engine::Vector3 hi = ui ? ui->WorldToScreenPoint(corners[2]) : corners[2];
    // A cover from -20 to 1100 is 1120 pixels wide, and screen column 0 then falls on mask column
    // 20.
    const int width = static_cast<int>(std::lround(hi.x - lo.x)), height = static_cast<int>(std::lround(hi.y - lo.y));
    if (width <= 0 || height <= 0) {
        cover->gameObject()->SetActive(false);
        return;
    }
    // The boxes' places on the mask are taken now, with the camera as it stands; the pixels
    // are made when the cover is first drawn (a headless play draws nothing).
    auto mask = engine::Texture2D::Deferred(
        width, height, engine::TextureFormat::Alpha8,
        [width, height, rects = CoverRects(width, height, {lo.x, lo.y}, coverBoxes_, *cam)] {
            // The function works on its own copies of the size and the rectangles, so it needs
            // neither the board nor the camera when it runs later.
            return FillCoverAlpha(width, height, rects);
        });
    cover->sprite = ImageGameBG->sprite;
    cover->cutoutMask = mask;
    cover->gameObject()->SetActive(true);
}

// Clearing the wish matters as much as hiding the object: otherwise KeepBoardCover could bring the
// cover back during a board change.
void CPanelGameUI::UncoverBoardEntries() {
    coverWanted_ = false;
    if (engine::Image* cover = ImageBoardCover.Get()) cover->gameObject()->SetActive(false);
}

// Follows the board between calls. The first call that sees a move hides the cover, further moves
// keep it hidden, and the first call without one rebuilds it.
void CPanelGameUI::KeepBoardCover() {
    engine::Image* cover = ImageBoardCover.Get();
    if (!coverWanted_ || !cover) return;
    // The mask was made for the old screen size, so it is rebuilt at once without waiting for the
    // generators to rest.
    if (engine::Device::ScreenWidth() != coverWidth_ || engine::Device::ScreenHeight() != coverHeight_) {
        CoverBoardEntries();
        return;
    }
    // Cheap each frame: only the generators' places are compared with those the cover was made for.
    bool moved = false;
    for (auto& [slot, at] : coverGenerators_) {
        Slot* s = slot.Get();
        const engine::Vector3 now = s ? s->transform()->position() : engine::Vector3{1e9f, 1e9f, 0};
        if (now.x != at.x || now.y != at.y) {
            // Each place is compared with the previous call's, not with the one at build time;
            // otherwise a board that had moved would never count as still.
            at = now;
            moved = true;
        }
    }
    if (moved) {
        // Moving: no cover until the generators stand still for a frame.
        coverMoving_ = true;
        cover->gameObject()->SetActive(false);
    } else if (coverMoving_) {
        coverMoving_ = false;
        CoverBoardEntries();
    }
}
