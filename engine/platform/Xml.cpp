/*
 * Reads XML through pugixml: a document owns the parsed tree, elements are light handles into it,
 * and the two helpers copy texts out into string maps. Loading a file ends in the same parse as
 * loading text, and each load swaps in a new tree. An element does not keep its tree alive, so it
 * must not be used after its document is reloaded or destroyed, unless a copy of the document
 * still shares that tree.
 */
#include "engine/platform/Xml.h"

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// Walks depth first, so text comes out in document order; comments and processing instructions add
// nothing.
void AppendText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            AppendText(child, out);
        }
    }
}

}  // namespace

std::string XmlElement::Name() const {
    return IsNull() ? "" : node_.name();
}

bool XmlElement::HasAttribute(std::string_view name) const {
    // pugixml wants a null-terminated name, which a string_view does not promise, hence the
    // temporary string.
    return !IsNull() && node_.attribute(std::string(name).c_str());
}

std::string XmlElement::Attribute(std::string_view name, std::string_view fallback) const {
    if (IsNull()) return std::string(fallback);
    pugi::xml_attribute a = node_.attribute(std::string(name).c_str());
    // The fallback stands in for a missing attribute only; one that is present but empty gives "".
    return a ? a.value() : std::string(fallback);
}

std::string XmlElement::Text() const {
    std::string out;
    if (!IsNull()) AppendText(node_, out);
    return out;
}

XmlElement XmlElement::Child(std::string_view name) const {
    if (IsNull()) return {};
    return XmlElement(node_.child(std::string(name).c_str()));
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> out;
    if (IsNull()) return out;
    for (pugi::xml_node child : node_.children()) {
        if (child.type() != pugi::node_element) continue;
        if (name.empty() || name == child.name()) out.emplace_back(child);
    }
    return out;
}

std::map<std::string, std::string> XmlElement::ChildTexts() const {
    std::map<std::string, std::string> out;
    for (const XmlElement& child : Children()) out.emplace(child.Name(), child.Text());
    return out;
}

bool XmlDocument::LoadText(std::string_view text, std::string_view what) {
    // A new tree, not a reused one, so copies of this document that share the old tree keep it
    // intact.
    doc_ = std::make_shared<pugi::xml_document>();
    // parse_default leaves out DOCTYPE handling; entities beyond the five built-ins stay text.
    pugi::xml_parse_result result =
        doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    loaded_ = static_cast<bool>(result);
    error_ = loaded_ ? "" : std::string(result.description()) + " at offset " + std::to_string(result.offset);
    if (!loaded_) {
        Log::Error("XML: cannot parse " + std::string(what) + ": " + error_);
        doc_->reset();  // no half-read tree
    }
    return loaded_;
}

bool XmlDocument::LoadFile(const std::string& path) {
    auto text = Files::ReadText(path);
    if (!text) {
        // Drops the earlier tree, so after a failed read Root() is null instead of showing the
        // previous document.
        doc_ = std::make_shared<pugi::xml_document>();
        loaded_ = false;
        error_ = "cannot read the file";
        return false;
    }
    return LoadText(*text, path);
}

XmlElement XmlDocument::Root() const {
    return XmlElement(doc_->document_element());
}

XmlElement XmlDocument::Find(std::string_view name) const {
    std::string wanted(name);
    // The type test keeps out other named nodes, such as processing instructions.
    pugi::xml_node found = doc_->find_node(
        [&](pugi::xml_node n) { return n.type() == pugi::node_element && wanted == n.name(); });
    return XmlElement(found);
}

std::map<std::string, std::string> XmlToMap(std::string_view text, std::string_view what) {
    XmlDocument doc;
    // The result holds strings only, so nothing in it refers to the local document that ends here.
    if (!doc.LoadText(text, what)) return {};
    return doc.Root().ChildTexts();
}

std::vector<std::map<std::string, std::string>> XmlToMapList(const XmlDocument& doc,
                                                             std::string_view listName) {
    std::vector<std::map<std::string, std::string>> out;
    // An item without child elements still adds an empty map, so list positions match the items.
    for (const XmlElement& item : doc.Find(listName).Children()) out.push_back(item.ChildTexts());
    return out;
}

}  // namespace engine
