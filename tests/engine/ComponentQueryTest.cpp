// GetComponent remembers its answer per object and type; these cases check the remembered
// answer is the one a fresh search would give after every change to the object's components.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RecentCast.h"
#include "engine/TypeCast.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
    int value = 0;
};
struct Special : Counter {};
// A second base first, so that a Counter* is not the address of the object.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
struct Offset : Padding, Counter {};
struct Other : Behaviour {};

class ComponentQueryTest : public EngineTest {};

// What a search of the component list gives, without any remembered answer.
Counter* Search(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* t = dynamic_cast<Counter*>(c.get())) return t;
    return nullptr;
}

struct QueryCase {
    std::string name;
    // Builds the object, asks once (so an answer is remembered), then changes it.
    std::function<void(GameObject*)> before;
    std::function<void(GameObject*)> change;
    bool endFrame;       // run a frame after the change (deferred destroys are carried out)
    bool expectFound;    // what the second question must answer
};

TEST_F(ComponentQueryTest, TheRememberedAnswerFollowsEveryChangeOfTheComponents) {
    const std::vector<QueryCase> cases = {
        {"hit: nothing changed", [](GameObject* g) { g->AddComponent<Counter>(); },
         [](GameObject*) {}, false, true},
        {"hit: another type added", [](GameObject* g) { g->AddComponent<Counter>(); },
         [](GameObject* g) { g->AddComponent<Other>(); }, false, true},
        {"miss, then the type is added", [](GameObject*) {},
         [](GameObject* g) { g->AddComponent<Counter>(); }, false, true},
        {"miss, then a derived type is added", [](GameObject* g) { g->AddComponent<Other>(); },
         [](GameObject* g) { g->AddComponent<Special>(); }, false, true},
        {"destroyed at once", [](GameObject* g) { g->AddComponent<Counter>(); },
         [](GameObject* g) { Object::DestroyImmediate(g->GetComponent<Counter>()); }, false, false},
        {"deferred destroy before the frame ends",
         [](GameObject* g) { g->AddComponent<Counter>(); },
         [](GameObject* g) { Object::Destroy(g->GetComponent<Counter>()); }, false, true},
        {"deferred destroy after the frame", [](GameObject* g) { g->AddComponent<Counter>(); },
         [](GameObject* g) { Object::Destroy(g->GetComponent<Counter>()); }, true, false},
        {"first destroyed, the second found",
         [](GameObject* g) {
             g->AddComponent<Counter>()->value = 1;
             g->AddComponent<Special>()->value = 2;
         },
         [](GameObject* g) { Object::DestroyImmediate(g->GetComponent<Counter>()); }, false, true},
        {"a base reached at an offset", [](GameObject* g) { g->AddComponent<Offset>(); },
         [](GameObject*) {}, false, true},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Host");
        c.before(go);
        EXPECT_EQ(go->GetComponent<Counter>(), Search(go));
        c.change(go);
        if (c.endFrame) Frame();
        Counter* found = go->GetComponent<Counter>();
        EXPECT_EQ(found, Search(go));
        EXPECT_EQ(found != nullptr, c.expectFound);
        // Asked through a component of the object, and a second time: the same answer.
        EXPECT_EQ(go->transform()->GetComponent<Counter>(), found);
        EXPECT_EQ(go->GetComponent<Counter>(), found);
        Object::DestroyImmediate(go);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ComponentQueryTest, AnswersAreKeptApartByTypeAndByObject) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Special* special = a->AddComponent<Special>();
    Offset* offset = b->AddComponent<Offset>();
    // Each pair asked twice: once to remember, once from memory.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<Counter>(), special);
        EXPECT_EQ(a->GetComponent<Special>(), special);
        EXPECT_EQ(a->GetComponent<Offset>(), nullptr);
        EXPECT_EQ(a->GetComponent<Other>(), nullptr);
        EXPECT_EQ(b->GetComponent<Counter>(), static_cast<Counter*>(offset));
        EXPECT_EQ(b->GetComponent<Offset>(), offset);
        EXPECT_EQ(b->GetComponent<Special>(), nullptr);
    }
    // A hook that adds a component while the object is being asked about.
    struct Adder : Behaviour {
        void Awake() override { EXPECT_EQ(GetComponent<Other>(), nullptr); gameObject()->AddComponent<Other>(); }
    };
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Adder>();
    EXPECT_NE(c->GetComponent<Other>(), nullptr);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

// A hook interface mixed into components at different places in their layout.
struct Hook {
    virtual ~Hook() = default;
    int id = 7;
};
struct HookFirst : Hook, Behaviour {};
struct HookLast : Behaviour, Padding, Hook {};
struct NoHook : Behaviour {};

TEST_F(ComponentQueryTest, ARememberedCastAnswersAsDynamicCastForEveryType) {
    GameObject* go = GameObject::Create("Host");
    std::vector<Component*> all = {go->transform(),
                                   go->AddComponent<Counter>(),
                                   go->AddComponent<Special>(),
                                   go->AddComponent<Offset>(),
                                   go->AddComponent<HookFirst>(),
                                   go->AddComponent<HookLast>(),
                                   go->AddComponent<NoHook>()};
    // Twice over, so the second pass answers from memory; targets interleaved.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            SCOPED_TRACE(std::string(typeid(*c).name()) + " round " + std::to_string(round));
            EXPECT_EQ(detail::CachedCast<Hook>(c), dynamic_cast<Hook*>(c));
            EXPECT_EQ(detail::CachedCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(detail::CachedCast<Counter>(c), dynamic_cast<Counter*>(c));
            // The kernel's cast with the table of recent types in front answers alike.
            EXPECT_EQ(detail::RecentCast<Hook>(c), dynamic_cast<Hook*>(c));
            EXPECT_EQ(detail::RecentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(detail::RecentCast<Counter>(c), dynamic_cast<Counter*>(c));
            if (Hook* h = detail::CachedCast<Hook>(c)) {
                EXPECT_EQ(h->id, 7);
            }
        }
    }
    EXPECT_EQ(detail::CachedCast<Hook>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(detail::RecentCast<Hook>(static_cast<Component*>(nullptr)), nullptr);
}

// The tree walks (children, parents, the whole scene) answer by the remembered cast: the
// same components, in the same order, as a cast of each component would pick.
TEST_F(ComponentQueryTest, TreeQueriesFindMixedInInterfacesAsACastWould) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<NoHook>();
    GameObject* a = GameObject::Create("A", root->transform());
    HookLast* aHook = a->AddComponent<HookLast>();
    GameObject* b = GameObject::Create("B", a->transform());
    b->AddComponent<Counter>();
    HookFirst* bHook = b->AddComponent<HookFirst>();
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    HookFirst* hiddenHook = hidden->AddComponent<HookFirst>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Hook>(), static_cast<Hook*>(aHook));
    EXPECT_EQ(root->GetComponentsInChildren<Hook>(), (std::vector<Hook*>{aHook, bHook}));
    EXPECT_EQ(root->GetComponentsInChildren<Hook>(true), (std::vector<Hook*>{aHook, bHook, hiddenHook}));
    EXPECT_EQ(b->GetComponentInParent<Hook>(), static_cast<Hook*>(bHook));
    EXPECT_EQ(b->GetComponentInParent<NoHook>(), root->GetComponent<NoHook>());
    EXPECT_EQ(root->GetComponentInChildren<Special>(true), nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<Hook>(), (std::vector<Hook*>{aHook, bHook}));
    EXPECT_EQ(Object::FindObjectOfType<Hook>(true), static_cast<Hook*>(aHook));
    EXPECT_EQ(bHook->id, 7);
}

}  // namespace
