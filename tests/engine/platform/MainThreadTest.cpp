/*
 * Checks the queue that brings actions from any thread to the one that runs the frames. Post only
 * stores an action; FrameHooks::Run then runs, in order, the batch that is waiting. SetPoster
 * sends actions to another queue instead, beginning with those already waiting, and an empty
 * poster restores the built-in queue. This state outlives a test, so each test runs what it posted
 * and removes its poster before its locals go away.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/FrameHooks.h"
#include "engine/platform/MainThread.h"

using engine::MainThread;
using platform_test::ErrorLog;

TEST(MainThread, PostsFromAWorkerRunInOrderOnTheNextFrame) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) {
            // The loop variable is copied because the action runs long after the loop has ended;
            // the vectors are captured by reference and outlive the frame.
            MainThread::Post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // After the join all three posts are stored, and the vectors are touched by this thread alone,
    // so they need no lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine::FrameHooks::Run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThread, APostMadeWhileTheBatchRunsWaitsForTheNextFrame) {
    std::vector<std::string> ran;
    MainThread::Post([&] {
        ran.push_back("first");
        MainThread::Post([&] { ran.push_back("second"); });
    });
    engine::FrameHooks::Run();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    engine::FrameHooks::Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(MainThread, AThrowingActionIsLoggedAndTheOthersRun) {
    ErrorLog errors;
    int ran = 0;
    MainThread::Post([] { throw std::runtime_error("bad reply"); });
    MainThread::Post([&] { ++ran; });
    MainThread::Post({});
    engine::FrameHooks::Run();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(errors.Contains("bad reply"));
    EXPECT_TRUE(errors.Contains("empty action"));
}

TEST(MainThread, AnInstalledPosterTakesOverWaitingPostsInOrder) {
    std::vector<int> ran;
    MainThread::Post([&] { ran.push_back(1); });
    MainThread::Post([&] { ran.push_back(2); });
    std::vector<MainThread::Action> queue;
    MainThread::SetPoster([&](MainThread::Action a) { queue.push_back(std::move(a)); });
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    MainThread::Post([&] { ran.push_back(3); });
    engine::FrameHooks::Run();
    EXPECT_TRUE(ran.empty()) << "the installed queue runs them, not the frame hook";
    // The poster refers to the local queue, so it is removed before the test ends.
    MainThread::SetPoster({});
    ASSERT_EQ(queue.size(), 3u);
    for (auto& a : queue) a();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    MainThread::Post([&] { ran.push_back(4); });
    engine::FrameHooks::Run();
    EXPECT_EQ(ran.back(), 4) << "back on the built-in queue";
}

TEST(MainThread, APostMadeDuringTheHandOverFollowsTheWaitingPosts) {
    std::vector<int> ran;
    MainThread::Post([&] { ran.push_back(1); });
    MainThread::Post([&] { ran.push_back(2); });
    std::vector<MainThread::Action> queue;
    bool postedMeanwhile = false;
    // The callback gets 1 and posts 3 while 2 is still waiting. That post has to line up behind 2:
    // passed straight to the poster, it would give 1, 3, 2, 4.
    MainThread::SetPoster([&](MainThread::Action a) {
        queue.push_back(std::move(a));
        // Stands for a worker thread that posts while the waiting posts are being handed over.
        if (!postedMeanwhile) {
            // Set before the post, so a nested call of this callback cannot post again.
            postedMeanwhile = true;
            MainThread::Post([&] { ran.push_back(3); });
        }
    });
    MainThread::Post([&] { ran.push_back(4); });
    MainThread::SetPoster({});
    for (auto& a : queue) a();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}
