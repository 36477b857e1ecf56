// The board figures' idle clips as a strip of poses: one row per figure, the figure on its
// cell at four times of its clip, so that the whole idle is seen in one still picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gallery/KitScreen.h"

namespace {

using namespace engine;

struct FigureRow {
    const char* label;
    const char* clip;    // the clip file under Prefabs/Board
    const char* sprite;  // the figure's art on the object itself, or on its `child`
    Vector2 size;
    const char* child = nullptr;  // the child the clip moves ("Figure", "Sparkle")
    const char* childSprite = nullptr;
    Vector2 childSize{};
};

const std::vector<FigureRow>& Rows() {
    static const std::vector<FigureRow> rows = {
        {"Rescue friend", "RescueFriendIdle", "Art/Board/Blocks/rescue_friend", {84, 84}},
        {"Rescue figure", "RescueGingerManIdle", nullptr, {84, 100}, "Figure", "Art/Board/rescue_figure", {50, 100}},
        {"Milk gate", "LollimereGateIdle", "Art/Board/milk_gate", {80, 80}},
        {"Rail portal", "RailPortalIdle", "Art/Board/portal_blue", {84, 84}},
        {"Drop entry", "BringDownEntryIdle", "Art/Board/marker_entry", {56, 56}},
        {"Drop exit", "BringDownExitIdle", "Art/Board/marker_exit", {56, 56}},
        {"Milk", "MilkIdle", "Art/Board/milk", {84, 84}, "Sparkle", "Art/Board/sparkle", {48, 48}},
        {"Board line", "BoardLineIdle", "Art/Board/Outline/outline_hb", {88, 88}},
    };
    return rows;
}

// The figure at `at`, posed at `phase` (0 to 1) of its clip by sampling it by hand.
void PlacePose(GameObject* parent, const FigureRow& row, const AnimationClip& clip, Vector2 at, float phase) {
    using kitscreen::PlaceImage;
    PlaceImage(parent, "Cell", "Art/Board/cell_light", at, {96, 96});
    GameObject* figure = kitscreen::Place(parent, "Pose", at, row.size);
    if (row.sprite) {
        auto* img = figure->AddComponent<Image>();
        img->sprite = Sprite::Named(row.sprite);
        img->raycastTarget = false;
    }
    if (row.child) PlaceImage(figure, row.child, row.childSprite, {0, 0}, row.childSize);
    auto* player = figure->AddComponent<Animation>();
    player->AddClip(clip);
    if (!player->Play(clip.name)) return;
    AnimationState* state = player->GetState(clip.name);
    state->time = phase * clip.Length();
    player->Sample();
    player->Stop();
}

void BuildFigureScreen() {
    using kitscreen::PlaceImage;
    using kitscreen::PlaceText;
    GameObject* canvas = kitscreen::ScreenCanvas("FigureCanvas");
    const Color blue(0.09f, 0.29f, 0.61f, 1);
    PlaceText(canvas, "Board figures", {0, 500}, {600, 90}, 52, Color::white(), blue);

    const std::vector<FigureRow>& rows = Rows();
    const float rowHeight = 118, top = 400;
    const float phases[] = {0.1f, 0.35f, 0.6f, 0.85f};
    for (size_t i = 0; i < rows.size(); ++i) {
        const FigureRow& row = rows[i];
        const float y = top - rowHeight * static_cast<float>(i);
        Image* panel = PlaceImage(canvas, "Row", "Art/UI/panel", {0, y}, {600, rowHeight - 10}, Image::Type::Sliced);
        PlaceText(panel->gameObject(), row.label, {-196, 0}, {190, 60}, 24, blue, Color::white());
        std::shared_ptr<const AnimationClip> clip = AnimationClip::Load(std::string("Prefabs/Board/") + row.clip);
        if (!clip) continue;  // reported by the load
        for (int k = 0; k < 4; ++k)
            PlacePose(panel->gameObject(), row, *clip, {-56.0f + 100.0f * static_cast<float>(k), 0}, phases[k]);
    }
}

VEX_GALLERY_ENTRY(ShowBoardFigures, "board:figures",
                  "each board figure's idle clip on its cell, posed at four times of the clip") {
    BuildFigureScreen();
}

}  // namespace
