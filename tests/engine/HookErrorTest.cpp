// A hook that throws is named in one error line, by what it is and where it belongs, and
// the hooks after it still run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

using namespace engine;

namespace {

// Throws in each Update. Its registration below supplies the short name "Exploder" that the error
// line prints.
class Exploder : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};
VEX_REGISTER_COMPONENT(Exploder);

// Has no registration, which makes the error line fall back to the C++ type name.
class Unregistered : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("bang"); }
};

class HookErrorTest : public EngineTest {
protected:
    // The hooks have to go before the base class runs its own engine reset, because that reset
    // would call a throwing reset hook once more.
    void TearDown() override {
        for (int id : frameHooks) FrameHooks::Remove(id);
        for (int id : phaseHooks) Engine::RemovePhaseHook(id);
        for (int id : resetHooks) Engine::RemoveResetHook(id);
        EngineTest::TearDown();
    }
    // The one error line that mentions `what`.
    std::string Line(const std::string& what) {
        // Returns the last match, or an empty string when there is none. Any count other than one
        // fails the test through EXPECT_EQ, but the caller still goes on to its own comparison.
        std::string found;
        int n = 0;
        for (const std::string& e : errors) {
            if (e.find(what) != std::string::npos) {
                found = e;
                ++n;
            }
        }
        EXPECT_EQ(n, 1) << what;
        return found;
    }
    // Ids of the hooks a test added, kept here so that TearDown removes them even when the test
    // stops early.
    std::vector<int> frameHooks, phaseHooks, resetHooks;
};

TEST_F(HookErrorTest, FrameHooksAreNamedByNameOrByWhereTheyWereAdded) {
    int after = 0;
    frameHooks.push_back(FrameHooks::Add([] { throw std::runtime_error("queue broke"); },
                                         "test queue"));
    // An int is not a std::exception and has no message, so the error line says "unknown
    // exception". Without a name the hook is identified by the file and line of this call.
    frameHooks.push_back(FrameHooks::Add([] { throw 7; }));
    // Must stay directly below the Add call: the expected text is built from this number, and a
    // line put between them would break the match.
    const int unnamedLine = __LINE__ - 1;
    frameHooks.push_back(FrameHooks::Add([&after] { ++after; }));
    Frame();
    EXPECT_EQ(Line("queue broke"), "Exception in the frame hook \"test queue\": queue broke");
    EXPECT_EQ(Line("unknown exception"),
              "Exception in the frame hook added at engine/HookErrorTest.cpp:" +
                  std::to_string(unnamedLine) + ": unknown exception");
    EXPECT_EQ(after, 1) << "the hooks after a failing one still run";
    // A second frame shows that a failure does not unhook or block the others. The Line checks
    // come before it, since a repeated error would break their count of one.
    Frame();
    EXPECT_EQ(after, 2);
    for (const std::string& e : errors) EXPECT_EQ(e.find('?'), std::string::npos) << e;
}

TEST_F(HookErrorTest, PhaseAndResetHooksNameTheirPhase) {
    phaseHooks.push_back(Engine::AddPhaseHook(
        FramePhase::Render, [] { throw std::runtime_error("draw failed"); }, "window"));
    phaseHooks.push_back(
        Engine::AddPhaseHook(FramePhase::Cleanup, [] { throw std::runtime_error("sweep"); }));
    // Refers to the line right above, where AddPhaseHook is called, not to the start of the
    // statement two lines up.
    const int cleanupLine = __LINE__ - 1;
    resetHooks.push_back(
        Engine::AddResetHook([] { throw std::runtime_error("reset failed"); }, "test store"));
    Frame();
    EXPECT_EQ(Line("draw failed"),
              "Exception in the Render phase hook \"window\": draw failed");
    EXPECT_EQ(Line("sweep"), "Exception in the Cleanup phase hook added at "
                             "engine/HookErrorTest.cpp:" +
                                 std::to_string(cleanupLine) + ": sweep");
    // A reset hook runs only inside Reset, so its error cannot appear before this call. The
    // listener of the fixture survives the reset and still records it.
    Engine::Reset();
    EXPECT_EQ(Line("reset failed"), "Exception in the reset hook \"test store\": reset failed");
}

TEST_F(HookErrorTest, ComponentHooksNameTheTypeAndTheObject) {
    GameObject::Create("Board")->AddComponent<Exploder>();
    GameObject::Create("Hud")->AddComponent<Unregistered>();
    // One frame is enough: both components start and update in it, and each logs one line.
    Frame();
    EXPECT_EQ(Line("boom"), "Exception in Update of Exploder on 'Board': boom");
    // A type with no registered name is named by its C++ name.
    EXPECT_NE(Line("bang").find("Update of (anonymous namespace)::Unregistered on 'Hud'"),
              std::string::npos);
}

}  // namespace
