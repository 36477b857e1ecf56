// The view layer's 30-second polls against the local reward server in-process: nothing is
// sent before the red-packet feature opens, then the task list goes out at once and every
// 30 s until it has arrived.
#include <gtest/gtest.h>

#include "tests/core/RewardSessionFixture.h"
#include "redpacket/CommutilMethod.h"

class ViewPollsTest : public RewardSessionTest {};

TEST_F(ViewPollsTest, TaskListPollStartsWhenTheEntryOpensAndStopsOnceItArrived) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr);
    layer->Initialize();
    RedPacketData* client = StartClient();  // waits for attribution data: not logged in
    Advance(40);
    EXPECT_FALSE(CommutilMethod::GetRedPacketEntry());
    EXPECT_EQ(Count("updateevent.php"), 0) << "nothing before the entry opens";

    AttributionKnown();
    for (int i = 0; i < 500 && !client->GetRedPacketEntry(); ++i) Advance(0.02);
    ASSERT_TRUE(client->GetRedPacketEntry());
    Advance(0.04);
    const int atOnce = Count("updateevent.php");
    EXPECT_GE(atOnce, 1) << "at once when the entry opens";
    const std::vector<Received> sent = ReceivedOf("updateevent.php");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body.value("deviceId", ""), client->deviceID);

    Advance(29);
    EXPECT_EQ(Count("updateevent.php"), atOnce);
    Advance(1.5);
    EXPECT_EQ(Count("updateevent.php"), atOnce + 1) << "again after 30 s";

    // Once the list has arrived the poll sends nothing more.
    Answer("updateevent.php", {{"result", "success"}, {"score", 0}, {"msgId", 0}, {"taskList", nlohmann::json::array()}});
    Advance(30);
    EXPECT_TRUE(client->IsTaskDataRec);
    const int done = Count("updateevent.php");
    Advance(61);
    EXPECT_EQ(Count("updateevent.php"), done);
}
