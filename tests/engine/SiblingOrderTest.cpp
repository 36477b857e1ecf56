// Sibling lists and scene roots under long runs of mixed changes, checked against a plain
// model of each list: order, counts, indices and lookups stay exact whatever the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

// The model is kids and roots: a test makes a change in the engine and the same edit in the
// vector, then Check compares the two. The vectors hold plain pointers, so an entry has to leave
// them before a destroyed object could be read.
class SiblingOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed repeats the same run of operations, so a step number in a failure message
        // can be reached again.
        Random::InitState(11);
        parent = GameObject::Create("Parent")->transform();
        scene = parent->gameObject()->scene();
        // The parent is a root itself, so it is in the model from the start; the comparison relies
        // on the scene having no other root yet.
        roots = {parent->gameObject()};
    }
    Transform* NewObject(Transform* under) {
        GameObject* go = GameObject::Create("n" + std::to_string(serial++), under);
        return go->transform();
    }
    // The upper bound of Range is left out, so the result is a valid index; n must be at least 1.
    int Pick(size_t n) { return Random::Range(0, static_cast<int>(n)); }
    // A root other than the parent, or -1.
    int PickOtherRoot() {
        if (roots.size() < 2) return -1;
        // Draws from all but the last root and takes the last one when the draw hits the parent.
        // With roots A, parent, B, a draw of 0 gives A and 1 gives B, so each other root is
        // equally likely.
        int i = Pick(roots.size() - 1);
        return roots[i] == parent->gameObject() ? static_cast<int>(roots.size()) - 1 : i;
    }
    // A full check reads the lists in order; a light one only counts, so gaps pile up.
    void Check(bool full) {
        ASSERT_EQ(parent->childCount(), static_cast<int>(kids.size()));
        ASSERT_EQ(scene->rootCount(), static_cast<int>(roots.size()));
        if (!full) return;
        ASSERT_EQ(parent->children(), kids);
        for (size_t i = 0; i < kids.size(); ++i) {
            ASSERT_EQ(parent->GetChild(static_cast<int>(i)), kids[i]);
            ASSERT_EQ(kids[i]->GetSiblingIndex(), static_cast<int>(i));
        }
        ASSERT_EQ(scene->GetRootGameObjects(), roots);
        for (size_t i = 0; i < roots.size(); ++i) {
            ASSERT_EQ(roots[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
        }
        if (!kids.empty()) {
            Transform* probe = kids[Pick(kids.size())];
            ASSERT_EQ(parent->Find(probe->name()), probe);
        }
    }

    Transform* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<Transform*> kids;
    std::vector<GameObject*> roots;
    int serial = 0;
};

TEST_F(SiblingOrderTest, MixedChangesKeepEveryListInOrder) {
    for (int i = 0; i < 40; ++i) kids.push_back(NewObject(parent));
    for (int step = 0; step < 3000; ++step) {
        const int op = Pick(9);
        const int other = PickOtherRoot();
        // Below four children any operation becomes an add, so the later branches have children to
        // pick from; three deferred destroys out of four still leave one.
        if (op == 0 || kids.size() < 4) {
            kids.push_back(NewObject(parent));
        } else if (op == 1) {
            int i = Pick(kids.size());
            Object::DestroyImmediate(kids[i]->gameObject());
            kids.erase(kids.begin() + i);
        } else if (op == 2) {
            // Deferred destroys of a few at once, carried out at the end of the frame.
            for (int n = 0; n < 3 && kids.size() > 1; ++n) {
                int i = Pick(kids.size());
                Object::Destroy(kids[i]->gameObject());
                // The model drops the child at once while the engine keeps it until the Frame
                // below; no check runs in between.
                kids.erase(kids.begin() + i);
            }
            Frame();
        } else if (op == 3) {
            int i = Pick(kids.size());
            kids[i]->SetParent(nullptr);
            roots.push_back(kids[i]->gameObject());
            kids.erase(kids.begin() + i);
        } else if (op == 4 && other >= 0) {
            roots[other]->transform()->SetParent(parent);
            kids.push_back(roots[other]->transform());
            roots.erase(roots.begin() + other);
        } else if (op == 5) {
            int from = Pick(kids.size());
            int to = Random::Range(-2, static_cast<int>(kids.size()) + 3);
            Transform* t = kids[from];
            t->SetSiblingIndex(to);
            kids.erase(kids.begin() + from);
            // The limit is the size after the erase. With 5 children, to runs from -2 to 7; 4 are
            // left, so 7 becomes 4, the end, and -2 becomes 0.
            kids.insert(kids.begin() + std::clamp(to, 0, static_cast<int>(kids.size())), t);
        } else if (op == 6 && roots.size() > 1) {
            int from = Pick(roots.size());
            GameObject* g = roots[from];
            if (Random::Range(0, 2) == 0) {
                g->transform()->SetAsFirstSibling();
                roots.erase(roots.begin() + from);
                roots.insert(roots.begin(), g);
            } else {
                g->transform()->SetAsLastSibling();
                roots.erase(roots.begin() + from);
                roots.push_back(g);
            }
        } else if (op == 7 && other >= 0) {
            Object::DestroyImmediate(roots[other]);
            roots.erase(roots.begin() + other);
        } else {
            // Operations 4, 6 and 7 also end here while the parent is the only root, so the root
            // list grows again.
            roots.push_back(NewObject(nullptr)->gameObject());
        }
        Check(Random::Range(0, 4) == 0);
        // An ASSERT in Check leaves only Check itself, so the loop has to look for the failure and
        // stop.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step << ", operation " << op
                          << (errors.empty() ? std::string() : ": " + errors.front());
            return;
        }
    }
    Check(true);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SiblingOrderTest, DestroyingEveryOtherChildKeepsTheRestInOrder) {
    for (int i = 0; i < 1000; ++i) kids.push_back(NewObject(parent));
    std::vector<Transform*> kept;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (i % 2) {
            Object::Destroy(kids[i]->gameObject());
        } else {
            kept.push_back(kids[i]);
        }
    }
    EXPECT_EQ(parent->childCount(), 1000) << "deferred: alive until the end of the frame";
    Frame();
    // The odd half is destroyed by now, so the model is cut to the 500 survivors before Check
    // reads any pointer.
    kids = kept;
    Check(true);
    // New children go after the survivors.
    kids.push_back(NewObject(parent));
    Check(true);
}

}  // namespace
