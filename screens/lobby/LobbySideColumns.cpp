/*
 * Each late update sets the score-video offer over the bar, then gathers each side's shown buttons
 * and hands out places by their count. Lobby and hub buttons go into one vector, which is what
 * makes them share a single run of places. Places are worked out in the lobby column's space and
 * carried through world space into each button's own parent, so no button has to change its
 * parent.
 */
#include "screens/lobby/LobbySideColumns.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "redpacket/ButtonRedPacket.h"

VEX_REGISTER_COMPONENT(LobbySideColumns);

namespace {

// A place is taken by a shown object that holds a shown button (the gift's panel stays on
// after the gift is gone).
bool SideColumnShown(engine::Transform* t) {
    if (!t->gameObject()->activeSelf()) return false;
    auto* button = t->gameObject()->GetComponentInChildren<engine::Button>(false);
    return button && button->gameObject()->activeInHierarchy();
}

void SideColumnCollect(engine::Transform* column, std::vector<engine::RectTransform*>& out) {
    if (!column || !column->gameObject()->activeInHierarchy()) return;
    for (int i = 0; i < column->childCount(); ++i) {
        engine::Transform* child = column->GetChild(i);
        if (engine::RectTransform* rt = child->gameObject()->rectTransform(); rt && SideColumnShown(child)) out.push_back(rt);
    }
}

}  // namespace

std::vector<engine::Vector2> LobbySideColumns::Places(int count, float barTop) {
    std::vector<engine::Vector2> places;
    // At least one place per column, however short the screen.
    const float lowest = std::min(kFirstY, barTop + kBarGap + kReachBelow);
    // For a bar top of -300 the lowest centre allowed is -300 + 6 + 76 = -218. Places fall at 180,
    // 50, -80 and -210; the next, -340, is too low, so the fifth button goes to (112, 180).
    int row = 0, column = 0;
    for (int i = 0; i < count; ++i) {
        float y = kFirstY - kStep * static_cast<float>(row);
        if (row > 0 && y < lowest) {
            ++column;
            row = 0;
            y = kFirstY;
        }
        places.push_back({kInward * static_cast<float>(column), y});
        ++row;
    }
    return places;
}

void LobbySideColumns::Layout() {
    engine::RectTransform* bar = panelMenu.Get();
    ButtonRedPacket* hub = ButtonRedPacket::instance.Get();
    engine::Transform* hubRoot = hub ? hub->transform() : nullptr;
    KeepOnBar(bar, hubRoot);
    struct ColumnSide {
        engine::RectTransform* lobby;
        const char* hubColumn;
        float inward;
    };
    // Places count x inwards, so the right side turns the sign: its second column lies at -112,
    // the left one's at 112.
    for (const ColumnSide& side : {ColumnSide{sideLeft.Get(), "Left", 1.0f}, ColumnSide{sideRight.Get(), "Right", -1.0f}}) {
        if (!side.lobby) continue;
        std::vector<engine::RectTransform*> buttons;
        SideColumnCollect(side.lobby, buttons);
        SideColumnCollect(hubRoot ? hubRoot->Find(side.hubColumn) : nullptr, buttons);
        // The bar's top edge in the column's space.
        float barTop = -1e9f;
        // Without a bar the top stays far below, and the buttons run on in one column.
        if (bar) {
            engine::Vector3 corners[4];
            bar->GetWorldCorners(corners);
            barTop = side.lobby->InverseTransformPoint(corners[1]).y;
        }
        const std::vector<engine::Vector2> places = Places(static_cast<int>(buttons.size()), barTop);
        for (size_t i = 0; i < buttons.size(); ++i) {
            engine::RectTransform* rt = buttons[i];
            // The hub's columns have the lobby's frame, but go through the world all the same.
            const engine::Vector3 world =
                side.lobby->TransformPoint(engine::Vector3(places[i].x * side.inward, places[i].y, 0));
            engine::Transform* parent = rt->parent();
            const engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
            // The parent's local point is used as an anchored position; the two agree only for a
            // button anchored at its parent's pivot.
            const engine::Vector2 want(local.x, local.y);
            if (rt->anchoredPosition() != want) rt->SetAnchoredPosition(want);
        }
    }
}

void LobbySideColumns::KeepOnBar(engine::RectTransform* bar, engine::Transform* hubRoot) {
    engine::Transform* offer = hubRoot ? hubRoot->Find("scoreVideo") : nullptr;
    engine::RectTransform* rt = offer ? offer->gameObject()->rectTransform() : nullptr;
    engine::Transform* parent = rt ? rt->parent() : nullptr;
    if (!bar || !rt || !parent) return;
    // Only the height changes. The offset is added in the parent's space, so it scales with the
    // hub, and the small tolerance keeps rounding in the conversions from causing a write every
    // frame.
    const engine::Vector3 local = parent->InverseTransformPoint(rt->position());
    const float want = parent->InverseTransformPoint(bar->position()).y + kOfferOverBar;
    if (std::abs(local.y - want) < 1e-3f) return;
    rt->SetPosition(parent->TransformPoint(engine::Vector3(local.x, want, local.z)));
}
