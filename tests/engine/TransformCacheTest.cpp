// World placement and rects are cached per transform. A tree whose caches were filled before
// a change must read exactly (bit for bit) what a twin tree reads that only ever saw the
// changed values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

// canvas (rect) > panel (rect, stretched) > item (rect) > icon (plain)
// board (plain, turned and scaled) > row (plain) > chip (plain) > glow (plain)
// other (plain root), frame (rect root): targets for reparenting.
struct Tree {
    // A Tree is a bundle of raw pointers without a destructor, so letting one go out of scope
    // leaves its objects in place. That is how the warm and the cold tree can exist side by side
    // in one test.
    RectTransform* canvas;
    RectTransform* panel;
    RectTransform* item;
    Transform* icon;
    Transform* board;
    Transform* row;
    Transform* chip;
    Transform* glow;
    Transform* other;
    RectTransform* frame;

    // The order is fixed because ReadAll walks this list and the test compares two walks index by
    // index. A transform missing here would never be read, and so never checked.
    std::vector<Transform*> all() const {
        return {canvas, panel, item, icon, board, row, chip, glow, other, frame};
    }
};

// Each call creates a fresh set of objects from the same calls in the same order, so two trees
// hold identical inputs. Many of the numbers, such as 0.1f or 1.37f, have no exact binary form,
// which lets a different order of arithmetic show up in the low bits.
Tree BuildTree() {
    Tree t;
    t.canvas = GameObject::CreateUI("Canvas")->rectTransform();
    t.canvas->SetSizeDelta({640, 1136});
    t.canvas->SetLocalPosition({320, 568, 0});
    t.panel = GameObject::CreateUI("Panel", t.canvas)->rectTransform();
    // The anchors span 0.8 of the canvas width and 0.5 of its height, and the size delta is added
    // to that span: 512 - 12.5 = 499.5 wide and 568 + 3.25 = 571.25 high. A canvas resize
    // therefore has to reach the panel and the item below it.
    t.panel->SetAnchorMin({0.1f, 0.2f});
    t.panel->SetAnchorMax({0.9f, 0.7f});
    t.panel->SetSizeDelta({-12.5f, 3.25f});
    t.panel->SetPivot({0.3f, 0.6f});
    t.item = GameObject::CreateUI("Item", t.panel)->rectTransform();
    // The item stretches over the left half of the panel's width but is pinned to its top edge, so
    // it is 249.75 + 40.3 = 290.05 wide while its height is just the 77.7 of the size delta.
    t.item->SetAnchorMin({0, 1});
    t.item->SetAnchorMax({0.5f, 1});
    t.item->SetSizeDelta({40.3f, 77.7f});
    t.item->SetAnchoredPosition({13.1f, -21.7f});
    t.item->SetLocalEulerAngles({0, 0, 17});
    t.icon = GameObject::Create("Icon", t.item)->transform();
    t.icon->SetLocalPosition({3.3f, -4.4f, -1});
    t.board = GameObject::Create("Board")->transform();
    t.board->SetLocalPosition({-2.7f, 1.9f, 5});
    t.board->SetLocalEulerAngles({0, 0, 33.3f});
    t.board->SetLocalScale({0.71f, 1.37f, 2});
    t.row = GameObject::Create("Row", t.board)->transform();
    t.row->SetLocalPosition({0.35f, -0.9f, 0.5f});
    t.row->SetLocalScale({1.1f, 0.95f, 1});
    t.chip = GameObject::Create("Chip", t.row)->transform();
    t.chip->SetLocalPosition({1.23f, 4.56f, -0.25f});
    t.chip->SetLocalEulerAngles({0, 0, -71});
    t.glow = GameObject::Create("Glow", t.chip)->transform();
    t.glow->SetLocalPosition({0.1f, 0.2f, 0.3f});
    t.glow->SetLocalScale({1.5f, 1.5f, 1});
    t.other = GameObject::Create("Other")->transform();
    t.other->SetLocalPosition({9.9f, -8.8f, 1});
    t.other->SetLocalEulerAngles({0, 0, 123});
    t.other->SetLocalScale({0.6f, 0.8f, 1});
    t.frame = GameObject::CreateUI("Frame")->rectTransform();
    t.frame->SetSizeDelta({300.5f, 200.25f});
    t.frame->SetLocalPosition({50, 60, 0});
    return t;
}

// Every derived value the transforms serve, as raw floats.
std::vector<float> ReadAll(const Tree& t) {
    // A plain transform adds seven vectors, or 21 floats, and a rect adds 16 more for its rect and
    // corners. With six plain and four rect transforms that makes 274 floats, so a failing index
    // can be traced back: 0 to 36 belong to the canvas, 37 to 73 to the panel.
    std::vector<float> out;
    auto put = [&out](const Vector3& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    for (Transform* tr : t.all()) {
        put(tr->position());
        put(tr->localPosition());
        put(tr->eulerAngles());
        put(tr->lossyScale());
        put(tr->right());
        put(tr->TransformPoint({1.5f, -2.5f, 0.75f}));
        put(tr->InverseTransformPoint({7.25f, 3.5f, -1}));
        // The list holds base pointers, so this check is what makes the static_cast below valid.
        if (tr->isRectTransform()) {
            auto* rt = static_cast<RectTransform*>(tr);
            Rect r = rt->rect();
            out.insert(out.end(), {r.x, r.y, r.width, r.height});
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            for (const Vector3& c : corners) put(c);
        }
    }
    return out;
}

// The same function runs on both twins, so it must reach objects only through the Tree it is
// given. A captured pointer would change one tree twice and the other not at all.
struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

const std::vector<Change>& Changes() {
    // Built on first use, which matters because the suite registration below already calls
    // Changes() while globals are being initialized. Names must stay unique and use only letters,
    // digits and spaces, since they become test names.
    static const std::vector<Change> changes = {
        {"own move", [](Tree& t) { t.chip->SetLocalPosition({2.5f, -1.75f, 0}); }},
        {"own world move", [](Tree& t) { t.chip->SetPosition({-3.1f, 7.7f, 2}); }},
        {"parent move", [](Tree& t) { t.row->SetLocalPosition({-0.5f, 0.25f, 1}); }},
        {"grandparent move", [](Tree& t) { t.board->SetPosition({4.4f, -4.4f, 0}); }},
        {"translate", [](Tree& t) { t.row->Translate({0.5f, 0.5f, 0}); }},
        {"grandparent scale", [](Tree& t) { t.board->SetLocalScale({2.2f, 0.45f, 1}); }},
        {"parent rotation", [](Tree& t) { t.row->SetLocalEulerAngles({0, 0, 41}); }},
        {"world rotation", [](Tree& t) { t.chip->SetEulerAngles({0, 0, 200}); }},
        {"reparent keeping world", [](Tree& t) { t.row->SetParent(t.other); }},
        {"reparent keeping local", [](Tree& t) { t.row->SetParent(t.other, false); }},
        {"reparent to root", [](Tree& t) { t.chip->SetParent(nullptr); }},
        {"rect reparent", [](Tree& t) { t.item->SetParent(t.frame, false); }},
        {"copy placement", [](Tree& t) { t.row->CopyLocalFrom(*t.other); }},
        {"anchors of parent", [](Tree& t) { t.panel->SetAnchorMax({1, 0.95f}); }},
        {"anchor min", [](Tree& t) { t.item->SetAnchorMin({0.25f, 0.5f}); }},
        {"pivot", [](Tree& t) { t.panel->SetPivot({0.9f, 0.1f}); }},
        {"canvas size", [](Tree& t) { t.canvas->SetSizeDelta({720, 1280}); }},
        {"anchored position", [](Tree& t) { t.panel->SetAnchoredPosition({-5.5f, 6.5f}); }},
        {"offset min", [](Tree& t) { t.panel->SetOffsetMin({8, 9}); }},
        {"offset max", [](Tree& t) { t.item->SetOffsetMax({-3, -4}); }},
        {"size with anchors",
         [](Tree& t) { t.panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 99); }},
        {"rect local position", [](Tree& t) { t.item->SetLocalPosition({1, 2, 3}); }},
        {"rect copy", [](Tree& t) { t.item->CopyLocalFrom(*t.frame); }},
        {"same values again", [](Tree& t) { t.row->SetLocalPosition(t.row->localPosition()); }},
        {"sibling order", [](Tree& t) { t.glow->SetAsFirstSibling(); }},
    };
    return changes;
}

class TransformCacheTest : public EngineTest, public ::testing::WithParamInterface<size_t> {};

// The parameter is an index into Changes(), so each entry runs as its own test with its own pair
// of trees.
TEST_P(TransformCacheTest, WarmTreeReadsLikeAColdTwinAfterAChange) {
    const Change& change = Changes()[GetParam()];
    SCOPED_TRACE(change.name);
    Tree warm = BuildTree();
    // This pass fills the caches and also serves as the reference for checking that the change had
    // an effect.
    std::vector<float> before = ReadAll(warm);
    ReadAll(warm);  // everything cached now
    change.apply(warm);

    // The twin gets no ReadAll before its change, so what it reports afterwards does not come from
    // an earlier full read.
    Tree cold = BuildTree();
    change.apply(cold);

    std::vector<float> got = ReadAll(warm);
    std::vector<float> want = ReadAll(cold);
    // This has to be fatal, because the loop indexes both vectors by the size of the first.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Comparing bytes is stricter than comparing floats with ==, which would accept 0 and -0
        // as equal.
        EXPECT_EQ(0, std::memcmp(&got[i], &want[i], sizeof(float)))
            << "value " << i << ": " << got[i] << " vs " << want[i];
    }
    // These two entries leave every recorded value as it was: one writes back the position it just
    // read, the other reorders a child without siblings. They are matched by name, so renaming
    // them in Changes() means changing the strings here too.
    if (std::string(change.name) != "same values again" &&
        std::string(change.name) != "sibling order") {
        // Without this, an entry that changes nothing would pass even if caches were never
        // refreshed.
        EXPECT_NE(before, got) << "the change should move something";
    }
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest,
                         ::testing::Range<size_t>(0, Changes().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             // Test names may not contain spaces, so "own move" becomes
                             // "own_move".
                             std::string n = Changes()[param.param].name;
                             for (char& c : n) {
                                 if (c == ' ') c = '_';
                             }
                             return n;
                         });

}  // namespace
