// The goal widgets of digging and bonus levels, built from their shipped templates in the
// HUD's goal row: the treasure chests, the score target and the sprite-digit depth counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "screens/hud/InGameTextDepth.h"
#include "screens/hud/InGameUICollectBlockTreasure.h"
#include "screens/hud/InGameUIScoreTarget.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

// Builds on the HUD fixture, whose layout supplies the parent row. A test makes one widget from
// its template, feeds it data directly and reads back its public sprites, texts and counters, so
// no level has to be played.
class GoalWidgetsTest : public HudTest {
protected:
    // Failures are recorded with EXPECT, because ASSERT cannot leave a function that returns a
    // value. A missing template or component therefore comes back as null, and the caller must
    // assert on the result before using it. One frame has run by the time the widget is returned.
    template <class Widget>
    Widget* Make(const char* path) {
        engine::Transform* row = layout->ObjCollectParent->transform();
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(path), row, false);
        EXPECT_NE(go, nullptr) << Errors();
        Widget* w = go ? go->GetComponent<Widget>() : nullptr;
        EXPECT_NE(w, nullptr) << path;
        Frame();
        return w;
    }
    static std::string SpriteName(engine::Image* image) { return image && image->sprite ? image->sprite->name : ""; }
};

}  // namespace

TEST_F(GoalWidgetsTest, TreasureChestsLightFromTheEndOfTheirGradesRun) {
    auto* goal = Make<InGameUICollectBlockTreasure>("Prefabs/HUD/CollectBlockTreasure");
    ASSERT_NE(goal, nullptr);
    // Counts 2, 2, 1 give five chests laid out from the highest grade down: 3, 2, 2, 1, 1.
    goal->SetData(2, 2, 1);  // grade 1, 2 and 3 counts
    ASSERT_EQ(goal->listImageTreasures.size(), 5u);
    EXPECT_EQ(goal->allCollectCount, 5);
    // The copies sit beside the first chest, named by their place.
    EXPECT_EQ(goal->listImageTreasures[4]->gameObject()->name(), "4");
    EXPECT_EQ(goal->listImageTreasures[4]->transform()->parent(), goal->ObjBaseTreasure->transform()->parent());
    const std::vector<int> unlitGrades{3, 2, 2, 1, 1};
    for (size_t i = 0; i < unlitGrades.size(); ++i)
        EXPECT_EQ(goal->listImageTreasures[i]->sprite, goal->SpriteTreasuresDisableByGrade[unlitGrades[i] - 1]) << i;

    struct Case {
        int hidden, grade;
        std::optional<size_t> lit;
    };
    // The lit chest is the last index of the grade's run minus the hidden count. Grade 2 fills
    // indices 1 and 2, so one hidden lights 2 - 1 = 1; grade 1 ends at 4, so none hidden lights 4.
    // One hidden of grade 3 would give 0 - 1, before the row, and must light nothing, as must
    // grade 4 and a negative count.
    for (Case c : {Case{1, 2, 1}, Case{0, 3, 0}, Case{1, 1, 3}, Case{0, 1, 4}, Case{1, 3, std::nullopt},
                   Case{0, 4, std::nullopt}, Case{5, 1, std::nullopt}, Case{-1, 1, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.hidden) + " of grade " + std::to_string(c.grade));
        std::vector<std::shared_ptr<const engine::Sprite>> before;
        // Taken anew for each case, since chests lit by earlier cases stay lit and must not change
        // either.
        for (auto& image : goal->listImageTreasures) before.push_back(image->sprite);
        goal->UpdateTargetCount(c.hidden, c.grade);
        for (size_t i = 0; i < before.size(); ++i) {
            if (c.lit && i == *c.lit) EXPECT_EQ(goal->listImageTreasures[i]->sprite, goal->SpriteTreasuresByGrade[c.grade - 1]);
            else EXPECT_EQ(goal->listImageTreasures[i]->sprite, before[i]) << i;
        }
    }
    // The lit chest pulses and settles back at its size.
    Frames(30);
    EXPECT_FLOAT_EQ(goal->listImageTreasures[4]->transform()->localScale().x, 1.0f);
}

TEST_F(GoalWidgetsTest, ScoreTargetMovesOnOneTargetPerReachedScoreAndStopsAtTheLastReward) {
    auto* target = Make<InGameUIScoreTarget>("Prefabs/HUD/ScoreTarget");
    ASSERT_NE(target, nullptr);
    target->SetData({3000, 6000, 9000}, {1, 7, 8});
    EXPECT_EQ(target->TextTargetScore->text, "3,000");
    EXPECT_EQ(target->ImageRewardItemTarget->sprite, ui->GetServerRewardItemTypeSprite(ServerItemIndex::Coin));
    struct Case {
        int score, index;
        const char* shown;
    };
    // The cases share one widget, so their order matters. The first 100000 passes all three
    // targets yet moves the index only from 0 to 1; 5999 is short of 6000 and holds it there; 9000
    // moves it to 2, where the last 100000 leaves it.
    for (Case c : {Case{2999, 0, "3,000"}, Case{100000, 1, "6,000"}, Case{5999, 1, "6,000"}, Case{9000, 2, "9,000"},
                   Case{100000, 2, "9,000"}}) {
        SCOPED_TRACE(c.score);
        target->UpdateScore(c.score);
        EXPECT_EQ(target->reachedTargetPointIndex, c.index);
        EXPECT_EQ(target->TextTargetScore->text, c.shown);
    }
    EXPECT_EQ(target->ImageRewardItemTarget->sprite, ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(8)));
}

TEST_F(GoalWidgetsTest, ScoreTargetWithoutRewardsIsRefusedAndChangesNothing) {
    auto* target = Make<InGameUIScoreTarget>("Prefabs/HUD/ScoreTarget");
    ASSERT_NE(target, nullptr);
    target->SetData({3000, 6000}, {1, 7});
    // The empty reward list makes the whole call fail: the earlier targets and text stay, and the
    // logged error names the widget.
    target->SetData({500}, {});
    EXPECT_EQ(target->scoreTargetPoint, (std::vector<int>{3000, 6000}));
    EXPECT_EQ(target->TextTargetScore->text, "3,000");
    EXPECT_NE(Errors().find("InGameUIScoreTarget"), std::string::npos);
}

TEST_F(GoalWidgetsTest, DepthCounterDrawsBothNumbersWithItsDigitsAndRefusesOthers) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/TextDepth"), nullptr, false);
    ASSERT_NE(go, nullptr) << Errors();
    auto* depth = go->GetComponent<InGameTextDepth>();
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(depth->SpritesNumberFont.size(), 9u);
    // Nine sprites stand for the digits 1 to 9, digit n at index n - 1, so 2 and 5 use indices 1
    // and 4.
    depth->SetNumber(2, 5);
    EXPECT_EQ(depth->SRCurrentNumber->sprite, depth->SpritesNumberFont[1]);
    EXPECT_EQ(depth->SRMaxNumber->sprite, depth->SpritesNumberFont[4]);
    // Zero, 10 and negatives have no sprite. Each refused pair must leave the 2 and 5 of the first
    // call standing.
    for (auto [current, max] : {std::pair{0, 5}, std::pair{2, 10}, std::pair{-1, -1}}) {
        depth->SetNumber(current, max);
        EXPECT_EQ(depth->SRCurrentNumber->sprite, depth->SpritesNumberFont[1]) << current << "/" << max;
        EXPECT_EQ(depth->SRMaxNumber->sprite, depth->SpritesNumberFont[4]) << current << "/" << max;
    }
}
