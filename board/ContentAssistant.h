#pragma once
// The registry of board templates set in the play scene: cells, layers, walls, markers and
// blocks are made as copies of them by name (not pooled; their owner destroys them).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class ContentAssistant : public engine::Behaviour {
public:
    struct ContentAssistantItem {
        std::shared_ptr<const engine::Template> item;
        std::string category;
        template <class F>
        static void DescribeFields(F& f) {
            f.Field("item", &ContentAssistantItem::item);
            f.Field("category", &ContentAssistantItem::category);
        }
    };

    static inline engine::Ref<ContentAssistant> main;
    std::vector<ContentAssistantItem> cItems;
    engine::Ref<engine::GameObject> zObj;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("cItems", &ContentAssistant::cItems);
    }

    // Adds a template after start-up (tests and tools); refused with an error for a taken name.
    bool Register(std::shared_ptr<const engine::Template> t);
    bool Has(const std::string& key) const { return content_.count(key) > 0; }

    // A new copy of the template named `key`; null with one error line when none is registered.
    engine::GameObject* GetItem(const std::string& key);
    engine::GameObject* GetItem(const std::string& key, const engine::Vector3& position);
    engine::GameObject* GetItem(const std::string& key, const engine::Vector3& position,
                                const engine::Vector3& rotation);
    template <class T>
    T* GetItem(const std::string& key) {
        engine::GameObject* obj = GetItem(key);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override {
        if (main.Get() == this) main = nullptr;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<const engine::Template>> content_;
};
