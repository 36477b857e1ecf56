#pragma once
// Screen templates: JSON object trees that Instantiate turns into live objects (views,
// popups, HUD parts, board pieces), and scene files made of the same nodes.
//
// A template file holds one node; a scene file holds {"roots": [node, ...]}. A node:
//
//   {
//     "name": "PopupMessage",            text; the root defaults to the file name
//     "active": true,                    own active flag, default true
//     "tag": "Untagged", "layer": 5,     optional
//     "transform": {                     local placement (all optional)
//       "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]
//     },
//     "rect": {                          instead of "transform": a RectTransform
//       "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 0] or [x, y, z], "sizeDelta": [100, 100],
//       "rotation": [0, 0, 0], "scale": [1, 1, 1]
//     },
//     "components": [
//       {"type": "Image", "enabled": true, "color": [1, 1, 1, 0.5], "sprite": "UI/frame"},
//       {"type": "PopupMessage", "textTitle": "Frame/TextTitle", "closeButton": "Frame/Close"},
//       {"type": "Button", "onClick": ["Frame:PopupMessage.OnEventClose"]}
//     ],
//     "children": [ node, ... ]
//   }
//
// A node may also stand for a whole other template: {"template": "Prefabs/ButtonBooster"}
// with optional "name", "active", "transform" / "rect" that override the template's root.
//
// Component fields are the ones the component class lists in its field table (see
// TypeRegistry.h); a key the table does not know is an error. Values by field kind:
// numbers; true/false; texts; colours [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB[AA]";
// vectors [x, y] / [x, y, z]; enums as ints; sprites and audio clips by resource path;
// templates by resource path; lists as JSON arrays; null for "none".
// Object references are paths inside the template: "" or "." is the template's root,
// "Frame/TextTitle" a descendant found by child names from the root. In a scene file the
// first segment names a root object. A component reference is the path of its object,
// optionally followed by ":TypeName" to pick a component by its registered type; without
// it the first component of the field's type is taken.
// Event bindings are lists of calls, each "Path:TypeName.Method" (the type may be left
// out: "Path.Method" takes the first component of the object that has the method), or an
// object {"target": "Path", "component": "TypeName", "method": "Method", "arg": value}
// where "arg" is a constant int, float, bool or text passed to a method of one argument.
//
// A template that does not parse, names an unknown component type or field, holds a value
// of the wrong kind or a reference that finds nothing gives one error line and no object.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct ComponentPlan;  // Instantiate.cpp
}

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();  // every key but "type" and "enabled"
    // What Instantiate made of the entry the first time: the type, its fields and the values
    // read once. Rebuilt when the file look-ups it was read under are forgotten. Main thread.
    mutable std::shared_ptr<const detail::ComponentPlan> plan;
};

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    std::string tag;
    int layer = 0;
    bool hasTag = false, hasLayer = false;

    // Placement; `isRect` selects a RectTransform.
    bool isRect = false;
    bool hasPlacement = false;  // a "transform" or "rect" entry was given
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> rotation{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 2> anchorMin{0.5f, 0.5f};
    std::array<float, 2> anchorMax{0.5f, 0.5f};
    std::array<float, 2> pivot{0.5f, 0.5f};
    std::array<float, 3> anchoredPosition{0, 0, 0};
    std::array<float, 2> sizeDelta{100, 100};

    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    // Non-empty: this node is an instance of the named template; name, active and
    // placement above override its root when given.
    std::string templatePath;
    bool hasName = false, hasActive = false;
};

class Template {
public:
    // Parses a template (one node). `source` names it in error texts and is the root's
    // default name (its last path segment). Null and *error set when it does not parse.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& source,
                                           std::string* error);
    static std::shared_ptr<Template> FromJson(const nlohmann::json& json,
                                              const std::string& source, std::string* error);
    // Parses a scene file ({"roots": [...]}): each root becomes a node of `roots()`.
    static std::shared_ptr<Template> ParseScene(std::string_view text, const std::string& source,
                                                std::string* error);

    const std::string& source() const { return source_; }
    const TemplateNode& root() const { return roots_.front(); }
    const std::vector<TemplateNode>& roots() const { return roots_; }
    bool isScene() const { return scene_; }

private:
    std::string source_;
    std::vector<TemplateNode> roots_;
    bool scene_ = false;
};

}  // namespace engine
