// The developer's work script against the local reward server: its watched-video button sends
// the watched-video player event (100, 1003), which the server counts once.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "maptool/TestScripts.h"
#include "tests/activities/TaskServerFixture.h"

namespace {

using TestWorkServerTest = TaskServerTest;

TEST_F(TestWorkServerTest, TheWatchVideoButtonSendsTheWatchedVideoEventOnce) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    engine::GameObject* host = engine::GameObject::Create("TestWorkHost");
    TestWork* work = host->AddComponent<TestWork>();
    work->WatchVideo();
    Settle();
    int watched = 0;
    for (const Received& r : ReceivedOf("event.php"))
        if (r.body.value("targetType", 0) == 100 && r.body.value("targetId", 0) == 1003) {
            EXPECT_EQ(r.body.value("targetExtra", -1), 0);
            EXPECT_EQ(r.body.value("finishCount", 0), 1);
            ++watched;
        }
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(ServerValue(client->deviceID, "eventCount:100:1003"), "1");
}

}  // namespace
