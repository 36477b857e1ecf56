/*
 * Keeps board templates by the name of their root object and makes copies on request. Awake
 * empties the index and refills it from cItems, so a template registered earlier is dropped unless
 * it is listed there too. The GetItem overloads build on one another: make the copy, then place
 * it, then turn it.
 */
#include "board/ContentAssistant.h"

#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ContentAssistant);

void ContentAssistant::Awake() {
    main = this;
    content_.clear();
    for (const ContentAssistantItem& i : cItems)
        if (i.item) Register(i.item);
}

bool ContentAssistant::Register(std::shared_ptr<const engine::Template> t) {
    if (!t) return false;
    const std::string& key = t->root().name;
    if (!content_.emplace(key, std::move(t)).second) {
        engine::Log::Error("ContentAssistant: template \"" + key + "\" is registered twice");
        return false;
    }
    return true;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key) {
    auto it = content_.find(key);
    if (it == content_.end()) {
        engine::Log::Error("ContentAssistant: no template \"" + key + "\"");
        return nullptr;
    }
    return engine::Instantiate(it->second);
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, const engine::Vector3& position) {
    engine::GameObject* obj = GetItem(key);
    if (obj) obj->transform()->SetPosition(position);
    // Null is stored too when the template is missing. The overload with a rotation passes through
    // here, the one with only a name does not.
    zObj = obj;
    return obj;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, const engine::Vector3& position,
                                             const engine::Vector3& rotation) {
    engine::GameObject* obj = GetItem(key, position);
    if (obj) obj->transform()->SetEulerAngles(rotation);
    return obj;
}
