#include "engine/Instantiate.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace engine {
namespace {

constexpr int kMaxTemplateNesting = 16;

struct BuildError {
    std::string text;
};

// Where in the template a build is, as its error texts name it ("root.children[2]
// (Prefabs/X).components[0].sprite"): kept as parts and written out only for an error, since
// a build passes thousands of places that never fail.
struct WherePart {
    enum Kind : uint8_t { Root, SceneRoot, Child, Component, Field, Nested } kind;
    size_t index = 0;                // SceneRoot, Child, Component
    const std::string* text = nullptr;  // Field: the key; Nested: the template path
};

std::string WhereText(const std::vector<WherePart>& parts) {
    std::string out;
    for (const WherePart& p : parts) {
        switch (p.kind) {
            case WherePart::Root: out += "root"; break;
            case WherePart::SceneRoot: out += "roots[" + std::to_string(p.index) + "]"; break;
            case WherePart::Child: out += ".children[" + std::to_string(p.index) + "]"; break;
            case WherePart::Component: out += ".components[" + std::to_string(p.index) + "]"; break;
            case WherePart::Field: out += "." + *p.text; break;
            case WherePart::Nested: out += " (" + *p.text + ")"; break;
        }
    }
    return out;
}

// One template instance (or a scene file): reference paths are resolved inside it.
struct Scope {
    GameObject* root = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;
};

}  // namespace

namespace detail {
// A template entry's component made ready once. Valid while the file look-ups it was read
// under stand: values read from sprite and clip paths depend on them, and every other kind
// decoded here reads from the template's own JSON, which never changes. Types and fields
// are registered once and never removed.
struct ComponentPlan {
    struct Step {
        const FieldInfo* field = nullptr;
        const std::string* key = nullptr;       // into the template's JSON
        const nlohmann::json* value = nullptr;  // idem
        std::shared_ptr<const void> decoded;    // null: read for each instance
    };
    uint64_t filesGeneration = 0;
    const nlohmann::json* fields = nullptr;  // the entry it was made for, not a copy of it
    const TypeInfo* info = nullptr;
    std::vector<Step> steps;  // in the order of the JSON's keys, as a plain read goes
};
}  // namespace detail

namespace {

// The entry's plan, made on first use; null when the entry does not build (an unknown
// type or field), which the plain path reports.
const detail::ComponentPlan* PlanFor(const TemplateComponent& c) {
    const uint64_t generation = Resources::FilesGeneration();
    if (c.plan && c.plan->filesGeneration == generation && c.plan->fields == &c.fields) {
        return c.plan.get();
    }
    const TypeInfo* info = TypeRegistry::Find(c.type);
    if (!info) return nullptr;
    auto plan = std::make_shared<detail::ComponentPlan>();
    plan->filesGeneration = generation;
    plan->fields = &c.fields;
    plan->info = info;
    for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) return nullptr;
        detail::ComponentPlan::Step step;
        step.field = f;
        step.key = &it.key();
        step.value = &*it;
        if (f->decode) step.decoded = f->decode(*it);
        plan->steps.push_back(std::move(step));
    }
    c.plan = plan;
    return c.plan.get();
}

class Builder : public detail::BindContext {
public:
    explicit Builder(const Template& outer) : source_(outer.source()), expanding_{&outer} {}

    GameObject* FindObject(std::string_view path, std::string* error) override {
        const Scope& s = scopes_[static_cast<size_t>(current_)];
        std::string_view p = path;
        while (p.size() >= 2 && p.substr(0, 2) == "./") p.remove_prefix(2);
        if (p.empty() || p == ".") {
            if (s.root) return s.root;
            if (error) *error = "a path in a scene file starts with the name of a root object";
            return nullptr;
        }
        if (s.root) {
            Transform* t = s.root->transform()->Find(p);
            if (!t) {
                if (error) *error = "no object at path \"" + std::string(path) + "\"";
                return nullptr;
            }
            return t->gameObject();
        }
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash + 1);
        for (GameObject* root : *s.sceneRoots) {
            if (root->name() != first) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
            break;
        }
        if (error) *error = "no object at path \"" + std::string(path) + "\"";
        return nullptr;
    }

    void Defer(std::function<bool(std::string*)> fn) override {
        deferred_.push_back({current_, where_, std::move(fn)});
    }

    [[noreturn]] void Fail(const std::string& what) { Fail(where_, what); }
    [[noreturn]] void Fail(const std::vector<WherePart>& where, const std::string& what) {
        throw BuildError{source_ + ": " + WhereText(where) + ": " + what};
    }

    // Names the part of the template being built until the guard goes.
    struct Within {
        Within(Builder& b, WherePart part) : b_(b) { b_.where_.push_back(part); }
        ~Within() { b_.where_.pop_back(); }
        Within(const Within&) = delete;
        Within& operator=(const Within&) = delete;
        Builder& b_;
    };

    int PushScope(Scope s) {
        scopes_.push_back(s);
        int previous = current_;
        current_ = static_cast<int>(scopes_.size()) - 1;
        return previous;
    }
    void PopScope(int previous) { current_ = previous; }

    void RunDeferred() {
        // Entries may add more entries (a record inside a list); walk by index.
        for (size_t i = 0; i < deferred_.size(); ++i) {
            current_ = deferred_[i].scope;
            // A record inside a list defers again from the same place.
            where_ = std::move(deferred_[i].where);
            std::string error;
            auto fn = std::move(deferred_[i].fn);
            if (!fn(&error)) Fail(error);
        }
        deferred_.clear();
    }

    // Builds one node (with the overrides of a node that stands for a template) under
    // `parent`, at the place the caller named. The outermost root is left inactive;
    // `rootActive` gets its flag.
    GameObject* BuildNode(const TemplateNode& n, const TemplateNode* ov, Transform* parent,
                          int nesting, bool outermost, bool* rootActive) {
        if (!n.templatePath.empty()) {
            auto t = Resources::LoadTemplate(n.templatePath);
            if (!t) Fail("template \"" + n.templatePath + "\" is missing or bad");
            if (t->isScene() || t->roots().empty()) Fail("\"" + n.templatePath + "\" is not a template");
            // A template met again on the way down is a loop.
            auto same = [&t](const Template* e) {
                return e == t.get() || (!e->source().empty() && e->source() == t->source());
            };
            if (std::any_of(expanding_.begin(), expanding_.end(), same)) {
                Fail("template \"" + n.templatePath + "\" contains itself");
            }
            if (nesting >= kMaxTemplateNesting) Fail("templates nested too deeply");
            expanding_.push_back(t.get());
            held_.push_back(t);  // the places named in deferred entries point into it
            Within nested(*this, {WherePart::Nested, 0, &n.templatePath});
            GameObject* go = BuildNode(t->root(), &n, parent, nesting + 1, outermost, rootActive);
            expanding_.pop_back();
            return go;
        }
        std::string name = ov && ov->hasName ? ov->name : n.name;
        bool active = ov && ov->hasActive ? ov->active : n.active;
        const TemplateNode& place = ov && ov->hasPlacement ? *ov : n;
        bool ui = n.isRect || (ov && ov->isRect);

        GameObject* go = ui ? GameObject::CreateUI(name, parent) : GameObject::Create(name, parent);
        if (!go) Fail("the object could not be made");
        if (outermost) {
            go->SetActive(false);
            created_.push_back(go);
            if (rootActive) *rootActive = active;
        } else {
            go->SetActive(active);
        }
        if (ov && ov->hasTag) go->SetTag(ov->tag);
        else if (n.hasTag) go->SetTag(n.tag);
        if (ov && ov->hasLayer) go->SetLayer(ov->layer);
        else if (n.hasLayer) go->SetLayer(n.layer);
        Place(go, place);

        int previous = current_;
        bool newScope = ov != nullptr || (outermost && !sceneMode_);
        if (newScope) previous = PushScope(Scope{go, nullptr});

        for (size_t i = 0; i < n.components.size(); ++i) {
            Within component(*this, {WherePart::Component, i});
            AddComponent(go, n.components[i]);
        }
        for (size_t i = 0; i < n.children.size(); ++i) {
            Within child(*this, {WherePart::Child, i});
            BuildNode(n.children[i], nullptr, go->transform(), nesting, false, nullptr);
        }
        if (newScope) PopScope(previous);
        return go;
    }

    GameObject* BuildRoot(WherePart where, const TemplateNode& n, Transform* parent, bool* rootActive) {
        Within root(*this, where);
        return BuildNode(n, nullptr, parent, 0, true, rootActive);
    }

    void Place(GameObject* go, const TemplateNode& p) {
        Transform* t = go->transform();
        if (RectTransform* rt = go->rectTransform(); rt && p.isRect) {
            rt->SetAnchorMin({p.anchorMin[0], p.anchorMin[1]});
            rt->SetAnchorMax({p.anchorMax[0], p.anchorMax[1]});
            rt->SetPivot({p.pivot[0], p.pivot[1]});
            rt->SetSizeDelta({p.sizeDelta[0], p.sizeDelta[1]});
            rt->SetAnchoredPosition({p.anchoredPosition[0], p.anchoredPosition[1]});
            Vector3 local = rt->localPosition();
            local.z = p.anchoredPosition[2];
            rt->SetLocalPosition(local);
        } else {
            t->SetLocalPosition({p.position[0], p.position[1], p.position[2]});
        }
        t->SetLocalEulerAngles({p.rotation[0], p.rotation[1], p.rotation[2]});
        t->SetLocalScale({p.scale[0], p.scale[1], p.scale[2]});
    }

    void AddComponent(GameObject* go, const TemplateComponent& c) {
        // Scene files keep plans too: their parses are kept while their text stands (scenes
        // load again for every play), and a plan reads nothing a scene resolves otherwise.
        if (const detail::ComponentPlan* plan = PlanFor(c)) {
            AddPlanned(go, c, *plan);
            return;
        }
        const TypeInfo* info = TypeRegistry::Find(c.type);
        if (!info) Fail("unknown component type \"" + c.type + "\"");
        void* obj = NewComponent(go, c, info);
        for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it) {
            const FieldInfo* f = info->FindField(it.key());
            if (!f) Fail(c.type + " has no field \"" + it.key() + "\"");
            Within field(*this, {WherePart::Field, 0, &it.key()});
            std::string error;
            if (!f->read(obj, *it, *this, &error)) Fail(error);
        }
    }

    // The component of a template entry on `go`, switched off when the entry says so; the
    // object its fields are read into.
    void* NewComponent(GameObject* go, const TemplateComponent& c, const TypeInfo* info) {
        Component* comp = info->create(*go);
        if (!comp) Fail("a " + c.type + " could not be added");
        if (!c.enabled) {
            auto* b = dynamic_cast<Behaviour*>(comp);
            if (!b) Fail(c.type + " has no enabled flag");
            b->SetEnabled(false);
        }
        return info->cast(comp);
    }

    // The same steps as above, with the type and fields looked up once per template entry
    // and the values that need no instance read once.
    void AddPlanned(GameObject* go, const TemplateComponent& c, const detail::ComponentPlan& plan) {
        const TypeInfo* info = plan.info;
        void* obj = NewComponent(go, c, info);
        for (const detail::ComponentPlan::Step& step : plan.steps) {
            if (step.decoded) {
                step.field->assign(obj, step.decoded.get());
                continue;
            }
            Within field(*this, {WherePart::Field, 0, step.key});
            std::string error;
            if (!step.field->read(obj, *step.value, *this, &error)) Fail(error);
        }
    }

    // Undoes a failed build: nothing of it has woken, so nothing runs.
    void Discard() {
        for (GameObject* go : created_) {
            if (go && go->IsAlive()) Object::DestroyImmediate(go);
        }
        created_.clear();
    }

    const std::vector<GameObject*>& created() const { return created_; }
    // Scene files: paths start at the scene's roots instead of the node's own root.
    void SetSceneMode() { sceneMode_ = true; }

private:
    struct Deferred {
        int scope;
        std::vector<WherePart> where;  // points into the templates, which outlive the build
        std::function<bool(std::string*)> fn;
    };
    std::string source_;
    std::vector<const Template*> expanding_;  // the templates being built, outermost first
    std::vector<std::shared_ptr<const Template>> held_;  // the nested ones, until the build ends
    std::vector<Scope> scopes_;
    int current_ = -1;
    std::vector<WherePart> where_;
    std::vector<Deferred> deferred_;
    std::vector<GameObject*> created_;
    bool sceneMode_ = false;
};

// ---- clones ----

class CloneMapImpl : public detail::CloneMap {
public:
    Object* Map(Object* source) const override {
        if (!source) return nullptr;
        auto it = map.find(source);
        return it == map.end() ? source : it->second;
    }
    std::map<Object*, Object*> map;
    GameObject* rootCopy = nullptr;  // undone when the copy fails half way
};

struct ComponentPair {
    const Component* source;
    Component* copy;
    const TypeInfo* info;
    bool byTable;
};

GameObject* CloneObjects(const GameObject& src, Transform* parent, CloneMapImpl& map,
                         std::vector<ComponentPair>& pairs, bool root) {
    bool ui = src.rectTransform() != nullptr;
    GameObject* copy = ui ? GameObject::CreateUI(src.name(), parent)
                          : GameObject::Create(src.name(), parent);
    if (root) {
        copy->SetActive(false);
        map.rootCopy = copy;
    } else {
        copy->SetActive(src.activeSelf());
    }
    copy->SetTag(src.tag());
    copy->SetLayer(src.layer());
    copy->transform()->CopyLocalFrom(*src.transform());
    map.map[const_cast<GameObject*>(&src)] = copy;
    map.map[src.transform()] = copy->transform();

    for (const auto& c : src.components()) {
        if (!c || c.get() == src.transform() || !c->IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::FindFor(*c);
        Component* made = c->CloneInto(*copy);
        bool byTable = false;
        if (!made && info) {
            made = info->create(*copy);
            byTable = true;
        }
        if (!made) {
            Log::Error("Instantiate: a component of '" + src.name() +
                       "' has neither a clone hook nor a field table; it is left out of the copy");
            continue;
        }
        map.map[c.get()] = made;
        pairs.push_back({c.get(), made, info, byTable});
    }
    for (Transform* child : src.transform()->children()) {
        if (!child || !child->IsAlive() || !child->gameObject()) continue;
        CloneObjects(*child->gameObject(), copy->transform(), map, pairs, false);
    }
    return copy;
}

GameObject* CloneTree(const GameObject& original, Transform* parent, bool worldPositionStays,
                      CloneMapImpl& map) {
    std::vector<ComponentPair> pairs;
    bool local = parent && !worldPositionStays;
    // A parent inside the original would take the copy into the tree being copied.
    bool inside = parent && parent->IsChildOf(original.transform());
    GameObject* copy =
        CloneObjects(original, local && !inside ? parent : nullptr, map, pairs, true);
    if (local && inside) copy->transform()->SetParent(parent, false);
    if (!local) {
        Transform* t = copy->transform();
        t->SetPosition(original.transform()->position());
        t->SetEulerAngles(original.transform()->eulerAngles());
        t->SetLocalScale(original.transform()->lossyScale());
        if (parent) t->SetParent(parent, true);
    }
    for (const ComponentPair& p : pairs) {
        if (p.info) {
            void* dst = p.info->cast(p.copy);
            for (const FieldInfo& f : p.info->fields) {
                if (p.byTable) {
                    f.copy(p.info->cast(const_cast<Component*>(p.source)), dst, map);
                } else {
                    f.remap(dst, map);
                }
            }
        }
        auto* sb = dynamic_cast<const Behaviour*>(p.source);
        auto* cb = dynamic_cast<Behaviour*>(p.copy);
        if (sb && cb) cb->SetEnabled(sb->enabled());
    }
    copy->SetActive(original.activeSelf());
    return copy;
}

// A component constructor or copy that throws leaves no half-built copy behind.
GameObject* SafeCloneTree(const GameObject& original, Transform* parent, bool worldPositionStays,
                          CloneMapImpl& map) {
    try {
        return CloneTree(original, parent, worldPositionStays, map);
    } catch (const std::exception& e) {
        Log::Error("Instantiate: copy of '" + original.name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error("Instantiate: copy of '" + original.name() + "' failed");
    }
    if (map.rootCopy && map.rootCopy->IsAlive()) Object::DestroyImmediate(map.rootCopy);
    return nullptr;
}

}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
    if (t.isScene() || t.roots().empty()) {
        Log::Error("Instantiate: \"" + t.source() + "\" is a scene file, not a template");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("Instantiate: the parent of \"" + t.source() + "\" is destroyed");
        return nullptr;
    }
    Builder b(t);
    try {
        bool active = true;
        bool world = parent && worldPositionStays;
        GameObject* root = b.BuildRoot(WherePart{WherePart::Root}, t.root(), world ? nullptr : parent, &active);
        b.RunDeferred();
        if (world) root->transform()->SetParent(parent, true);
        root->SetActive(active);
        return root;
    } catch (const BuildError& e) {
        Log::Error("Instantiate: " + e.text);
    } catch (const std::exception& e) {
        Log::Error("Instantiate: " + t.source() + ": " + e.what());
    } catch (...) {
        Log::Error("Instantiate: " + t.source() + ": unknown exception");
    }
    b.Discard();
    return nullptr;
}

GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent,
                        bool worldPositionStays) {
    if (!t) {
        Log::Error("Instantiate: no template");
        return nullptr;
    }
    return Instantiate(*t, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original object is null or destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("Instantiate: the parent for a copy of '" + original->name() + "' is destroyed");
        return nullptr;
    }
    CloneMapImpl map;
    return SafeCloneTree(*original, parent, worldPositionStays, map);
}

Component* InstantiateComponent(const Component* original, Transform* parent,
                                bool worldPositionStays) {
    if (!original || !original->IsAlive() || !original->gameObject()) {
        Log::Error("Instantiate: the original component is null or destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("Instantiate: the parent for a copy of '" + original->name() + "' is destroyed");
        return nullptr;
    }
    CloneMapImpl map;
    if (!SafeCloneTree(*original->gameObject(), parent, worldPositionStays, map)) return nullptr;
    return dynamic_cast<Component*>(map.Map(const_cast<Component*>(original)));
}

bool InstantiateScene(const Template& sceneFile, Scene* scene, std::vector<GameObject*>* roots) {
    if (!scene || !scene->isLoaded()) {
        Log::Error("Instantiate: scene file \"" + sceneFile.source() + "\" has no loaded scene");
        return false;
    }
    Builder b(sceneFile);
    std::vector<bool> active;
    std::vector<GameObject*> built;
    try {
        b.SetSceneMode();
        b.PushScope(Scope{nullptr, &built});
        for (size_t i = 0; i < sceneFile.roots().size(); ++i) {
            bool a = true;
            GameObject* go = b.BuildRoot(WherePart{WherePart::SceneRoot, i}, sceneFile.roots()[i], nullptr, &a);
            built.push_back(go);
            active.push_back(a);
        }
        b.RunDeferred();
    } catch (const BuildError& e) {
        Log::Error("Instantiate: " + e.text);
        b.Discard();
        return false;
    } catch (const std::exception& e) {
        Log::Error("Instantiate: " + sceneFile.source() + ": " + e.what());
        b.Discard();
        return false;
    } catch (...) {
        Log::Error("Instantiate: " + sceneFile.source() + ": unknown exception");
        b.Discard();
        return false;
    }
    for (GameObject* go : built) Engine::MoveToScene(go, scene);
    for (size_t i = 0; i < built.size(); ++i) {
        if (built[i]->IsAlive()) built[i]->SetActive(active[i]);
    }
    if (roots) *roots = built;
    return true;
}

}  // namespace engine
