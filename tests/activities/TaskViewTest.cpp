// The task list view opened through the shipped view layer: which tasks become rows and in
// what order, the merged watch-video row, the row texts, bars and done marks, and the shared
// task list left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/UITaskCell.h"
#include "redpacket/UITaskView.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

namespace {

// Puts tasks straight into the client's shared list, opens the task view through the view layer
// and reads the rows back from its cells. No server takes part: the list and the score are set by
// hand. The view picks, merges and reorders copies of the tasks, so several tests also check that
// the shared list is unchanged after it was shown.
struct TaskRow {
    int taskId, prize, taskCount, taskFinishCount, status, targetId, targetExtra = 0;
};

// The counts are stored both on the task and on its target, and are kept equal here. targetExtra
// is 0 unless a row names it, as the invite row does.
RedPacketTaskModel MakeTask(const TaskRow& r) {
    RedPacketTaskModel t;
    t.taskId = r.taskId;
    t.prize = r.prize;
    t.taskCount = r.taskCount;
    t.taskFinishCount = r.taskFinishCount;
    t.status = r.status;
    t.target.targetType = 100;
    t.target.targetId = r.targetId;
    t.target.targetExtra = r.targetExtra;
    t.target.targetCount = r.taskCount;
    t.target.targetFinishCount = r.taskFinishCount;
    return t;
}

// What one row shows.
struct Shown {
    std::string name, count, reward;
    float fill;
    bool done;
};

class TaskViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr) << Errors();
        layer = go->GetComponent<ViewContoller>();
        ASSERT_NE(layer, nullptr);
        ViewContoller::_instance = layer;
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);
        data = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        // Shown as $12.3456, because 10000 points make one dollar; a prize of 500 reads $0.05 by
        // the same rate.
        data->score = 123456;
        // Drops what the set-up reported, so a test that expects no errors judges the view alone.
        errors.clear();
    }
    void TearDown() override {
        // The mode and both instances are static and would carry over into the next test.
        RedPacketData::SetChineseRedPacket(false);
        RedPacketData::Instance = nullptr;
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
    void SetTasks(const std::vector<TaskRow>& rows) {
        data->taskLisk.clear();
        for (const TaskRow& r : rows) data->taskLisk.push_back(MakeTask(r));
    }
    UITaskView* Open() {
        layer->CreateView(ENUM_VIEWS::TASK_VIEW);
        Frames(2);
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<UITaskView>();
    }
    // Closes the open view with its close button, as a player does.
    void CloseByButton(UITaskView* view) {
        engine::GameObject* close = Child(view, "btnClose");
        ASSERT_NE(close, nullptr);
        Click(close);
        Frames(2);
        ASSERT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::TASK_VIEW));
    }
    // Children come in display order, so the result can be compared with the expected order
    // directly. Inactive children and those without a cell are no rows, and a missing container
    // gives an empty list.
    static std::vector<Shown> Rows(UITaskView* view) {
        std::vector<Shown> out;
        engine::Transform* list = view->cellContainer.Get();
        for (int i = 0; list && i < list->childCount(); ++i) {
            engine::GameObject* row = list->GetChild(i)->gameObject();
            UITaskCell* cell = row->GetComponent<UITaskCell>();
            if (!row->activeSelf() || !cell) continue;
            out.push_back({cell->textName->text, cell->textCount->text, cell->textReward->text,
                           cell->progress->fillAmount, cell->imageOver->activeSelf()});
        }
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Shown>& rows) {
        std::vector<std::string> out;
        for (const Shown& r : rows) out.push_back(r.name);
        return out;
    }

    ViewContoller* layer = nullptr;
    RedPacketData* data = nullptr;
};

// Three steps of one target, 1003, with 10 + 20 + 5 = 35 videos watched.
const std::vector<TaskRow> kChain = {{51001, 100, 10, 10, 1, 1003}, {51002, 100, 20, 20, 1, 1003}, {51003, 100, 30, 5, 0, 1003}};

TEST_F(TaskViewTest, HiddenTasksAreLeftOutAndAnUnfinishedLoginComesLast) {
    std::vector<TaskRow> rows = {{50001, 500, 1, 0, 0, 1000}, {50003, 2000, 5, 3, 0, 2001}, {50009, 100, 5, 1, 2, 2001},
                                 {50006, 500, 5, 5, 1, 1001}};
    // Odd targets get status 1 and even ones status 0, so these are shown to be hidden whether
    // finished or not.
    for (int target = 2004; target <= 2012; ++target) rows.push_back({52000 + target, 100, 2, target % 2, target % 2, target});
    rows.insert(rows.end(), kChain.begin(), kChain.end());
    // Added after the chain yet expected before it, which shows that the merged video row does not
    // keep the place of its tasks.
    rows.push_back({50004, 1000, 3, 3, 1, 2000});
    SetTasks(rows);
    UITaskView* view = Open();
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(Names(Rows(view)), (std::vector<std::string>{"Pass levels", "Use boosters", "Watch videos", "Log in"}))
        << "status 2, the wheel and targets 2004 to 2012 are hidden; the merged videos after the others";
    const Shown login = Rows(view).back();
    EXPECT_EQ(login.count, "0/1");
    EXPECT_EQ(login.reward, "+$0.05");
    EXPECT_FALSE(login.done);
    EXPECT_EQ(view->labMyScoreValue->text, "≈ $12.3456");
    EXPECT_EQ(view->labMyScoreKey->text, "My Points");
    EXPECT_EQ(view->labTitle->text, "Tasks");
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(TaskViewTest, TheVideoChainIsOneRowAndReopeningShowsTheSame) {
    struct Case {
        const char* what;
        std::vector<TaskRow> chain;
        const char* count;
        const char* reward;
        float fill;
        bool done;
    };
    // The merged row adds up the finished counts and pays 100 points for each: 35 videos give 3500
    // points, or $0.35. The bar is measured against 100 videos, not against the chain's own 60,
    // hence 0.35. It is full and marked done in two cases: every task finished, even at 60 videos,
    // or 100 videos reached, even though the last task stands at 40 of 60 with status 0.
    std::vector<TaskRow> allDone = kChain;
    allDone[2].taskFinishCount = 30;
    allDone[2].status = 1;
    std::vector<TaskRow> hundred = {{51001, 100, 60, 60, 1, 1003}, {51002, 100, 60, 40, 0, 1003}};
    for (const Case& c : {Case{"10/10, 20/20, 5/30", kChain, "35", "Up to $0.35", 0.35f, false},
                          Case{"every task finished", allDone, "60", "Up to $0.6", 1.0f, true},
                          Case{"a hundred videos", hundred, "100", "Up to $1", 1.0f, true}}) {
        SetTasks(c.chain);
        const std::vector<RedPacketTaskModel> before = data->taskLisk;
        // Opened twice because a merge written into the shared tasks would be added up again, and
        // the second round would show larger numbers.
        for (int round = 0; round < 2; ++round) {
            UITaskView* view = Open();
            ASSERT_NE(view, nullptr) << c.what;
            std::vector<Shown> rows = Rows(view);
            ASSERT_EQ(rows.size(), 1u) << c.what;
            EXPECT_EQ(rows[0].name, "Watch videos");
            EXPECT_EQ(rows[0].count, c.count) << c.what << " round " << round;
            EXPECT_EQ(rows[0].reward, c.reward) << c.what << " round " << round;
            EXPECT_FLOAT_EQ(rows[0].fill, c.fill) << c.what;
            EXPECT_EQ(rows[0].done, c.done) << c.what;
            CloseByButton(view);
        }
        // The view worked on copies.
        ASSERT_EQ(data->taskLisk.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            // A total other than 0 here would mean that the merge had written into the shared
            // list.
            EXPECT_EQ(data->taskLisk[i].prizeTotal, 0) << c.what;
            EXPECT_EQ(data->taskLisk[i].taskFinishCount, before[i].taskFinishCount) << c.what;
        }
    }
}

TEST_F(TaskViewTest, RowsShowTheirCountsBarsAndDoneMarks) {
    SetTasks({{50003, 2000, 5, 3, 0, 2001}, {50004, 1000, 3, 3, 1, 2000}, {50005, 1500, 0, 0, 0, 2002},
              {50001, 500, 1, 1, 1, 1000}});
    UITaskView* view = Open();
    ASSERT_NE(view, nullptr);
    std::vector<Shown> rows = Rows(view);
    // Stops the test on a wrong row count, since the loop below indexes want by row.
    ASSERT_EQ(rows.size(), 4u);
    struct Want {
        const char* name;
        const char* count;
        const char* reward;
        float fill;
        bool done;
    };
    // The bar is finished over needed, 3/5 = 0.6, and 2000 points read $0.2. The third row has
    // equal counts, 0 of 0, and still is not done, so the mark cannot come from comparing the
    // counts.
    const Want want[] = {{"Pass levels", "3/5", "+$0.2", 0.6f, false},
                         {"Use boosters", "3/3", "+$0.1", 1.0f, true},
                         {"Clear gems", "0/0", "+$0.15", 0.0f, false},
                         {"Log in", "1/1", "+$0.05", 1.0f, true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, want[i].name);
        EXPECT_EQ(rows[i].count, want[i].count) << want[i].name;
        EXPECT_EQ(rows[i].reward, want[i].reward) << want[i].name;
        EXPECT_FLOAT_EQ(rows[i].fill, want[i].fill) << want[i].name << ": a target count of 0 is an empty bar";
        EXPECT_EQ(rows[i].done, want[i].done) << want[i].name;
    }
    EXPECT_EQ(data->taskLisk.back().taskCount, 1) << "a finished login is listed in its place";
}

TEST_F(TaskViewTest, TheInviteTitleFollowsItsFinishCount) {
    struct Case {
        int finished;
        const char* title;
    };
    // The 10 in the titles is the row's last field, targetExtra, not its task count of 6. No
    // finish gives the plain title, one gives "more", and two or more give "again".
    for (const Case& c : {Case{0, "Invite 10 friends"}, Case{1, "Invite 10 more friends"}, Case{2, "Invite 10 friends again"},
                          Case{5, "Invite 10 friends again"}}) {
        SetTasks({{50010, 10000, 6, c.finished, 0, 1005, 10}});
        UITaskView* view = Open();
        ASSERT_NE(view, nullptr);
        std::vector<Shown> rows = Rows(view);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.title) << c.finished;
        CloseByButton(view);
    }
}

TEST_F(TaskViewTest, AnUnfinishedLoginIsShownAsOneTimeOnACopy) {
    // The login has 1 of 3 finished and stands first in the list; it is shown last, with its count
    // cut to 1 on the row's copy.
    SetTasks({{50001, 500, 3, 1, 0, 1000}, {50003, 2000, 5, 3, 0, 2001}});
    UITaskView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Names(Rows(view)), (std::vector<std::string>{"Pass levels", "Log in"}));
    EXPECT_EQ(data->taskLisk[0].taskCount, 3) << "the shared task keeps its count";
    // Builds the rows without a view, to read the count on the copy itself; the login is at index
    // 1 because it was moved to the end.
    std::vector<RedPacketTaskModel> built = UITaskView::BuildRows(data->taskLisk);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].taskCount, 1);
    EXPECT_TRUE(UITaskView::BuildRows({}).empty()) << "no videos, no merged row";
}

TEST_F(TaskViewTest, TheChineseModeShowsPointsAndItsOwnMark) {
    // Set before the view opens, since the texts and the mark are chosen for the mode. The prize
    // then reads as raw points, 1000 rather than $0.1, and the score shows its points followed by
    // the dollar value.
    RedPacketData::SetChineseRedPacket(true);
    SetTasks({{50004, 1000, 3, 3, 1, 2000}});
    UITaskView* view = Open();
    ASSERT_NE(view, nullptr);
    std::vector<Shown> rows = Rows(view);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reward, "+1000 points");
    EXPECT_EQ(view->labMyScoreValue->text, "123456<size=30><color=#FFE30E>≈ $12.3456</color></size>");
    UITaskCell* cell = nullptr;
    engine::Transform* list = view->cellContainer.Get();
    for (int i = 0; i < list->childCount(); ++i)
        if (list->GetChild(i)->gameObject()->activeSelf()) cell = list->GetChild(i)->GetComponent<UITaskCell>();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->completeImg->sprite);
    // Matches part of the name, so whatever surrounds it in the sprite's full name does not
    // matter.
    EXPECT_NE(cell->completeImg->sprite->name.find("uis_task_finish_cn"), std::string::npos);
}

}  // namespace
