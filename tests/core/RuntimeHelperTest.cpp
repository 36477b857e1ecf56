/*
 * Checks how work handed to RuntimeHelper reaches the main thread. Once Init has run, a posted
 * action waits in a queue, and the fixture's Frame runs what was queued before that frame's batch
 * began. The tests post actions that append to one shared list, then compare its order with the
 * number of frames run. Focus and pause callbacks take another path: engine::Application reaches
 * them directly, with no frame in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CoreEngineFixture.h"
#include "core/RuntimeHelper.h"
#include "engine/Application.h"
#include "engine/platform/MainThread.h"

namespace {

class RuntimeHelperTest : public CoreEngineTest {
protected:
    // Names of the actions that ran, in running order. The lambdas write here through a captured
    // this, without a lock, which holds as long as they run inside Frame and not on a worker
    // thread.
    std::vector<std::string> ran;
};

}  // namespace

TEST_F(RuntimeHelperTest, PostingBeforeInitIsLoggedAndLost) {
    RuntimeHelper::RunOnMainThread([this] { ran.push_back("lost"); });
    EXPECT_TRUE(Logged("Using RunOnMainThread without initializing Helper."));
    // A later Init must not bring the early action back; two frames leave room for a late
    // delivery.
    RuntimeHelper::Init();
    Frame();
    Frame();
    EXPECT_TRUE(ran.empty());
}

TEST_F(RuntimeHelperTest, NullActionIsAnArgumentError) {
    RuntimeHelper::Init();
    try {
        RuntimeHelper::RunOnMainThread(nullptr);
        // FAIL leaves the test at once, so a call that does not throw cannot pass. An exception of
        // another type escapes the catch below and fails the test too.
        FAIL() << "accepted a null action";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "action");
    }
}

TEST_F(RuntimeHelperTest, WorkerPostsRunNextFrameInOrder) {
    RuntimeHelper::Init();
    ASSERT_TRUE(RuntimeHelper::IsInitialized());
    Frame();
    std::thread worker([this] {
        // The name is a pointer to a string literal, so the copy held by the action stays valid
        // after the worker has ended.
        for (const char* name : {"a", "b", "c"}) RuntimeHelper::RunOnMainThread([this, name] { ran.push_back(name); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs on the posting thread
    EXPECT_EQ(RuntimeHelper::PendingCount(), 3u);
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RuntimeHelper::PendingCount(), 0u);
}

TEST_F(RuntimeHelperTest, ActionPostedWhileTheBatchRunsWaitsAFrame) {
    RuntimeHelper::Init();
    RuntimeHelper::RunOnMainThread([this] {
        ran.push_back("first");
        // This post lands while the batch is running. If a batch took in new entries as it went,
        // an action that posts itself again could keep the frame from ending.
        RuntimeHelper::RunOnMainThread([this] { ran.push_back("second"); });
    });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RuntimeHelperTest, ThrowingActionEndsTheBatchAndTheRestRunsNextFrameFirst) {
    RuntimeHelper::Init();
    int throws = 0;
    RuntimeHelper::RunOnMainThread([this] { ran.push_back("a"); });
    RuntimeHelper::RunOnMainThread([&] {
        ++throws;
        throw std::runtime_error("bad reply");
    });
    RuntimeHelper::RunOnMainThread([this] { ran.push_back("b"); });
    RuntimeHelper::RunOnMainThread([this] { ran.push_back("c"); });
    // The batch stops at the throw: "a" has run, the thrower is used up, and "b" and "c" remain,
    // hence 2 pending.
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Logged("bad reply"));
    EXPECT_EQ(RuntimeHelper::PendingCount(), 2u);
    // The leftovers must stay ahead of anything posted later, so this one runs last.
    RuntimeHelper::RunOnMainThread([this] { ran.push_back("newer"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "newer"}));
    Frame();
    EXPECT_EQ(throws, 1);  // a failed action is never run again
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(RuntimeHelperTest, EnginePostsReachTheQueueOnceItExists) {
    // Unlike an early post through RuntimeHelper itself, this one is kept: after Init the helper
    // counts it together with the late one.
    engine::MainThread::Post([this] { ran.push_back("early"); });
    RuntimeHelper::Init();
    engine::MainThread::Post([this] { ran.push_back("late"); });
    EXPECT_EQ(RuntimeHelper::PendingCount(), 2u);
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
}

TEST_F(RuntimeHelperTest, ToMainThreadWrapsAPost) {
    RuntimeHelper::Init();
    // The arguments are taken at the call and delivered with the frame: 7 and "x" arrive as "x7".
    auto wrapped = RuntimeHelper::ToMainThread(std::function<void(int, std::string)>(
        [this](int n, std::string s) { ran.push_back(s + std::to_string(n)); }));
    wrapped(7, "x");
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"x7"}));
    RuntimeHelper::ToMainThread(RuntimeHelper::Action())();  // the shared no-op
    EXPECT_EQ(RuntimeHelper::PendingCount(), 0u);
}

TEST_F(RuntimeHelperTest, FocusAndPauseCallbacksSurviveAThrowingOne) {
    RuntimeHelper::Init();
    Frame();
    // Registered ahead of the one that records, so "blur" shows that the exception is caught per
    // callback and does not end the round.
    int focusA = RuntimeHelper::AddFocusCallback([](bool) { throw std::runtime_error("broken view"); });
    RuntimeHelper::AddFocusCallback([this](bool f) { ran.push_back(f ? "focus" : "blur"); });
    RuntimeHelper::AddPauseCallback([this](bool p) { ran.push_back(p ? "pause" : "resume"); });
    engine::Application::SetFocused(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"blur"}));
    EXPECT_TRUE(Logged("focus"));
    EXPECT_TRUE(Logged("broken view"));
    RuntimeHelper::RemoveFocusCallback(focusA);
    errors.clear();
    engine::Application::SetFocused(true);
    engine::Application::SetPaused(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"blur", "focus", "pause"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(RuntimeHelperTest, DestroyProxyOnlyWhenIdle) {
    RuntimeHelper::Init();
    int id = RuntimeHelper::AddPauseCallback([](bool) {});
    // A registered callback keeps the proxy alive, and so does a queued action further down; the
    // request is then dropped, not remembered, so it has to be made again once idle.
    RuntimeHelper::DestroyProxy();
    EXPECT_TRUE(RuntimeHelper::IsInitialized());
    RuntimeHelper::RemovePauseCallback(id);
    RuntimeHelper::RunOnMainThread([] {});
    RuntimeHelper::DestroyProxy();
    EXPECT_TRUE(RuntimeHelper::IsInitialized());
    Frame();
    RuntimeHelper::DestroyProxy();
    Frame();
    EXPECT_FALSE(RuntimeHelper::IsInitialized());
    // Engine services fall back to their own queue.
    engine::MainThread::Post([this] { ran.push_back("engine"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"engine"}));
}
