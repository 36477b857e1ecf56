#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void UIManager::HideCoinCurrentMenuLayer() {
    engine::Canvas* canvas = coinCurrentMenuCanvas.Get();
    if (!canvas) return;
    if (engine::Transform* parent = canvas->transform()->parent()) parent->gameObject()->SetActive(false);
}
