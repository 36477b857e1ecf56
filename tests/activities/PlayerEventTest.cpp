// The player events and the task list on the client: the event body, what the event and
// task-list replies do to the list, the lookups other features read, the task titles, the
// ticket tip and the video-buff request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskServerFixture.h"

namespace {

using engine::Json;

// Checks how RedPacketData builds an event's body, takes in the server's replies and answers
// questions from its task list. Tests of replies use a logged-in client, prepare a single answer
// with AnswerOnce, send the request and call Settle before looking at the result. Tests of plain
// lookups use Offline, which needs no server, and fill the list through SetTaskList with tasks
// built here. The tip hook, the Chinese mode and Instance are static, so the fixture puts them
// back after a test.
Json TaskJson(int taskId, int targetId, int prize, int count, int finished, int status = 0) {
    return Json::object({{"taskId", taskId}, {"preTaskId", 0}, {"prize", prize}, {"taskCount", count},
                         {"taskFinishCount", finished}, {"status", status}, {"des", "task " + std::to_string(taskId)},
                         {"target", Json::array({Json::object({{"targetType", 100}, {"targetId", targetId},
                                                               {"targetExtra", 0}, {"targetCount", count},
                                                               {"targetFinishCount", finished},
                                                               {"leftFinishCount", count - finished}})})}});
}

// Returns the keys in the order the object iterates them. The body test relies on that being the
// order of writing: sorted by name, eventKey would stand third instead of last.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(PlayerEventBody, TheKeysKeepTheirOrderTheNumbersAreIntegersAndTheKeyComesLast) {
    struct Case {
        const char* what;
        std::string key;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> plain = {"appId", "deviceId", "sid", "targetType", "targetId", "targetExtra", "finishCount"};
    std::vector<std::string> kept = plain;
    kept.push_back("eventKey");
    // An empty key must leave the field out altogether, not send it empty; comparing the whole key
    // list proves that.
    for (const Case& c : {Case{"fire and forget", "", plain}, Case{"kept", "0f3c9a7e5b1d42c8a6e0b9f1d2c3a4b5", kept}}) {
        std::optional<Json> body =
            engine::ParseJson(RedPacketData::BuildPlayerEventJson("app.id", "dev-1", "sid-1", 100, 2011, 1500, 1, c.key));
        ASSERT_TRUE(body && body->is_object()) << c.what;
        EXPECT_EQ(Keys(*body), c.keys) << c.what;
        // A number sent as a text or as 1500.0 would fail here, even though its value looks right.
        for (const char* number : {"targetType", "targetId", "targetExtra", "finishCount"})
            EXPECT_TRUE((*body)[number].is_number_integer()) << c.what << " " << number;
        EXPECT_EQ((*body)["targetExtra"], 1500);
        if (!c.key.empty()) {
            EXPECT_EQ((*body)["eventKey"], c.key);
        }
    }
}

// Records the ticket tips instead of showing them, and provides a client that needs no server.
class PlayerEventTest : public TaskServerTest {
protected:
    void SetUp() override {
        TaskServerTest::SetUp();
        savedTip_ = RedPacketData::hooks.showAddCatchTip;
        // The hook is static but the lambda holds this fixture, so TearDown has to put the saved
        // one back; otherwise a later tip would write into a destroyed object.
        RedPacketData::hooks.showAddCatchTip = [this](int n) { tips.push_back(n); };
    }
    void TearDown() override {
        RedPacketData::hooks.showAddCatchTip = savedTip_;
        RedPacketData::SetChineseRedPacket(false);
        RedPacketData::Instance = nullptr;
        TaskServerTest::TearDown();
    }
    // A client with its session closed, for what needs no server.
    RedPacketData* Offline() {
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        // The host is switched off before the component is added, so the component does not run
        // like a live client. That is also why Instance is set by hand below.
        host->SetActive(false);
        RedPacketData* data = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        return data;
    }
    std::vector<int> tips;

private:
    std::function<void(int)> savedTip_;
};

TEST_F(PlayerEventTest, TheRepliesReplaceTheListOnlyWhenTheyCarryOne) {
    struct Case {
        const char* what;
        bool taskListRequest;
        Json taskList;  // null: the reply has none
        size_t size;
        int raised;
    };
    RedPacketData* client = LoggedIn();
    int raised = 0;
    // The handler refers to the local counter, so it is removed at the end, before the counter
    // goes out of scope.
    engine::EventHandle h = client->TaskRefresh.Add([&] { ++raised; });
    // A missing list and an empty one differ: without a list the two old tasks stay and nothing is
    // raised (2, 0), while an empty list clears them and raises the event once (0, 1).
    for (const Case& c : {Case{"event without a list", false, Json(), 2, 0},
                          Case{"event with an empty list", false, Json::array(), 0, 1},
                          Case{"event with one task", false, Json::array({TaskJson(9, 2001, 10, 1, 0)}), 1, 1},
                          Case{"task list without a list", true, Json(), 2, 0},
                          Case{"task list with an empty list", true, Json::array(), 0, 1}}) {
        client->taskLisk.clear();
        // Every case starts again from two tasks, so a size of 2 means the reply left the list
        // alone. The counter is reset after this call, so that only the reply's own refresh is
        // counted.
        client->SetTaskList(Json::array({TaskJson(1, 2001, 10, 5, 0), TaskJson(2, 2002, 10, 5, 0)}));
        raised = 0;
        // Score and message number repeat the client's own values, which leaves the task list as
        // the only thing the reply can change.
        Json reply = {{"result", "success"}, {"score", client->score}, {"msgId", client->ScoreSessionIndex}};
        if (!c.taskList.is_null()) reply["taskList"] = c.taskList;
        if (c.taskListRequest) {
            AnswerOnce("updateevent.php", reply);
            client->SendGetTaskListRequest();
        } else {
            AnswerOnce("event.php", reply);
            client->SendPlayerEventRequest(100, 2001, 0, 1);
        }
        Settle();
        EXPECT_EQ(client->GetTaskList().size(), c.size) << c.what;
        EXPECT_EQ(raised, c.raised) << c.what;
    }
    client->TaskRefresh.Remove(h);
}

TEST_F(PlayerEventTest, TheLoginBringsTheServersTaskList) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsTaskDataRec) << "the login event's reply carries the list";
    EXPECT_EQ(client->GetTaskList().size(), rewardserver::DefaultTasks().size());
    const RedPacketTaskModel* login = client->GetTaskData(50001);
    // Stops the test here if the task is absent, since the next check reads through the pointer.
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->status, 1) << "the login event finished the login task";
    EXPECT_EQ(client->score, LoginPrize());
    // The login has just completed target 1000, so it is no longer open, while 2002 has not been
    // worked on yet.
    EXPECT_FALSE(client->IsTaskCountNotFinish(1000));
    EXPECT_TRUE(client->IsTaskCountNotFinish(2002));
    EXPECT_EQ(client->GetTaskPrize(2012), 1000);
}

TEST_F(PlayerEventTest, TheLookupsAnswerFromTheFirstTaskOfATarget) {
    RedPacketData* data = Offline();
    Json first = TaskJson(11, 2011, 300, 4, 4, 1);
    // The task's own counts decide, not its target's.
    first["target"][0]["targetFinishCount"] = 0;
    // A second task for target 2011, open and with another prize. Lookups by target must pass over
    // it and answer from task 11 (300 points, 4 of 4 done); only the lookup by id reaches its 900.
    Json second = TaskJson(12, 2011, 900, 4, 0);
    second["prize"] = "900";  // numbers may come as texts
    Json third = TaskJson(13, 2002, 50, 10, 3);
    // The reverse of the first task: the target claims 10 of 10, the task itself has 3 of 10, so
    // it must still count as open.
    third["target"][0]["targetFinishCount"] = 10;
    data->SetTaskList(Json::array({first, second, third}));
    // The getter hands out the list itself and not a copy, so a caller sees later changes and must
    // not hold on to elements across a replacement.
    EXPECT_EQ(&data->GetTaskList(), &data->taskLisk);
    struct Case {
        const char* what;
        // One number type carries both prizes and yes/no answers, with true as 1 and false as 0. A
        // task that is not found gives -1, which fails the check instead of crashing.
        long got, want;
    };
    for (const Case& c : {Case{"prize of the first of 2011", data->GetTaskPrize(2011), 300},
                          Case{"first of 2011 finished by its own counts", data->IsTaskCountNotFinish(2011), false},
                          Case{"2002 open by its own counts", data->IsTaskCountNotFinish(2002), true},
                          Case{"unknown target's prize", data->GetTaskPrize(2012), 0},
                          Case{"unknown target is not open", data->IsTaskCountNotFinish(2012), false},
                          Case{"the second task by id", data->GetTaskData(12) ? data->GetTaskData(12)->prize : -1, 900},
                          Case{"no such id", data->GetTaskData(14) != nullptr, false}})
        EXPECT_EQ(c.got, c.want) << c.what;
    data->taskLisk.clear();
    EXPECT_FALSE(data->IsTaskCountNotFinish(2002)) << "an empty list keeps the gated features off";
}

TEST_F(PlayerEventTest, TaskNamesByTargetAndType) {
    struct Case {
        int task, type;
        const char* want;
    };
    // The name depends on both numbers: target 1000 has one under type 100 and none under 101.
    // Unknown pairs give an empty text, not an error.
    for (const Case& c : {Case{1000, 100, "Log in"}, Case{1001, 100, ""}, Case{1000, 101, ""},
                          Case{1003, 100, "Watch videos"}, Case{2007, 100, "Claim quick cash"}, Case{2004, 100, ""}})
        EXPECT_EQ(RedPacketData::GetTaskName(c.task, c.type), c.want) << c.task << "," << c.type;
}

TEST_F(PlayerEventTest, TheTicketTipAnnouncesTheFirstPositiveEntryOnly) {
    RedPacketData* data = Offline();
    // All three flags have to be off for the tip to appear; the end of the test sets isBan again
    // to show that it holds the tip back.
    data->isBan = data->isBanLogin = data->_bIsWebStatus = false;
    struct Case {
        const char* what;
        Json list;
        std::vector<int> want;
    };
    // The first positive entry wins, not the largest or the last: of -1, 0, 3, 5 it is 3. Texts
    // that hold a number count, so "x" is passed over and "4" is announced before 2. A value that
    // is not a list announces nothing.
    for (const Case& c : {Case{"-1, 0, 3, 5", Json::array({-1, 0, 3, 5}), {3}}, Case{"empty", Json::array(), {}},
                          Case{"nothing positive", Json::array({0, -2}), {}},
                          Case{"texts", Json::array({"x", "4", 2}), {4}}, Case{"no list", Json("3"), {}}}) {
        tips.clear();
        data->UpdateTicket(c.list);
        EXPECT_EQ(tips, c.want) << c.what;
    }
    tips.clear();
    data->isBan = true;
    data->UpdateTicket(Json::array({3}));
    EXPECT_TRUE(tips.empty()) << "the entry is closed";
}

TEST_F(PlayerEventTest, TheEventAndVideoRepliesSetTheTicketsAndShowTheTip) {
    RedPacketData* client = LoggedIn();
    client->isBan = false;
    // The ticket field is the new total and the list feeds the tip, so the count becomes 7 while
    // the tip says 2.
    AnswerOnce("event.php", {{"result", "success"}, {"score", client->score}, {"msgId", client->ScoreSessionIndex},
                             {"ticket", 7}, {"changeTicketList", Json::array({0, 2})}});
    client->SendPlayerEventRequest(100, 2001, 0, 1);
    Settle();
    EXPECT_EQ(client->GetTicketCount(), 7);
    EXPECT_EQ(tips, (std::vector<int>{2}));

    tips.clear();
    // The reply's text is handed straight to the handler, so no video request is needed. It must
    // treat ticket and changeTicketList as the event reply does.
    client->OnWatchVideoReply(R"({"result": "success", "action": 0, "ticket": 9, "changeTicketList": [-1, 0, 3, 5]})");
    EXPECT_EQ(client->GetTicketCount(), 9);
    EXPECT_EQ(tips, (std::vector<int>{3}));

    // A video that puts the player into the buff asks for its state.
    const int before = Count("getvideobuffdata.php");
    client->OnWatchVideoReply(R"({"result": "success", "action": 1})");
    Settle();
    EXPECT_EQ(Count("getvideobuffdata.php"), before + 1);
}

TEST_F(PlayerEventTest, AVideoBuffReplyOfAnyStatusChangesNothing) {
    RedPacketData* client = LoggedIn();
    client->isBan = false;
    // Taken after the login, so that any later difference comes from the buff replies.
    const int score = client->score, msgId = client->ScoreSessionIndex, tickets = client->GetTicketCount();
    const size_t tasks = client->GetTaskList().size();
    for (Json reply : {Json{{"result", "success"}, {"buffStatus", 0}},
                       Json{{"result", "success"}, {"buffStatus", 1}, {"beginTime", 1700000000}, {"endTime", 1700003600}},
                       Json{{"result", "success"}, {"buffStatus", 2}}}) {
        // Valid for one request only, so it is prepared anew for each status. The request after
        // the loop therefore gets the server's own answer, and the final count is 3 + 1 = 4.
        AnswerOnce("getvideobuffdata.php", reply);
        client->SendGetVideoBuffRequest(true);
        Settle();
        EXPECT_EQ(client->score, score) << reply.dump();
        EXPECT_EQ(client->ScoreSessionIndex, msgId) << reply.dump();
        EXPECT_EQ(client->GetTicketCount(), tickets) << reply.dump();
        EXPECT_EQ(client->GetTaskList().size(), tasks) << reply.dump();
        EXPECT_TRUE(ViewContoller::_instance->views.empty()) << reply.dump();
    }
    // The real endpoint answers the device's state.
    client->SendGetVideoBuffRequest(false);
    Settle();
    EXPECT_EQ(client->score, score);
    EXPECT_EQ(Count("getvideobuffdata.php"), 4);
}

}  // namespace

namespace {

TEST_F(PlayerEventTest, OnlyTheChineseModesPollAsksForTheVideoBuffAndOnEveryRun) {
    ViewContoller::_instance->Initialize();
    RedPacketData* client = LoggedIn();
    // Waits for the entry to open, at most 500 * 0.02 = 10 seconds. The assertion after it
    // matters: with the entry closed, the zero count below would say nothing about the mode.
    for (int i = 0; i < 500 && !client->GetRedPacketEntry(); ++i) Advance(0.02);
    ASSERT_TRUE(client->GetRedPacketEntry());
    // Long enough for the poll to have run at least once in overseas mode. After the switch, each
    // further 30 seconds is expected to bring exactly one request, so the mode is read on every
    // run and the request is not limited to the first.
    Advance(31);
    EXPECT_EQ(Count("getvideobuffdata.php"), 0) << "overseas";
    RedPacketData::SetChineseRedPacket(true);
    Advance(30);
    EXPECT_EQ(Count("getvideobuffdata.php"), 1);
    Advance(30);
    EXPECT_EQ(Count("getvideobuffdata.php"), 2) << "again on the next run";
}

}  // namespace
