// Gallery entries of the scratch card: the card as it opens and half scratched, and the
// double-reward view of a points prize and of scratch cash.
#include <algorithm>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "monetization/FunctionLimitData.h"
#include "screens/views/DrawMask.h"
#include "screens/views/ScratchCardView.h"
#include "ui/ViewContoller.h"

namespace {

// A reward client of 123456 points whose session stays closed: nothing is sent.
void ScratchAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
}

// Opens a card over the lobby and hands back the view's shared instance, read only after
// CreateView. The result is null without a view layer and may be null if no card came up, so a
// caller that goes on to use it must check.
ScratchCardView* ScratchCardOverLobby(int type, int cate, int count) {
    ScratchAccount();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    lobbygallery::ShowLobbyAt(40);
    // Seeded just before the view is created, so that random draws made while the card is built
    // repeat from run to run. A draw added in between would change the card.
    engine::Random::InitState(7);
    layer->CreateView(ENUM_VIEWS::ScratchCardView, ViewParams{{"type", type}, {"cate", cate}, {"count", count}, {"scratchId", 2}});
    return ScratchCardView::instance.Get();
}

// A finger stroke through the points, in screen pixels, a few pixels a frame.
void ScratchStroke(DrawMask* mask, const std::vector<engine::Vector2>& points) {
    if (!mask || points.empty()) return;
    // The three flags are pressed, held and released: pressed is set on this call alone, held on
    // all but the last, released on the last.
    mask->Stroke(true, true, false, points[0]);
    mask->Stroke(false, true, false, points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const engine::Vector2 a = points[i - 1], b = points[i];
        // One step per 12 pixels, rounded down: 100 pixels give 8 steps of 12.5. The minimum of 1
        // keeps the division below valid when two points coincide.
        const int steps = std::max(1, static_cast<int>(engine::Vector2::Distance(a, b) / 12.0f));
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            mask->Stroke(false, true, false, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    mask->Stroke(false, false, true, points.back());
}

}  // namespace

VEX_GALLERY_ENTRY(ShowScratchCard, "view:33", "the scratch card as it opens: a $5 card, nine cells under the silver") {
    ScratchCardOverLobby(2, 0, 600);
}

VEX_GALLERY_ENTRY(ShowScratchCardHalf, "view:33:half", "the scratch card half scratched: two cells cleared, the prize still hidden") {
    ScratchCardView* view = ScratchCardOverLobby(3, 0, 600);
    // Positions are read as three rows of three, up to index 8.
    if (!view || view->posConfigList.size() < 9) return;
    DrawMask* mask = view->drawMask.Get();
    if (!mask) return;
    mask->Prepare();
    // Scratch the row without the prize, and half of the next one.
    const int row = view->rewardIndexPos / 3 == 0 ? 2 : 0;
    const int next = row == 0 ? 1 : 1;
    std::vector<engine::Vector2> zigzag;
    for (int c = 0; c < 3; ++c) {
        // A prize at index 1 makes row 2, cells 6 to 8; a prize at 4 or 7 makes row 0, cells 0 to
        // 2.
        const engine::Vector2 p = view->posConfigList[row * 3 + c].pos;
        // Five points per cell, x from -24 to +24 and y at +40, -40, +40, -40, +40. Comparing the
        // remainder with 0 also works for the negative k.
        for (int k = -2; k <= 2; ++k) zigzag.push_back({p.x + k * 12.0f, p.y + (k % 2 == 0 ? 40.0f : -40.0f)});
    }
    ScratchStroke(mask, zigzag);
    std::vector<engine::Vector2> half;
    for (int c = 0; c < 3; ++c) {
        if (next * 3 + c == view->rewardIndexPos) continue;
        const engine::Vector2 p = view->posConfigList[next * 3 + c].pos;
        // Just one slanting line per cell, 80 across and 30 down or up, about 85 pixels and so 7
        // steps, which leaves much of the cell covered.
        half.push_back({p.x - 50, p.y + 20});
        half.push_back({p.x + 30, p.y - 10});
    }
    ScratchStroke(mask, half);
}

VEX_GALLERY_ENTRY(ShowVideoDoubleReward, "view:36", "the scratch double-reward view of a points prize: $0.60, doubling by a video") {
    ScratchAccount();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    lobbygallery::ShowLobbyAt(40);
    // A shared static: set before the view is created, and it keeps this value after the entry.
    FunctionLimitData::normalCloseRate = 1;
    // The unit of rewardNum depends on ResKey: here 6000 shows as $0.60, so 10000 to the dollar.
    layer->CreateView(ENUM_VIEWS::VideoDoubleRewardView, ViewParams{{"ResKey", 111}, {"rewardNum", 6000}, {"scratchId", 2}});
}

VEX_GALLERY_ENTRY(ShowVideoDoubleRewardMoney, "view:36:moneypage", "the scratch double-reward view of scratch cash: a $2.50 voucher") {
    ScratchAccount();
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return;
    lobbygallery::ShowLobbyAt(40);
    FunctionLimitData::normalCloseRate = 1;
    // With this ResKey the number counts hundredths: 250 is the $2.50 voucher.
    layer->CreateView(ENUM_VIEWS::VideoDoubleRewardView, ViewParams{{"ResKey", 113}, {"rewardNum", 250}, {"scratchId", 2}});
}
