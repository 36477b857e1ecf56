#pragma once
// Sample screens of the popup layer and the coin bar, each at rest with sample data: the
// entries of the screen gallery and the subjects of the layout checks.
#include <functional>
#include <vector>

#include "ui/Popup.h"
#include "ui/PopupType.h"

namespace engine {
class Scene;
}

namespace popupgallery {

// Every popup type that has a template.
std::vector<PopupType> ShownTypes();
// Builds the first-load scene's UI part (event system, UI manager and coin bar, popup
// canvas, overlay) into the scene when no popup canvas exists yet; false when it fails.
bool EnsureUiLayer(engine::Scene* scene = nullptr);
// Opens the popup with sample data; null when it does not open.
Popup* ShowPopup(PopupType type);
// Shows the coin bar over an empty screen.
void ShowCoinBar();
// Loads the lobby (or a level with its HUD) and, once it is up and at rest, runs show: the
// backdrop of a sample that belongs over a real screen. notBefore: seconds to wait at least.
void ShowOverBackdrop(bool level, std::function<void()> show, float notBefore = 0);

}  // namespace popupgallery
