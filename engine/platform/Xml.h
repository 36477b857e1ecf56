#pragma once
// A small XML reader over pugixml: load a document from text or a file, walk its elements,
// read attributes and texts. A null element answers empty texts and null children, so a chain
// of look-ups never needs a check in between. No DTD or external entity is ever processed.
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : node_(node) {}

    bool IsNull() const { return !node_ || node_.type() != pugi::node_element; }
    explicit operator bool() const { return !IsNull(); }

    std::string Name() const;
    bool HasAttribute(std::string_view name) const;
    std::string Attribute(std::string_view name, std::string_view fallback = "") const;
    // All text inside the element, markup removed ("a<b>c</b>" gives "ac").
    std::string Text() const;

    // First child element of that name, or null.
    XmlElement Child(std::string_view name) const;
    // Child elements in document order; all of them when name is empty.
    std::vector<XmlElement> Children(std::string_view name = "") const;
    // Flat key/value form: each child element's name maps to its text; the first of a name wins.
    std::map<std::string, std::string> ChildTexts() const;

    pugi::xml_node Node() const { return node_; }

private:
    pugi::xml_node node_;
};

class XmlDocument {
public:
    // False (and one log line naming `what`) when the text is not well-formed XML.
    bool LoadText(std::string_view text, std::string_view what = "XML text");
    bool LoadFile(const std::string& path);

    bool IsLoaded() const { return loaded_; }
    const std::string& Error() const { return error_; }
    // The document's root element.
    XmlElement Root() const;
    // The first element of that name in document order, at any depth.
    XmlElement Find(std::string_view name) const;

private:
    std::shared_ptr<pugi::xml_document> doc_ = std::make_shared<pugi::xml_document>();
    bool loaded_ = false;
    std::string error_;
};

// Flat key/value document: the root element's children, name to text ({} when the text does
// not parse).
std::map<std::string, std::string> XmlToMap(std::string_view text, std::string_view what = "XML text");
// List document: one map per child of the element named `listName` (each of its children's
// names to their texts), in document order; empty when the list element is missing.
std::vector<std::map<std::string, std::string>> XmlToMapList(const XmlDocument& doc,
                                                             std::string_view listName);

}  // namespace engine
