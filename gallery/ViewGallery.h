#pragma once
// What the gallery entries of the red-packet views share: the view layer as the launcher
// makes it.
class ViewContoller;

namespace viewgallery {

// The layer, built once over the UI layer and published; null without its template.
ViewContoller* EnsureViewLayer();

}  // namespace viewgallery
