/*
 * Checks how the transform tree places, orders and finds objects, from plain world and local
 * conversion to anchored rects and the scenes that hold the roots. Each test builds a small
 * hierarchy through GameObject, changes it through setters and reads the result back through other
 * getters, so a pair such as SetPosition and localPosition is checked against each other.
 * Placements that pass through rotation or scale are compared with a tolerance, while names, rects
 * and folded angles must match exactly. Refused operations are observed through the fixture's
 * errors list as well as through the unchanged tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldAndLocalRoundTripThroughRotationAndScale) {
    Transform* parent = GameObject::Create("Board")->transform();
    parent->SetLocalPosition({100, 50, 2});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 3, 1});
    Transform* cell = GameObject::Create("Slot_1x2", parent)->transform();
    // Scale comes first, then rotation, then the parent's position: (10, 0, -1) becomes (20, 0,
    // -1), turns to (0, 20, -1) and lands at (100, 70, 1).
    cell->SetLocalPosition({10, 0, -1});
    // x axis of the parent points up, scaled by 2.
    ExpectNear(cell->position(), {100, 70, 1});
    ExpectNear(parent->InverseTransformPoint(cell->position()), cell->localPosition());
    for (Vector3 w : {Vector3(0, 0, 0), Vector3(-33, 12.5f, 4), Vector3(1000, -7, 0)}) {
        // Setting a world position has to run the parent's transform backwards. For the origin the
        // offset (-100, -50, -2) turns back to (-50, 100, -2) and is divided by the scale, giving
        // a local position of about (-25, 33.3, -2).
        cell->SetPosition(w);
        ExpectNear(cell->position(), w);
        ExpectNear(parent->TransformPoint(parent->InverseTransformPoint(w)), w);
    }
    ExpectNear(cell->lossyScale(), {2, 3, 1});
    // The axes are directions of unit length, so the parent's scale of 2 and 3 must not show in
    // them.
    ExpectNear(parent->right(), {0, 1, 0});
    ExpectNear(parent->up(), {-1, 0, 0});
    // The local angle is the world angle less the parent's 90, so 45 gives -45, which reads back
    // as 315.
    cell->SetEulerAngles({0, 0, 45});
    ExpectNear(cell->localEulerAngles(), {0, 0, 315});
    ExpectNear(cell->eulerAngles(), {0, 0, 45});
}

// Angles read back in [0, 360): those in range exactly as they were set, the others folded.
TEST_F(TransformTest, AnglesReadBackFoldedIntoAFullTurn) {
    // All values are multiples of a quarter and so exact as floats, which allows EXPECT_EQ below.
    // Folding removes or adds whole turns: 1080.5 loses three and gives 0.5, -0.5 gains one and
    // gives 359.5.
    const struct {
        float set, read;
    } cases[] = {{0, 0},       {45.5f, 45.5f},   {359.5f, 359.5f}, {360, 0},        {720, 0},
                 {-90, 270},   {-360, 0},        {370.25f, 10.25f}, {-0.5f, 359.5f}, {1080.5f, 0.5f}};
    Transform* t = GameObject::Create("Turned")->transform();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.set));
        // The object is a root, so its world angles equal its local ones, and the checks can read
        // x through one getter and z through the other.
        t->SetLocalEulerAngles({c.set, 0, c.set});
        EXPECT_EQ(t->localEulerAngles().x, c.read);
        EXPECT_EQ(t->eulerAngles().z, c.read);
        EXPECT_GE(t->localEulerAngles().z, 0.0f);
        EXPECT_LT(t->localEulerAngles().z, 360.0f);
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({10, 10, 0});
    a->SetLocalScale({2, 2, 1});
    a->SetLocalEulerAngles({0, 0, 30});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({20, 30, 5});
    b->SetLocalEulerAngles({0, 0, 10});

    // To stay in place, b takes on local values that cancel those of a: scale 1 / 2 = 0.5, angle
    // 10 - 30 = -20, and a position of about (9.33, 6.16, 5).
    b->SetParent(a);  // keeps world placement
    ExpectNear(b->position(), {20, 30, 5});
    ExpectNear(b->eulerAngles(), {0, 0, 10});
    ExpectNear(b->lossyScale(), {1, 1, 1});
    ExpectNear(b->localScale(), {0.5f, 0.5f, 1});

    // Read before detaching, since these local values are what b must have as its world position
    // once it has no parent.
    Vector3 local = b->localPosition();
    b->SetParent(nullptr, false);  // keeps local values
    ExpectNear(b->position(), local);
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TransformTest, ParentingUnderItselfOrADescendantIsRefused) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    // Either call would close a loop in the parent chain. Both must leave the links untouched and
    // log one error each, hence the count of two.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(TransformTest, SiblingIndexOrdersChildren) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* c0 = GameObject::Create("c0", p)->transform();
    Transform* c1 = GameObject::Create("c1", p)->transform();
    Transform* c2 = GameObject::Create("c2", p)->transform();
    auto names = [p] {
        std::string s;
        for (Transform* t : p->children()) s += t->name() + " ";
        return s;
    };
    c2->SetAsFirstSibling();
    EXPECT_EQ(names(), "c2 c0 c1 ");
    c2->SetAsLastSibling();
    EXPECT_EQ(names(), "c0 c1 c2 ");
    // The index is the place the child ends up in, so moving c0 from 0 to 1 puts it right behind
    // c1.
    c0->SetSiblingIndex(1);
    EXPECT_EQ(names(), "c1 c0 c2 ");
    EXPECT_EQ(c0->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place.
    c1->SetSiblingIndex(99);
    EXPECT_EQ(names(), "c0 c2 c1 ");
    EXPECT_EQ(p->GetChild(2), c1);
}

TEST_F(TransformTest, FindByChildPathIncludesInactiveChildren) {
    GameObject* popup = GameObject::Create("PopupStart");
    GameObject* frame = GameObject::Create("Frame", *popup);
    GameObject* title = GameObject::Create("TextTitle", *frame);
    // Only the frame is switched off; the title counts as inactive through its parent. The child
    // path search ignores this, while the global GameObject::Find skips the title until the frame
    // is active again.
    frame->SetActive(false);
    EXPECT_EQ(popup->transform()->Find("Frame/TextTitle"), title->transform());
    EXPECT_EQ(popup->transform()->Find("Frame"), frame->transform());
    EXPECT_EQ(popup->transform()->Find("Frame/Missing"), nullptr);
    EXPECT_EQ(popup->transform()->Find("TextTitle"), nullptr) << "only direct paths";
    EXPECT_EQ(GameObject::Find("PopupStart/Frame/TextTitle"), nullptr) << "inactive";
    frame->SetActive(true);
    EXPECT_EQ(GameObject::Find("/PopupStart/Frame/TextTitle"), title);
}

// The id tells apart several components of one type, even on the same object.
struct Tagged : Behaviour {
    std::string id;
    explicit Tagged(std::string s) : id(std::move(s)) {}
};

TEST_F(TransformTest, GetComponentsInChildrenIsDepthFirstInDocumentOrder) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Tagged>("root");
    GameObject* a = GameObject::Create("a", *root);
    a->AddComponent<Tagged>("a");
    GameObject* a1 = GameObject::Create("a1", *a);
    a1->AddComponent<Tagged>("a1");
    a1->AddComponent<Tagged>("a1b");
    GameObject* b = GameObject::Create("b", *root);
    b->AddComponent<Tagged>("b");
    GameObject* hidden = GameObject::Create("hidden", *a);
    hidden->AddComponent<Tagged>("hidden");
    hidden->SetActive(false);
    // The children of a now run hidden, a1, the reverse of their creation, so the expected strings
    // prove that sibling order decides.
    a1->transform()->SetAsLastSibling();  // after hidden now

    auto ids = [](const std::vector<Tagged*>& v) {
        std::string s;
        for (Tagged* t : v) s += t->id + " ";
        return s;
    };
    // Each object comes before its children, and components on one object keep the order they were
    // added in. Inactive objects are left out unless true is passed.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Tagged>()), "root a a1 a1b b ");
    EXPECT_EQ(ids(root->GetComponentsInChildren<Tagged>(true)), "root a hidden a1 a1b b ");
    EXPECT_EQ(a->GetComponentInChildren<Tagged>()->id, "a");
    // The search starts at the object itself, and that object is inactive, so nothing is found
    // without the flag.
    EXPECT_EQ(hidden->GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Tagged>(true)->id, "hidden");
    // The upward search also begins at the object itself and returns the first of its two
    // components, not the parent's.
    EXPECT_EQ(a1->GetComponentInParent<Tagged>()->id, "a1");
    EXPECT_EQ(a1->transform()->GetComponentInParent<Transform>(), a1->transform());
    EXPECT_EQ(b->GetComponentInParent<Tagged>()->id, "b");
}

TEST_F(TransformTest, RectFollowsAnchorsPivotAndOffsets) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    RectTransform* root = canvas->rectTransform();
    root->SetSizeDelta({640, 1136});
    GameObject* panel = GameObject::CreateUI("Panel", *canvas);
    RectTransform* rt = panel->rectTransform();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(GameObject::Create("Plain")->rectTransform(), nullptr);

    // Stretched with 10 px margins.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Offsets are measured from the anchors, so the anchors are set first. The size becomes 640 -
    // 20 by 1136 - 20, and the rect starts at -310, -558 because it is relative to the pivot in
    // the middle.
    rt->SetOffsetMin({10, 10});
    rt->SetOffsetMax({-10, -10});
    EXPECT_EQ(rt->rect(), Rect(-310, -558, 620, 1116));
    ExpectNear(rt->localPosition(), {0, 0, 0});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 10));

    // Anchored to the top-left corner, pivot at its own top-left.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({200, 100});
    // The root's top-left corner lies at (-320, 568) from its centre, and adding (20, -30) gives
    // the local position (-300, 538).
    rt->SetAnchoredPosition({20, -30});
    ExpectNear(rt->localPosition(), {-300, 538, 0});
    ExpectNear(rt->position(), {-300, 538, 0});
    // The reverse direction: with the pivot moved to the root's centre, the distance from the
    // anchor is 0 - (-320) and 0 - 568.
    rt->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(320, -568));
    Vector3 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right. With the pivot at the top left, the
    // 200 by 100 rect extends right and down from the origin.
    rt->GetWorldCorners(corners);
    ExpectNear(corners[0], {0, -100, 0});
    ExpectNear(corners[2], {200, 0, 0});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_EQ(rt->rect().width, 50);
}

TEST_F(TransformTest, ScenesHoldRootsAndUnloadDestroysThem) {
    Scene* lobby = Engine::CreateScene("Lobby", 2);
    // New root objects go into the active scene, so this must come before the Create calls.
    Engine::SetActiveScene(lobby);
    GameObject* map = GameObject::Create("Map");
    GameObject* kept = GameObject::Create("Manager");
    GameObject* child = GameObject::Create("Child", *kept);
    Engine::DontDestroyOnLoad(child);  // takes its root along
    EXPECT_EQ(map->scene(), lobby);
    EXPECT_EQ(kept->scene(), Engine::dontDestroyOnLoadScene());
    EXPECT_EQ(child->scene(), Engine::dontDestroyOnLoadScene());
    // Only map is left as a root, since kept moved away with its child.
    EXPECT_EQ(lobby->rootCount(), 1);
    // The Ref turns false once its object is destroyed, whereas the raw map pointer cannot tell
    // and must not be used after the unload.
    Ref<GameObject> mapRef = map;
    Engine::UnloadScene(lobby);
    EXPECT_FALSE(mapRef);
    EXPECT_FALSE(lobby->isLoaded());
    EXPECT_TRUE(Ref<GameObject>(kept));
    // An unloaded scene may not stay the active one, as new objects would otherwise be created in
    // it.
    EXPECT_NE(Engine::activeScene(), lobby);
}

}  // namespace
