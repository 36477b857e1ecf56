// The achievement rows: the tier that decides a row, the texts and the bar, the claim that
// does nothing below the goal, the refresh a claim reply asks for, and the progress a won
// level brings (none for a test play of the editor's level).
#include <gtest/gtest.h>

#include "activities/AchievementMgr.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/level/MapData.h"
#include "core/CsvUtil.h"
#include "core/LocalizeUtil.h"
#include "core/SceneControlManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/AchievementItem.h"
#include "redpacket/AchievementView.h"
#include "redpacket/LevelRedData.h"
#include "tests/activities/CalendarFixture.h"

namespace {

using engine::Json;

// Builds one server record of type 2, the type of achievement prizes. The cases below use status 1
// for a tier that can be claimed, 2 for a claimed one and 0 for one that is not claimable.
Json Tier(int prizeId, int status, int prize = 500) {
    return Json::object({{"type", 2}, {"prizeId", prizeId}, {"level", 0}, {"prize", prize}, {"status", status}});
}

// Swaps the shared achievement table for a small one with known goals, so the expected tiers do
// not depend on the shipped data.
class AchievementTest : public CalendarViewTest {
protected:
    void SetUp() override {
        CalendarViewTest::SetUp();
        // The table is static and outlives the test, so it is kept here and put back in TearDown.
        shipped_ = CsvUtil::achievementCsvTable;
        // Gems in three tiers and a spin tier whose goal is 0.
        CsvUtil::achievementCsvTable =
            engine::CsvTable::FromText("condition,prizeId\n102=1000,90001\n102=2000,90002\n102=5000,90003\n104=0,90401\n");
    }
    void TearDown() override {
        CsvUtil::achievementCsvTable = shipped_;
        CalendarViewTest::TearDown();
    }
    // Runs one frame before looking the view up, so the caller gets rows that have had a chance to
    // fill.
    AchievementView* Open() {
        layer->CreateView(ENUM_VIEWS::AchievementView);
        Frames(1);
        return Top<AchievementView>();
    }
    // Finds a row by its kind and not by its position. Returns null if the view has no such row.
    static AchievementItem* Row(AchievementView* v, AchievementEnum e) {
        for (const auto& r : v->itemList)
            if (r && r->achievementEnum == e) return r.Get();
        return nullptr;
    }
    engine::CsvTable shipped_;
};

// The row takes the first tier in table order whose status is 1, whatever the progress is. When no
// tier has status 1, prizeID is -1, the goal shown is that of the last tier and the done mark
// replaces the button.
TEST_F(AchievementTest, TheFirstClaimableTierDecidesTheRow) {
    struct Case {
        const char* name;
        std::vector<int> statuses;  // of 90001, 90002, 90003; empty: no records yet
        int progress;
        int prizeID, goal;
        bool buttonShown, doneShown;
    };
    // With statuses 2, 1, 1 the tier 90001 is passed over, so the row shows 90002 and its goal of
    // 2000. With 2, 2, 2 nothing is left and the row stays at 5000, the goal of 90003.
    const Case cases[] = {
        {"the first tier open", {1, 1, 1}, 300, 90001, 1000, true, false},
        {"the first claimed, the second open", {2, 1, 1}, 1500, 90002, 2000, true, false},
        {"a reached tier not claimable is skipped", {0, 1, 1}, 1500, 90002, 2000, true, false},
        {"every tier claimed", {2, 2, 2}, 9000, -1, 5000, false, true},
        {"no records yet", {}, 9000, -1, 5000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json records = Json::array();
        // Index 0 becomes prize 90001, index 1 becomes 90002 and index 2 becomes 90003, matching
        // the table set in SetUp.
        for (size_t i = 0; i < c.statuses.size(); ++i) records.push_back(Tier(90001 + static_cast<int>(i), c.statuses[i]));
        if (records.empty()) records.push_back(Tier(12345, 2));  // a list of type 2 without these tiers
        LevelRedData::UpdateLevelRedData(records);
        // With false the value replaces the progress, so one case does not add to the next. With
        // true it is added, as the claim test below does.
        AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, c.progress, false);
        AchievementView* view = Open();
        ASSERT_NE(view, nullptr) << Errors();
        // The view builds seven rows although the test table has conditions for only two kinds.
        ASSERT_EQ(view->itemList.size(), 7u);
        AchievementItem* row = Row(view, AchievementEnum::ClearGem);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->prizeID, c.prizeID);
        EXPECT_EQ(row->conValue, c.goal);
        EXPECT_EQ(row->btnSpr->gameObject()->activeSelf(), c.buttonShown);
        EXPECT_EQ(row->btnGray->gameObject()->activeSelf(), c.doneShown);
        EXPECT_EQ(row->TextTitle->GetText(), LocalizeUtil::GetText("achievementDesc2", std::to_string(c.goal)));
        // Each case needs a newly built view, so this one is closed and given a frame to go before
        // the next opens.
        view->CloseView();
        Frames(1);
    }
}

// Checks the formats with one row past its goal and one whose goal is 0. A prize of 2500 reads
// +$0.25, so 10,000 points make a dollar.
TEST_F(AchievementTest, TextsAndBarOfARow) {
    LevelRedData::UpdateLevelRedData(Json::array({Tier(90001, 1, 2500), Tier(90401, 1, 800)}));
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, 1250, false);
    // Opened as the hub opens it, with a map of parameters.
    layer->CreateView(ENUM_VIEWS::AchievementView, ViewParams{});
    AchievementView* view = Top<AchievementView>();
    ASSERT_NE(view, nullptr);
    AchievementItem* gems = Row(view, AchievementEnum::ClearGem);
    EXPECT_EQ(gems->TextProgress->GetText(), "1,250/1,000");
    // 1250 of 1000 would be 1.25, but the bar is capped at full while the text still shows the
    // real progress.
    EXPECT_FLOAT_EQ(gems->ImageProgressTop->fillAmount, 1);
    EXPECT_EQ(gems->TextRewardNum->GetText(), "+$0.25");
    EXPECT_EQ(gems->btnSpr->sprite, gems->normalBtnSpr) << "reached: the live button";
    // A goal of 0 shows an empty bar, not a division by zero.
    AchievementItem* spins = Row(view, AchievementEnum::Spin);
    EXPECT_EQ(spins->conValue, 0);
    EXPECT_FLOAT_EQ(spins->ImageProgressTop->fillAmount, 0);
    struct FillCase {
        int progress, goal;
        float fill;
    };
    // Fill gives 0 for a goal of 0 or less, the plain share in between (250 of 1000 is 0.25) and 1
    // from the goal upwards.
    for (FillCase f : {FillCase{0, 0, 0}, FillCase{5, -1, 0}, FillCase{250, 1000, 0.25f}, FillCase{1250, 1000, 1}})
        EXPECT_FLOAT_EQ(AchievementItem::Fill(f.progress, f.goal), f.fill) << f.progress << "/" << f.goal;
    EXPECT_EQ(view->TextTitle->GetText(), LocalizeUtil::GetText("achievemenTitle"));
    EXPECT_FALSE(view->ImageItem->activeSelf()) << "the template row is hidden";
}

// The goal is 1000 and the progress starts one short of it, so a single added gem moves the row
// from refused to claimable.
TEST_F(AchievementTest, BelowTheGoalTheClaimDoesNothing) {
    LevelRedData::UpdateLevelRedData(Json::array({Tier(90001, 1)}));
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, 999, false);
    AchievementView* view = Open();
    ASSERT_NE(view, nullptr);
    AchievementItem* gems = Row(view, AchievementEnum::ClearGem);
    EXPECT_EQ(gems->btnSpr->sprite, gems->grayBtnSpr);
    gems->ClickReceive();
    // The listener is set when a claim asks for its video, so an empty one shows that the press
    // went no further.
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no video below the goal";
    // True adds: 999 + 1 = 1000. The goal itself counts as reached, hence true for 1000 and false
    // for 1001.
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, 1, true);
    EXPECT_TRUE(AchievementMgr::IsAchieveFinish(AchievementEnum::ClearGem, 1000));
    EXPECT_FALSE(AchievementMgr::IsAchieveFinish(AchievementEnum::ClearGem, 1001));
    // The view was not refreshed in between, so the press must go by the current progress and not
    // by what was drawn when the view opened.
    gems->ClickReceive();
    EXPECT_TRUE(OrvikAdManager::adsFinishListerner) << "the video of the claim";
}

// UpdateItemList takes the record type and the prize id of a claim. Both must belong to an
// achievement before a row changes.
TEST_F(AchievementTest, OnlyAClaimOfTypeTwoRefreshesTheRowsOfItsKind) {
    LevelRedData::UpdateLevelRedData(Json::array({Tier(90001, 1), Tier(90002, 1)}));
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::ClearGem, 1500, false);
    AchievementView* view = Open();
    ASSERT_NE(view, nullptr);
    AchievementItem* gems = Row(view, AchievementEnum::ClearGem);
    ASSERT_EQ(gems->prizeID, 90001);
    // New records alone do not move an open row. It keeps 90001 until UpdateItemList is called
    // with a matching type and prize.
    LevelRedData::UpdateLevelRedData(Json::array({Tier(90001, 2), Tier(90002, 1)}));
    AchievementView::UpdateItemList(0, 90001);
    EXPECT_EQ(gems->prizeID, 90001) << "a level-up packet's claim leaves the rows";
    AchievementView::UpdateItemList(2, 12345);
    EXPECT_EQ(gems->prizeID, 90001) << "a prize of no achievement leaves them too";
    AchievementView::UpdateItemList(2, 90001);
    EXPECT_EQ(gems->prizeID, 90002);
    // The progress of 1500 is not used up by the claim; only the goal moves on, from 1000 to 2000.
    EXPECT_EQ(gems->TextProgress->GetText(), "1,500/2,000");
}

// Passed levels are set to the current level number, while scores add up from win to win.
TEST_F(AchievementTest, AWonLevelSetsLevelsPassedAndAddsItsScoreButATestPlayDoesNot) {
    // Puts the globals back when the test ends, also when an assertion leaves it early. It copies
    // sessionOutlet as it is built, so it must stand before the popup hook is replaced.
    struct Restore {
        SessionOutlet wired = sessionOutlet;
        ~Restore() {
            sessionOutlet = wired;
            MapData::main.reset();
            if (SceneControlManager* s = SceneControlManager::instance.Get()) s->OldSceneType = SceneType::None;
        }
    } restore;
    // Accepts any popup request without opening a window, so PopupOpenWin can run with just a
    // GameMain.
    sessionOutlet.popups.open = [](const LevelPopupRequest&) { return true; };
    GameMain* game = engine::GameObject::Create("Game")->AddComponent<GameMain>();
    struct Case {
        const char* name;
        bool fromEditor;
        int passed, score;
    };
    int total = 0;
    // The score total goes 4000, 4000, 8500: the test play in the middle adds nothing.
    for (const Case& c : {Case{"a won level", false, 12, 4000}, Case{"a test play", true, 12, 4000},
                          Case{"the next level", false, 13, 4500}}) {
        SCOPED_TRACE(c.name);
        Player().CurrentLevelNo = c.passed;
        // The scene the player came from is what marks a win as a test play: MapTool for the
        // editor, Lobby for a normal level.
        SceneControlManager::Instance()->OldSceneType = c.fromEditor ? SceneType::MapTool : SceneType::Lobby;
        MapData::main = std::make_shared<MapData>();
        MapData::main->gid = c.passed;
        game->Score = c.score;
        game->PopupOpenWin();
        if (!c.fromEditor) total += c.score;
        EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::GetScore), total);
        EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::PassLv), c.fromEditor ? 12 : c.passed);
    }
}

}  // namespace
