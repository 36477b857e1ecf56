/*
 * Turns JSON text into a tree of TemplateNode values, checking keys and value shapes but keeping
 * component fields as raw JSON. Parse reads one node through FromJson, while ParseScene walks the
 * "roots" array; both hand each node to ReadNode, which calls itself for children and finishes
 * with ReadPlacement. The readers stop at the first problem by throwing ParseError through Fail.
 * FromJson and ParseScene catch it, put the text in *error and return null, so a caller never
 * receives a half-read template.
 */
#include "engine/Template.h"

#include <exception>

#include "engine/JsonParse.h"

namespace engine {
namespace {

using nlohmann::json;

// Parse errors carry the JSON path of the offending entry.
struct ParseError {
    std::string text;
};

// Throwing lets the nested readers stop at any depth without passing a result back up. The callers
// build the path as they descend, which gives texts such as "root.children[2].rect.pivot: expected
// an array of 2 numbers".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError{where + ": " + what};
}

// Takes minCount to N numbers. Entries past the end of a shorter array keep what out already
// holds: an anchoredPosition of [10, 20], read with a minimum of 2, leaves z at its default 0.
template <size_t N>
void ReadFloats(const json& j, const std::string& where, std::array<float, N>& out,
                size_t minCount = N) {
    if (!j.is_array() || j.size() < minCount || j.size() > N) {
        Fail(where, "expected an array of " + std::to_string(minCount == N ? N : minCount) +
                        (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) Fail(where, "expected numbers");
        out[i] = j[i].get<float>();
    }
}

void ReadPlacement(const json& node, TemplateNode& out, const std::string& where) {
    bool hasTransform = node.contains("transform");
    bool hasRect = node.contains("rect");
    if (hasTransform && hasRect) Fail(where, "both \"transform\" and \"rect\" given");
    if (hasTransform) {
        const json& t = node["transform"];
        std::string w = where + ".transform";
        if (!t.is_object()) Fail(w, "expected an object");
        // Set as soon as the entry is an object, so an empty "transform": {} also counts as a
        // given placement, with default values.
        out.hasPlacement = true;
        for (auto& [key, value] : t.items()) {
            if (key == "position") ReadFloats(value, w + ".position", out.position);
            else if (key == "rotation") ReadFloats(value, w + ".rotation", out.rotation);
            else if (key == "scale") ReadFloats(value, w + ".scale", out.scale);
            else Fail(w, "unknown key \"" + key + "\"");
        }
    }
    if (hasRect) {
        const json& r = node["rect"];
        std::string w = where + ".rect";
        if (!r.is_object()) Fail(w, "expected an object");
        out.hasPlacement = true;
        out.isRect = true;
        for (auto& [key, value] : r.items()) {
            if (key == "anchorMin") ReadFloats(value, w + ".anchorMin", out.anchorMin);
            else if (key == "anchorMax") ReadFloats(value, w + ".anchorMax", out.anchorMax);
            else if (key == "pivot") ReadFloats(value, w + ".pivot", out.pivot);
            else if (key == "anchoredPosition")
                ReadFloats(value, w + ".anchoredPosition", out.anchoredPosition, 2);
            else if (key == "sizeDelta") ReadFloats(value, w + ".sizeDelta", out.sizeDelta);
            else if (key == "rotation") ReadFloats(value, w + ".rotation", out.rotation);
            else if (key == "scale") ReadFloats(value, w + ".scale", out.scale);
            else Fail(w, "unknown key \"" + key + "\"");
        }
    }
}

// Fills out in place; a key that is absent leaves the default, and the has... flags tell a given
// value from a default one. Roots start at depth 0 and each child adds 1, so depth 64 is still
// read and 65 fails, which bounds the recursion.
void ReadNode(const json& node, TemplateNode& out, const std::string& where, int depth) {
    if (depth > 64) Fail(where, "nested too deeply");
    if (!node.is_object()) Fail(where, "expected an object");
    for (auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string()) Fail(where + ".name", "expected a text");
            out.name = value.get<std::string>();
            out.hasName = true;
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(where + ".active", "expected true or false");
            out.active = value.get<bool>();
            out.hasActive = true;
        } else if (key == "tag") {
            if (!value.is_string()) Fail(where + ".tag", "expected a text");
            out.tag = value.get<std::string>();
            out.hasTag = true;
        } else if (key == "layer") {
            if (!value.is_number_integer()) Fail(where + ".layer", "expected an integer");
            out.layer = value.get<int>();
            out.hasLayer = true;
        } else if (key == "template") {
            // An empty path is refused because an empty templatePath is what marks an ordinary
            // node.
            if (!value.is_string() || value.get<std::string>().empty()) {
                Fail(where + ".template", "expected a resource path");
            }
            out.templatePath = value.get<std::string>();
        } else if (key == "transform" || key == "rect") {
            // read below
        } else if (key == "components") {
            if (!value.is_array()) Fail(where + ".components", "expected an array");
            for (size_t i = 0; i < value.size(); ++i) {
                std::string w = where + ".components[" + std::to_string(i) + "]";
                const json& c = value[i];
                if (!c.is_object()) Fail(w, "expected an object");
                if (!c.contains("type") || !c["type"].is_string() ||
                    c["type"].get<std::string>().empty()) {
                    Fail(w, "missing component \"type\"");
                }
                TemplateComponent comp;
                comp.type = c["type"].get<std::string>();
                for (auto& [fk, fv] : c.items()) {
                    if (fk == "type") continue;
                    if (fk == "enabled") {
                        if (!fv.is_boolean()) Fail(w + ".enabled", "expected true or false");
                        comp.enabled = fv.get<bool>();
                        continue;
                    }
                    // Kept unread: whether the type exists and knows this field is not checked
                    // here, so a misspelt field name still parses.
                    comp.fields[fk] = fv;
                }
                out.components.push_back(std::move(comp));
            }
        } else if (key == "children") {
            if (!value.is_array()) Fail(where + ".children", "expected an array");
            for (size_t i = 0; i < value.size(); ++i) {
                TemplateNode child;
                ReadNode(value[i], child, where + ".children[" + std::to_string(i) + "]",
                         depth + 1);
                out.children.push_back(std::move(child));
            }
        } else {
            Fail(where, "unknown key \"" + key + "\"");
        }
    }
    // Read after the loop because "transform" and "rect" exclude each other and have to be looked
    // at together.
    ReadPlacement(node, out, where);
    // Also left until all keys are read, so the order of keys in the file doesn't matter. Only
    // filled lists clash with "template"; an empty "children": [] beside it passes.
    if (!out.templatePath.empty() && (!out.components.empty() || !out.children.empty())) {
        Fail(where, "a \"template\" node takes no components or children of its own");
    }
}

// Takes the text after the last slash: "Prefabs/ButtonBooster" gives "ButtonBooster". An empty
// source, or one that ends in a slash, gives "GameObject".
std::string DefaultName(const std::string& source) {
    auto slash = source.rfind('/');
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    return name.empty() ? "GameObject" : name;
}

}  // namespace

std::shared_ptr<Template> Template::FromJson(const json& j, const std::string& source,
                                             std::string* error) {
    try {
        auto t = std::make_shared<Template>();
        t->source_ = source;
        TemplateNode root;
        // Set before ReadNode so that a "name" key replaces it. Without that key hasName stays
        // false, although the node does have a name.
        root.name = DefaultName(source);
        ReadNode(j, root, "root", 0);
        t->roots_.push_back(std::move(root));
        return t;
    } catch (const ParseError& e) {
        if (error) *error = e.text;
    } catch (const std::exception& e) {
        // Covers exceptions other than ParseError, such as those of the JSON library, so they too
        // end as an error text and a null result.
        if (error) *error = e.what();
    }
    return nullptr;
}

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& source,
                                          std::string* error) {
    std::string why;
    json j = ParseJsonQuiet<json>(text, &why);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON: " + why;
        return nullptr;
    }
    return FromJson(j, source, error);
}

std::shared_ptr<Template> Template::ParseScene(std::string_view text, const std::string& source,
                                               std::string* error) {
    std::string why;
    json j = ParseJsonQuiet<json>(text, &why);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON: " + why;
        return nullptr;
    }
    try {
        if (!j.is_object()) Fail("scene", "expected an object");
        for (auto& [key, value] : j.items()) {
            // Any other top-level key fails the whole scene, so a misspelt "roots" is reported by
            // its own name.
            if (key != "roots") Fail("scene", "unknown key \"" + key + "\"");
        }
        if (!j.contains("roots") || !j["roots"].is_array()) {
            Fail("scene", "expected \"roots\": [...]");
        }
        auto t = std::make_shared<Template>();
        t->source_ = source;
        t->scene_ = true;
        const json& roots = j["roots"];
        for (size_t i = 0; i < roots.size(); ++i) {
            // Unlike the root of a single template, a scene root without a "name" keeps the
            // default "GameObject". An empty "roots" array parses to a scene with no nodes, for
            // which root() must not be called.
            TemplateNode node;
            ReadNode(roots[i], node, "roots[" + std::to_string(i) + "]", 0);
            t->roots_.push_back(std::move(node));
        }
        return t;
    } catch (const ParseError& e) {
        if (error) *error = e.text;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

}  // namespace engine
