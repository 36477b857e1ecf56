#pragma once
// The screen gallery: named entries, each a function that sets up one screen at rest with
// scripted data (a scene, a popup, a view, a template), so that it can be looked at and
// written to a picture. Entries register themselves from static initialisers beside the
// code they show:
//
//   VEX_GALLERY_ENTRY(ShowPopTip, "popup/PopTip", "a tip popup with a two-line message") {
//       ... build the screen ...
//   }
//
// An entry may declare the screen size it is made for (a landscape tool screen, say):
//
//   VEX_GALLERY_ENTRY_SIZED(ShowEditor, "maptool", "the level editor", 1280, 720) { ... }
//
// --show opens it at that size unless a size is given; entries without one follow the
// portrait default. Names are unique; a second registration of a name is refused and logged. Show runs an
// entry; an entry that throws is logged and reported as failed, the objects it made so far
// stay as they are.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Gallery {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool landscape() const { return width > height; }
        bool operator==(const Size&) const = default;
    };
    struct Entry {
        std::string name;
        std::string description;
        std::function<void()> setup;
        std::optional<Size> size;  // the screen it is made for; none: the portrait default
    };

    // False (and one error line) for an empty name, no function, a name already taken or a
    // size that is not positive.
    static bool Register(std::string name, std::string description, std::function<void()> setup,
                         std::optional<Size> size = std::nullopt);
    // Every name, sorted.
    static std::vector<std::string> List();
    // Null when there is none.
    static const Entry* Find(std::string_view name);
    // Runs the entry; false (logged) when it is unknown or fails.
    static bool Show(std::string_view name);
    // Removes an entry (tests); false when there was none.
    static bool Unregister(std::string_view name);
};

}  // namespace engine

#define VEX_GALLERY_CONCAT2(a, b) a##b
#define VEX_GALLERY_CONCAT(a, b) VEX_GALLERY_CONCAT2(a, b)
#define VEX_GALLERY_ENTRY(function, name, description)                                                      \
    static void function();                                                                                \
    [[maybe_unused]] static const bool VEX_GALLERY_CONCAT(function, _galleryRegistered) =                  \
        ::engine::Gallery::Register(name, description, &function);                                         \
    static void function()

#define VEX_GALLERY_ENTRY_SIZED(function, name, description, width, height)                                 \
    static void function();                                                                                \
    [[maybe_unused]] static const bool VEX_GALLERY_CONCAT(function, _galleryRegistered) =                  \
        ::engine::Gallery::Register(name, description, &function, ::engine::Gallery::Size{width, height});  \
    static void function()
