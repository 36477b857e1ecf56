// The player's tasks on the local server: the task list, the events that advance it and pay
// its prizes, the watch-video chain, the day's reset, the credited event keys, the bounds of
// the rain and timed-rain rewards and the video-buff state.
#include <gtest/gtest.h>

#include <atomic>

#include "RewardServerTestSupport.h"
#include "tools/reward-server/RewardBounds.h"

namespace rstest {
namespace {

// Starts its own server in place of the base SetUp and logs in dev-task. Tests report events with
// that session and compare balances with startScore, the score the login answered.
class TaskEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The shipped table, on a clock the test can move by whole days.
        RewardServer::Options options;
        options.settings = TestSettings();
        // Called by the server while it answers requests, hence the atomic day count. It points
        // into this fixture, so it relies on TearDown destroying the server before the fixture's
        // members go.
        options.clock = [this] { return FixedNow() + std::chrono::hours(24) * daysAhead.load(); };
        server_ = std::make_unique<RewardServer>(std::move(options));
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
        json login = Login("dev-task");
        sid = login["sid"];
        startScore = login["score"];
    }

    // Reports finishCount finishes of a target. The extra carries the amount for targets whose
    // reward the client names; a null eventKey leaves the field out of the body altogether.
    HttpReply Event(int id, int64_t extra = 0, int finishCount = 1, const char* eventKey = nullptr) {
        json body = SessionBody("dev-task", sid);
        body["targetType"] = 100;
        body["targetId"] = id;
        body["targetExtra"] = extra;
        body["finishCount"] = finishCount;
        if (eventKey) body["eventKey"] = eventKey;
        return Post("/event.php", body);
    }
    // Reads the list without reporting an event, so it changes no count.
    json Tasks() {
        HttpReply r = Post("/updateevent.php", SessionBody("dev-task", sid));
        EXPECT_EQ(r.Result(), "success") << r.text;
        return r.body["taskList"];
    }
    // Gives a null value for a task that is not in the list, which State turns into "missing".
    static json Task(const json& list, int taskId) {
        for (const json& t : list)
            if (t["taskId"] == taskId) return t;
        return json();
    }
    // taskFinishCount/taskCount status, as one text.
    static std::string State(const json& list, int taskId) {
        json t = Task(list, taskId);
        // Reading a number from a null value would throw and hide which task was absent.
        if (t.is_null()) return "missing";
        return std::to_string(t["taskFinishCount"].get<int>()) + "/" + std::to_string(t["taskCount"].get<int>()) +
               " s" + std::to_string(t["status"].get<int>());
    }
    // Goes past HTTP to the stored score, so a wrong total in a reply cannot hide a wrong payment.
    int64_t Balance() { return server_->Store()->FindByDevice("dev-task")->score; }

    std::atomic<int> daysAhead{0};
    std::string sid;
    int64_t startScore = 0;
};

TEST_F(TaskEndpointsTest, TheTaskListIsTheTableWithTheDevicesCounts) {
    HttpReply r = Post("/updateevent.php", SessionBody("dev-task", sid));
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["score"], startScore);
    const json& list = r.body["taskList"];
    const std::vector<rewardserver::TaskConfig> table = rewardserver::DefaultTasks();
    ASSERT_EQ(list.size(), table.size());
    // The reply must keep the table's order, not just hold the same ids.
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(list[i]["taskId"], table[i].id) << "table order";
    for (int id : {50002, 50010, 52003, 52004, 52005, 52007, 52008, 52009}) EXPECT_NE(State(list, id), "missing") << id;
    // A target may be served by a task of any id, so this search goes by target instead.
    for (int target : {1000, 1003, 2002, 2011, 2012}) {
        bool found = false;
        for (const json& t : list) found = found || t["target"][0]["targetId"] == target;
        EXPECT_TRUE(found) << "a task of target " << target;
    }
    const json login = Task(list, 50001);
    std::vector<std::string> keys;
    for (auto it = login.begin(); it != login.end(); ++it) keys.push_back(it.key());
    // The exact set of fields is checked. The library keeps object keys sorted, so this list has
    // to be alphabetical, and an added or renamed field fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"des", "preTaskId", "prize", "status", "target", "taskCount",
                                              "taskFinishCount", "taskId"}));
    EXPECT_EQ(login["target"][0],
              (json{{"targetType", 100}, {"targetId", 1000}, {"targetExtra", 0}, {"targetCount", 1},
                    {"targetFinishCount", 0}, {"leftFinishCount", 1}}));
    // Status 0 is under way, 1 finished and 2 not available yet. Only the first task of the chain
    // starts at 0.
    EXPECT_EQ(State(list, 51001), "0/10 s0");
    EXPECT_EQ(State(list, 51002), "0/20 s2") << "waits for 51001";
    EXPECT_EQ(State(list, 51003), "0/30 s2");
    // The third waits for the second, so the chain is passed one link at a time.
    EXPECT_EQ(Task(list, 51003)["preTaskId"], 51002);
    EXPECT_EQ(State(list, 52009), "0/10 s2") << "a configuration task is hidden";
}

TEST_F(TaskEndpointsTest, AnEventAdvancesEveryTaskOfItsTargetAndAFinishedTaskPaysOnce) {
    // Task 50001 needs a single login, so the first event finishes it and pays its 500.
    HttpReply login = Event(1000);
    ASSERT_EQ(login.Result(), "success") << login.text;
    EXPECT_EQ(login.body["changeScoreList"], json::array({500}));
    EXPECT_EQ(login.body["score"], startScore + 500);
    EXPECT_EQ(State(login.body["taskList"], 50001), "1/1 s1");
    EXPECT_EQ(login.body["ticket"], 0);
    HttpReply again = Event(1000);
    EXPECT_FALSE(again.body.contains("changeScoreList")) << "finished for today";
    EXPECT_EQ(again.body["score"], startScore + 500);

    // Two tasks share the share target: both advance, the one-time share pays its prize.
    HttpReply share = Event(1005);
    EXPECT_EQ(share.body["changeScoreList"], json::array({1000}));
    EXPECT_EQ(State(share.body["taskList"], 50002), "1/1 s1");
    // The same event gave this task 1 of its 3, which leaves 2.
    EXPECT_EQ(State(share.body["taskList"], 50010), "1/3 s0");
    EXPECT_EQ(Task(share.body["taskList"], 50010)["target"][0]["leftFinishCount"], 2);
    Event(1005);
    HttpReply third = Event(1005);
    // Only the 10000 of the three-share task appears. The one-time share was finished by the first
    // event and does not pay its 1000 again.
    EXPECT_EQ(third.body["changeScoreList"], json::array({10000}));
    EXPECT_EQ(State(third.body["taskList"], 50010), "3/3 s1");
    // The three prizes so far come to 11500, the figure the next balance check starts from.
    EXPECT_EQ(Balance(), startScore + 500 + 1000 + 10000);

    // A count above one advances by it, capped at the task's count.
    HttpReply gems = Event(2002, 0, 250);
    EXPECT_EQ(State(gems.body["taskList"], 50005), "200/200 s1");
    EXPECT_EQ(Task(gems.body["taskList"], 50005)["target"][0]["targetFinishCount"], 200);
    EXPECT_EQ(Balance(), startScore + 11500 + 1500);
    // The store counts events by type and target, not by task, so all three shares are there
    // although the one-time task stopped at 1.
    EXPECT_EQ(server_->Store()->GetValue(server_->Store()->FindByDevice("dev-task")->playerId, "eventCount:100:1005"),
              "3");
}

TEST_F(TaskEndpointsTest, TheVideoChainStartsEachTaskOnceTheOneBeforeIsDone) {
    json list;
    // Each reply replaces the one before, so list holds the state after the tenth event.
    for (int i = 0; i < 10; ++i) list = Event(1003).body["taskList"];
    EXPECT_EQ(State(list, 51001), "10/10 s1");
    // The second task has left status 2 but starts from 0: the videos that finished the first are
    // not counted again.
    EXPECT_EQ(State(list, 51002), "0/20 s0") << "the tenth video finished the first, not the second";
    // The first task's prize of 100; the second has paid nothing yet.
    EXPECT_EQ(Balance(), startScore + 100);
    // Of these 25 videos, 20 finish the second task and pay another 100, and the other 5 count for
    // the third.
    for (int i = 0; i < 25; ++i) list = Event(1003).body["taskList"];
    EXPECT_EQ(State(list, 51002), "20/20 s1");
    EXPECT_EQ(State(list, 51003), "5/30 s0");
    EXPECT_EQ(Balance(), startScore + 200);
    EXPECT_EQ(Tasks(), list) << "the list asked for is the one the events answered";
}

TEST_F(TaskEndpointsTest, CountsStartAgainAtTheServersMidnight) {
    Event(1000);
    // Ten videos finish the first task and the remaining two go to the second, which gives the
    // 2/20 below.
    for (int i = 0; i < 12; ++i) Event(1003);
    ASSERT_EQ(State(Tasks(), 51002), "2/20 s0");
    // No new login follows, so the session has to stay valid past midnight.
    daysAhead = 1;
    json list = Tasks();
    EXPECT_EQ(State(list, 50001), "0/1 s0");
    EXPECT_EQ(State(list, 51001), "0/10 s0");
    // The first task is undone again on the new day, so the second is back to waiting.
    EXPECT_EQ(State(list, 51002), "0/20 s2");
    HttpReply login = Event(1000);
    EXPECT_EQ(login.body["changeScoreList"], json::array({500})) << "a new day's login pays again";
}

TEST_F(TaskEndpointsTest, ACreditedEventKeyAnswersTheStateAndPaysNothing) {
    // The prize here is the reported extra of 800, paid under a key that identifies this one
    // event.
    HttpReply first = Event(2005, 800, 1, "0f3c9a7e5b1d42c8a6e0b9f1d2c3a4b5");
    ASSERT_EQ(first.Result(), "success") << first.text;
    EXPECT_EQ(first.body["changeScoreList"], json::array({800}));
    const int64_t after = Balance();
    const int64_t player = server_->Store()->FindByDevice("dev-task")->playerId;
    // The same report with the same key, as a client resends it when it got no reply.
    HttpReply repeat = Event(2005, 800, 1, "0f3c9a7e5b1d42c8a6e0b9f1d2c3a4b5");
    EXPECT_EQ(repeat.Result(), "success") << repeat.text;
    EXPECT_FALSE(repeat.body.contains("changeScoreList"));
    EXPECT_EQ(repeat.body["score"], after);
    // The message id is unchanged as well, so the repeat left no trace in the player's state.
    EXPECT_EQ(repeat.body["msgId"], first.body["msgId"]);
    EXPECT_EQ(State(repeat.body["taskList"], 52003), "1/20 s0") << "not advanced again";
    // The stored event count stays at 1, which shows that the key is checked before anything is
    // counted.
    EXPECT_EQ(server_->Store()->GetValue(player, "eventCount:100:2005"), "1");
    // Another key is another event.
    EXPECT_EQ(Event(2005, 800, 1, "other-key-1").body["changeScoreList"], json::array({800}));
    EXPECT_EQ(Balance(), after + 800);
    // A number, an empty text, 65 characters, a space and a semicolon. A badly formed key is
    // refused with HTTP status 400, not with an error result in a normal reply.
    for (json bad : {json(17), json(""), json(std::string(65, 'a')), json("a b"), json("x;drop")}) {
        json body = SessionBody("dev-task", sid);
        body.update({{"targetType", 100}, {"targetId", 2005}, {"targetExtra", 1}, {"finishCount", 1}, {"eventKey", bad}});
        EXPECT_EQ(Post("/event.php", body).status, 400) << bad;
    }
    // None of the malformed requests was paid.
    EXPECT_EQ(Balance(), after + 800);
}

TEST_F(TaskEndpointsTest, ARainDropIsBoundedByTheRainTaskWhileDropsAreLeft) {
    struct Case {
        int64_t extra;
        bool paid;
    };
    int64_t expected = startScore;
    // 52009: prize 300, ten drops a day.
    for (Case c : {Case{300, true}, Case{301, false}, Case{-1, false}, Case{0, true}, Case{1, true}}) {
        HttpReply r = Event(2010, c.extra);
        EXPECT_EQ(r.Result(), c.paid ? "success" : "error") << c.extra << " " << r.text;
        if (c.paid) {
            expected += c.extra;
        } else {
            // Status -5 is the refusal of the reward; the session stays valid for the next report.
            EXPECT_EQ(r.body["status"], -5);
        }
    }
    EXPECT_EQ(Balance(), expected);
    // Three of the five reports were accepted, 300, 0 and 1, which add 301 to the balance.
    EXPECT_EQ(State(Tasks(), 52009), "3/10 s2") << "a refused drop takes none of the day's drops";
    // Seven more drops, from i = 3 to 9, bring the count to ten.
    for (int i = 3; i < 10; ++i) ASSERT_EQ(Event(2010, 300).Result(), "success") << i;
    // The eleventh is refused although its amount is well within the limit.
    HttpReply over = Event(2010, 1);
    EXPECT_EQ(over.Result(), "error");
    EXPECT_EQ(over.body["status"], -5);
    // The seven drops add 2100. A finishing prize would show as 300 more.
    EXPECT_EQ(Balance(), expected + 7 * 300) << "the task's prize bounds a drop; finishing it pays nothing more";
}

TEST_F(TaskEndpointsTest, ATimedRainPacketIsBoundedByTwiceItsTasksPrize) {
    struct Case {
        int64_t extra;
        bool paid;
    };
    int64_t expected = startScore;
    // 52011 (target 2011): prize 500, ten a day; a video doubles a packet.
    for (Case c : {Case{1000, true}, Case{1001, false}, Case{500, true}}) {
        HttpReply r = Event(2011, c.extra);
        EXPECT_EQ(r.Result(), c.paid ? "success" : "error") << c.extra << " " << r.text;
        if (c.paid) expected += c.extra;
    }
    // Two packets were accepted above, so eight more use up the ten. The refused one did not
    // count.
    for (int i = 2; i < 10; ++i) ASSERT_EQ(Event(2011, 1000).Result(), "success") << i;
    expected += 8 * 1000;
    HttpReply over = Event(2011, 1);
    EXPECT_EQ(over.body["status"], -5) << "no finishes left";
    // In all 1000 + 500 + 8 * 1000 = 9500; reaching the tenth adds no prize of its own.
    EXPECT_EQ(Balance(), expected);
}

TEST_F(TaskEndpointsTest, ABoundedRowWithoutItsTaskRefusesEveryReport) {
    rewardserver::ServerSettings s = TestSettings();
    // With no tasks there is no prize to take a limit from. The amount must then be refused, not
    // left unlimited: even an extra of 1 fails.
    s.tasks.clear();
    // Replaces the server from SetUp with one on a new in-memory database, so the session held in
    // sid is of no use and another device logs in.
    StartServer(s);
    json login = Login("dev-none");
    for (int id : {2010, 2011}) {
        json body = SessionBody("dev-none", login["sid"]);
        body.update({{"targetType", 100}, {"targetId", id}, {"targetExtra", 1}, {"finishCount", 1}});
        HttpReply r = Post("/event.php", body);
        EXPECT_EQ(r.body["status"], -5) << id;
    }
}

TEST_F(TaskEndpointsTest, TheVideoBuffFollowsTheDevicesState) {
    const int64_t player = server_->Store()->FindByDevice("dev-task")->playerId;
    struct Case {
        const char* status;
        json want;
    };
    // The order matters: all cases share one player, and the first needs the status to be still
    // unset.
    for (const Case& c : {Case{nullptr, {{"result", "success"}, {"buffStatus", 0}}},
                          Case{"1", {{"result", "success"}, {"buffStatus", 1}, {"beginTime", 1700000000}, {"endTime", 1700003600}}},
                          Case{"2", {{"result", "success"}, {"buffStatus", 2}}}}) {
        if (c.status) {
            ASSERT_TRUE(server_->Store()->SetValue(player, "videoBuffStatus", c.status));
        }
        // The times are stored in every case, also where the reply must leave them out, so they
        // may appear only with status 1.
        ASSERT_TRUE(server_->Store()->SetValue(player, "videoBuffBegin", "1700000000"));
        ASSERT_TRUE(server_->Store()->SetValue(player, "videoBuffEnd", "1700003600"));
        // The whole body is compared, so an extra field fails as well as a wrong one. The times
        // are stored as texts and answered as numbers.
        EXPECT_EQ(Post("/getvideobuffdata.php", SessionBody("dev-task", sid)).body, c.want);
    }
    // Asking for the buff state pays nothing.
    EXPECT_EQ(Balance(), startScore);
}

TEST_F(TaskEndpointsTest, AnOldSessionIsAskedToLogInAgain) {
    json first = Login("dev-old");
    Login("dev-old");
    for (const char* path : {"/event.php", "/updateevent.php", "/getvideobuffdata.php"}) {
        // The body for the event endpoint names no target, yet the answer is -4: the session is
        // checked first.
        HttpReply r = Post(path, SessionBody("dev-old", first["sid"]));
        EXPECT_EQ(r.Result(), "error") << path;
        EXPECT_EQ(r.body["status"], -4) << path;
    }
}

TEST(TaskSettings, TheTableReadsWithItsDefaultsAndRefusesBadRows) {
    std::string error;
    // The smallest accepted settings, the password alone. Each case below adds its own task table
    // to a copy, so nothing else can cause a refusal.
    json base = {{"reward", {{"encryptPassword", "x"}}}};
    auto defaults = rewardserver::ParseServerSettings(base, error);
    ASSERT_TRUE(defaults) << error;
    // A missing table means the default one; it does not mean no tasks.
    EXPECT_EQ(defaults->tasks.size(), rewardserver::DefaultTasks().size());

    json one = base;
    // The first row leaves out each optional field to show the defaults. The second gives them,
    // and its preTaskId names the row before it.
    one["rewardServer"]["tasks"] = json::array({{{"id", 7}, {"prize", 50}, {"taskCount", 4}, {"target", {{"targetId", 2001}}}},
                                                {{"id", 8}, {"preTaskId", 7}, {"prize", 0}, {"taskCount", 2}, {"status", 2},
                                                 {"des", "next"}, {"target", {{"targetId", 2001}, {"targetExtra", 3}, {"targetCount", 6}}}}});
    auto read = rewardserver::ParseServerSettings(one, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->tasks.size(), 2u);
    EXPECT_EQ(read->tasks[0].targetType, 100);
    EXPECT_EQ(read->tasks[0].targetCount, 4) << "the task's count when left out";
    EXPECT_EQ(read->tasks[1].preTaskId, 7);
    EXPECT_EQ(read->tasks[1].targetExtra, 3);
    // A given target count wins over the task's count, which is 2 in this row.
    EXPECT_EQ(read->tasks[1].targetCount, 6);
    EXPECT_EQ(read->tasks[1].des, "next");

    json target = {{"targetId", 1000}};
    // In order: not a list, no id, a count of 0, a negative prize, status 3, a target that is not
    // an object, a description that is not a text, two rows with one id, and a preTaskId that no
    // row has.
    for (json tasks : {json("all"), json::array({{{"prize", 1}, {"taskCount", 1}, {"target", target}}}),
                       json::array({{{"id", 1}, {"prize", 1}, {"taskCount", 0}, {"target", target}}}),
                       json::array({{{"id", 1}, {"prize", -1}, {"taskCount", 1}, {"target", target}}}),
                       json::array({{{"id", 1}, {"prize", 1}, {"taskCount", 1}, {"status", 3}, {"target", target}}}),
                       json::array({{{"id", 1}, {"prize", 1}, {"taskCount", 1}, {"target", 1000}}}),
                       json::array({{{"id", 1}, {"prize", 1}, {"taskCount", 1}, {"des", 5}, {"target", target}}}),
                       json::array({{{"id", 1}, {"prize", 1}, {"taskCount", 1}, {"target", target}},
                                    {{"id", 1}, {"prize", 2}, {"taskCount", 1}, {"target", target}}}),
                       json::array({{{"id", 1}, {"preTaskId", 9}, {"prize", 1}, {"taskCount", 1}, {"target", target}}})}) {
        json bad = base;
        bad["rewardServer"]["tasks"] = tasks;
        // Emptied for each case, so the text searched below was written by this parse.
        error.clear();
        EXPECT_FALSE(rewardserver::ParseServerSettings(bad, error)) << tasks;
        // The message has to name the setting, so that whoever edits the file knows where to look.
        EXPECT_NE(error.find("rewardServer.tasks"), std::string::npos) << error;
    }
}

TEST(TaskSettings, TheShippedSettingsHoldTheDefaultTable) {
    std::string error;
    // Reads the real settings file from the source tree and holds it against the table in code, so
    // a change to one of them alone fails here.
    auto shipped = rewardserver::LoadServerSettings(std::string(VEX_SOURCE_DIR) + "/data/settings.json", error);
    ASSERT_TRUE(shipped) << error;
    const std::vector<rewardserver::TaskConfig> table = rewardserver::DefaultTasks();
    // Has to stop on a difference, because the loop uses one index for both tables.
    ASSERT_EQ(shipped->tasks.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const rewardserver::TaskConfig &a = shipped->tasks[i], &b = table[i];
        // Rows are compared field by field in the listed order. A field added to TaskConfig is
        // checked only once it stands in both lists.
        EXPECT_EQ(std::tie(a.id, a.preTaskId, a.prize, a.taskCount, a.status, a.des, a.targetId, a.targetExtra, a.targetCount),
                  std::tie(b.id, b.preTaskId, b.prize, b.taskCount, b.status, b.des, b.targetId, b.targetExtra, b.targetCount))
            << a.id;
    }
}

}  // namespace
}  // namespace rstest
