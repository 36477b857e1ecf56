#pragma once
// What the gallery entries of the red-packet views share: the view layer as the launcher
// makes it.
class RedPacketData;
class ScoreCenterManager;
class ViewContoller;

namespace viewgallery {

// The layer, built once over the UI layer and published; null without its template.
ViewContoller* EnsureViewLayer();

// The published reward client, else one made here whose session never starts (nothing is
// sent): the entries set what their views read on it.
RedPacketData* ClosedRewardClient();

// The points centre over the lobby, as the view layer creates it once the feature is open;
// null without the layer.
ScoreCenterManager* PointsCentreOverLobby();

}  // namespace viewgallery
