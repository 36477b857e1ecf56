#pragma once
// The lobby's two side columns of round buttons: the lobby's own (daily spin, offer, VIP, ...)
// and below them the red-packet hub's (gift, level cash, check-in, ...), in that order. Only
// the buttons shown take a place, one every kStep from the first place down; once the next
// would reach the play bar (which rises with a banner) the column goes on in a second column
// beside it, so no two buttons share a place and none lies on the bar. The hub's score-video
// offer rides on the bar: it keeps its height over the bar when the bar rises.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

class LobbySideColumns : public engine::Behaviour {
public:
    // The lobby's columns; their children are laid out in their order.
    engine::Ref<engine::RectTransform> sideLeft;
    engine::Ref<engine::RectTransform> sideRight;
    // The play bar: no button reaches below its top.
    engine::Ref<engine::RectTransform> panelMenu;

    // The first place's centre in the columns' space, the distance between places, how far a
    // second column sits inwards, and what a button with its label reaches below its centre.
    static constexpr float kFirstY = 180.0f;
    static constexpr float kStep = 130.0f;
    static constexpr float kInward = 112.0f;
    static constexpr float kReachBelow = 76.0f;
    static constexpr float kBarGap = 6.0f;
    // The score-video offer's centre over the bar's centre.
    static constexpr float kOfferOverBar = 36.0f;

    // The places of `count` buttons for a bar whose top lies at `barTop`, as (x, y) offsets
    // in the columns' space, x inwards from the column.
    static std::vector<engine::Vector2> Places(int count, float barTop);
    // Lays both columns out now.
    void Layout();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("sideLeft", &LobbySideColumns::sideLeft);
        f.Field("sideRight", &LobbySideColumns::sideRight);
        f.Field("panelMenu", &LobbySideColumns::panelMenu);
    }

protected:
    void LateUpdate() override { Layout(); }

private:
    void KeepOnBar(engine::RectTransform* bar, engine::Transform* hubRoot);
};
