/*
 * Covers the delayed and repeating calls of a Behaviour. A call is scheduled by name, with a
 * callback or with one registered earlier under that name, and runs in step 5 of the first later
 * frame whose time reaches its due time. The fixture provides one Client whose HeartBeat records
 * frame numbers, so with frames of 0.02 s the tests can state the expected frames exactly. Some
 * tests pass their own callback and record order or counts instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

namespace {

class Client : public Behaviour {
public:
    std::vector<int> beats;  // frame of every HeartBeat
    Client() {
        // Registering the name lets the tests call Invoke and InvokeRepeating with "HeartBeat" and
        // no callback.
        RegisterInvokable("HeartBeat", [this] { beats.push_back(Time::frameCount()); });
    }
};

class InvokeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Client");
        client = go->AddComponent<Client>();
    }
    GameObject* go = nullptr;
    Client* client = nullptr;
};

TEST_F(InvokeTest, RepeatingRunsFirstAfterTheFirstDelayThenEveryRate) {
    client->InvokeRepeating("HeartBeat", 0.1f, 0.2f);
    EXPECT_TRUE(client->beats.empty()) << "never at once";
    // At 0.02 s a frame, the due times 0.1, 0.3 and 0.5 fall in frames 5, 15 and 25.
    Engine::RunFor(0.5);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(client->beats, (std::vector<int>{5, 15, 25}));
    EXPECT_TRUE(client->IsInvoking("HeartBeat"));
}

TEST_F(InvokeTest, ZeroDelayRunsInTheNextFrame) {
    client->Invoke("HeartBeat", 0.0f);
    Frame();
    EXPECT_EQ(client->beats, (std::vector<int>{1}));
    EXPECT_FALSE(client->IsInvoking("HeartBeat"));
    // Scheduled inside a frame: not in that frame's step 5 either.
    struct Later : Behaviour {
        Client* c;
        void Update() override {
            if (Time::frameCount() == 2) c->Invoke("HeartBeat", 0.0f);
        }
    };
    // Added after frame 1, so its first Update is in frame 2. That Update comes before step 5 of
    // the same frame, yet the call waits for frame 3.
    go->AddComponent<Later>()->c = client;
    Engine::RunFrames(3);
    EXPECT_EQ(client->beats, (std::vector<int>{1, 3})) << "scheduled in frame 2's Update";
}

TEST_F(InvokeTest, CancelByNameAndAll) {
    int other = 0;
    client->InvokeRepeating("HeartBeat", 0.02f, 0.02f);
    // This name was never registered; the callback passed here is what runs.
    client->InvokeRepeating("ReInitLogin", 0.02f, 0.02f, [&] { ++other; });
    Engine::RunFrames(2);
    client->CancelInvoke("HeartBeat");
    EXPECT_FALSE(client->IsInvoking("HeartBeat"));
    EXPECT_TRUE(client->IsInvoking());
    Engine::RunFrames(2);
    EXPECT_EQ(client->beats.size(), 2u);
    // It ran in all four frames: cancelling HeartBeat after the second left it alone.
    EXPECT_EQ(other, 4);
    client->CancelInvoke();
    EXPECT_FALSE(client->IsInvoking());
    Engine::RunFrames(2);
    EXPECT_EQ(other, 4);
}

TEST_F(InvokeTest, SurvivesDeactivationAndEndsWhenTheHostIsDestroyed) {
    client->InvokeRepeating("HeartBeat", 0.02f, 0.02f);
    client->SetEnabled(false);
    go->SetActive(false);
    Engine::RunFrames(3);
    // Neither the disabled component nor the inactive object stops the repeats; only a cancel or
    // the end of the host does.
    EXPECT_EQ(client->beats.size(), 3u);
    std::vector<int> seen;
    // The spy writes to a local list because client is gone after the next frame and its beats can
    // no longer be read.
    client->InvokeRepeating("Spy", 0.02f, 0.02f, [&seen] { seen.push_back(Time::frameCount()); });
    Object::Destroy(go);
    Engine::RunFrames(3);
    EXPECT_EQ(seen, (std::vector<int>{4})) << "ran in step 5 before the destroy of step 10";
}

TEST_F(InvokeTest, DueInvocationsRunInSchedulingOrder) {
    std::vector<std::string> order;
    // The frames end at 0.02 and 0.04. C has an earlier due time than A, but both fall in the
    // second frame, where the order of the Invoke calls decides.
    client->Invoke("A", 0.03f, [&] { order.push_back("A"); });
    client->Invoke("B", 0.01f, [&] { order.push_back("B"); });
    client->Invoke("C", 0.025f, [&] { order.push_back("C"); });
    Engine::RunFrames(2);
    // B is due in frame 1 alone; A and C share frame 2 and run as scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(InvokeTest, AHandlerMayCancelItselfOrScheduleMore) {
    int runs = 0;
    client->InvokeRepeating("Once", 0.02f, 0.02f, [&] {
        ++runs;
        // Cancels the call that is running now. Echo is due one frame later, which gives 1 + 10 =
        // 11 in total.
        client->CancelInvoke("Once");
        client->Invoke("Echo", 0.02f, [&] { runs += 10; });
    });
    Engine::RunFrames(4);
    EXPECT_EQ(runs, 11);
}

TEST_F(InvokeTest, UnknownNameAndBadRateAreReported) {
    // With no callback and no registered name there is nothing to run: an error is logged and
    // nothing is scheduled.
    client->Invoke("Missing", 0.1f);
    EXPECT_FALSE(client->IsInvoking());
    int runs = 0;
    // A rate of zero logs the second error and leaves a single run after the first delay.
    client->InvokeRepeating("Zero", 0.02f, 0.0f, [&] { ++runs; });
    Engine::RunFrames(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(InvokeTest, LongFramesCatchUpOneCallPerFrame) {
    client->InvokeRepeating("HeartBeat", 0.1f, 0.1f);
    Engine::RunFrame(0.3);  // due at 0.1, 0.2 and 0.3
    // Frames of zero length add no time, so they show that the two overdue calls are paid off one
    // per frame and not lost.
    Engine::RunFrame(0.0);
    Engine::RunFrame(0.0);
    EXPECT_EQ(client->beats, (std::vector<int>{1, 2, 3}));
}

}  // namespace

namespace {

TEST_F(InvokeTest, NaNDelaysAndRatesAreReportedAndDisturbNoOtherInvocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        // The third call gets NaN among five ordered delays. It must run in frame 1 after call 0,
        // and the others must keep their own frames, which a NaN compared inside a sorted queue
        // could upset.
        float delay = i == 2 ? nan : 0.02f * static_cast<float>(i + 1);
        client->Invoke("Step", delay, [&order, i] { order.push_back(i); });
    }
    int repeats = 0;
    // The first delay is valid, so the call runs once; the NaN rate is reported and gives no
    // repeat.
    client->InvokeRepeating("Odd", 0.02f, nan, [&] { ++repeats; });
    Engine::RunFrames(10);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3, 4, 5})) << "the NaN delay runs in the next frame";
    EXPECT_EQ(repeats, 1) << "a NaN rate runs once";
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
