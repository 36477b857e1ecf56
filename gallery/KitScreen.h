#pragma once
// The art style's starter set as one screen (the gallery's "kit" entry) and the small helpers
// that place its pieces: a UI object, an image and an outlined display text on a parent.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kitscreen {

engine::GameObject* Place(engine::GameObject* parent, const char* name, engine::Vector2 at, engine::Vector2 size);
// An image that takes no pointer events.
engine::Image* PlaceImage(engine::GameObject* parent, const char* name, const char* sprite, engine::Vector2 at,
                          engine::Vector2 size, engine::Image::Type type = engine::Image::Type::Simple);
// A centred, bold display text with an outline, taking no pointer events.
engine::Text* PlaceText(engine::GameObject* parent, const std::string& text, engine::Vector2 at, engine::Vector2 size,
                        int fontSize, engine::Color color, engine::Color outline);
// A gallery screen's canvas (640x1136 reference, matching width at 0 or height at 1) with the
// lobby's gradient over the whole screen.
engine::GameObject* ScreenCanvas(const char* name, float matchWidthOrHeight = 0);
// The starter set's screen on a canvas of its own (the returned object), with the shipped texts.
engine::GameObject* BuildKitScreen();

}  // namespace kitscreen
