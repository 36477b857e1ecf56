// The in-level HUD: counters, praise, surprise, goals, star gauges, pop-ups and flights.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "board/level/MapData.h"
#include "core/PlayerDataManager.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteRenderer.h"
#include "screens/hud/PanelBubble.h"
#include "tests/screens/hud/HudFixture.h"
#include "ui/ScoreEffect.h"

namespace {

// The three inputs of PraiseLevel and the level it should give, where -1 means no praise.
struct PraiseCase {
    int booster, combo, chips, expected;
};

// A combo gives 0 from 3, 1 from 4, 2 from 6 and 3 from 8 on; booster 1 gives 3, boosters 3 and 4
// give 1, and the chip level counts as it is. For {4, 6, 3} the parts are 1, 2 and 3, so the
// result is 3.
TEST(HudPraise, LevelIsTheLargestOfBoosterComboAndChips) {
    const int none = static_cast<int>(BoosterType::NONE);
    const std::vector<PraiseCase> cases = {
        {none, 0, -1, -1}, {none, 1, -1, -1}, {none, 2, -1, -1}, {none, 3, -1, 0},  {none, 4, -1, 1},
        {none, 5, -1, 1},  {none, 6, -1, 2},  {none, 7, -1, 2},  {none, 8, -1, 3},  {none, 30, -1, 3},
        {1, 0, -1, 3},     {3, 0, -1, 1},     {4, 0, -1, 1},     {0, 0, -1, -1},    {2, 0, -1, -1},
        {none, 3, 2, 2},   {4, 6, 3, 3},      {3, 3, -1, 1},     {1, 3, 2, 3},      {none, 0, 1, 1},
    };
    for (const PraiseCase& c : cases)
        EXPECT_EQ(CPanelGameUI::PraiseLevel(c.booster, c.combo, c.chips), c.expected)
            << "booster " << c.booster << " combo " << c.combo << " chips " << c.chips;
}

// Being a bomb is not enough for praise: CrossBomb gives -1 like the plain chips, while HBomb and
// VBomb give 1.
TEST(HudPraise, ChipKindsGiveTheirLevels) {
    const std::map<ChipType, int> table = {
        {ChipType::SimpleChip, -1}, {ChipType::SimpleBomb, 2}, {ChipType::RainbowBomb, 3}, {ChipType::CrossBomb, -1},
        {ChipType::HBomb, 1},       {ChipType::VBomb, 1},      {ChipType::CandyChip, -1},
    };
    for (const auto& [type, level] : table) EXPECT_EQ(CPanelGameUI::ChipPraiseLevel(type), level);
}

// SurpriseHit takes its random source as a parameter, so the test can feed it fixed draws and see
// from what is left over how many it took.
TEST(HudSurprise, WalkGoesHighestFirstOneDrawPerEntryAndStopsAtTheFirstHit) {
    const std::map<int, float> rates = {{100, 0.9f}, {500, 0.5f}, {1000, 0.2f}};
    // Draws for 1000, 500, 100 in that order.
    std::vector<float> draws;
    // Hands out the draws from the front. Taking one from an empty list is undefined, so each case
    // must supply as many as the walk can use.
    auto next = [&] {
        const float r = draws.front();
        draws.erase(draws.begin());
        return r;
    };
    // 1000 misses (score too low), 500 hits: 100 is never drawn.
    draws = {0.0f, 0.1f, 0.0f};
    // The draw of 0.0 would pass the rate of 0.2 at 1000, so it is the score of 600 alone that
    // fails there. At 500 the score is high enough and 0.1 lies under 0.5.
    EXPECT_TRUE(CPanelGameUI::SurpriseHit(rates, 600, next));
    EXPECT_EQ(draws.size(), 1u);
    // Every draw above its rate: all three drawn, no hit.
    draws = {0.95f, 0.95f, 0.95f};
    // A score of 5000 reaches every entry and 0.95 lies above the highest rate, 0.9, so only the
    // draws decide.
    EXPECT_FALSE(CPanelGameUI::SurpriseHit(rates, 5000, next));
    EXPECT_TRUE(draws.empty());
    // An empty table draws nothing.
    draws = {0.0f};
    EXPECT_FALSE(CPanelGameUI::SurpriseHit({}, 5000, next));
    EXPECT_EQ(draws.size(), 1u);
}

TEST(HudScreens, TopBlocksFollowTheScreenShape) {
    using Fit = InGameUIOrientationPortrait::ScreenFit;
    struct Case {
        int w, h;
        bool tablet;
        Fit fit;
    };
    // The border of Tall is a height of more than twice the width: 1440 to 720 and 1442 to 721 are
    // exactly two and stay Normal, while 1441 to 720 is Tall. Tablet comes either from the shape,
    // as with 768x1024, or from the flag, which wins over the shape of 720x1280.
    const std::vector<Case> cases = {
        {720, 1280, false, Fit::Normal}, {768, 1024, false, Fit::Tablet}, {720, 1280, true, Fit::Tablet},
        {720, 1600, false, Fit::Tall},   {720, 1440, false, Fit::Normal}, {721, 1442, false, Fit::Normal},
        {720, 1441, false, Fit::Tall},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InGameUIOrientationPortrait::FitFor(c.w, c.h, c.tablet), c.fit) << c.w << "x" << c.h;
}

TEST(HudGoals, ShownCountFloorsAndCountsRescueCharactersOutsideTestPlay) {
    EXPECT_EQ(InGameUICollectBlock::ShownCount(CollectBlockType::NormalRed, -3, false, 7), 0);
    EXPECT_EQ(InGameUICollectBlock::ShownCount(CollectBlockType::NormalRed, 4, false, 7), 4);
    // For this kind the last argument, 7, replaces the count of 4; in test play the 4 stays.
    EXPECT_EQ(InGameUICollectBlock::ShownCount(CollectBlockType::RescueFriend, 4, false, 7), 7);
    EXPECT_EQ(InGameUICollectBlock::ShownCount(CollectBlockType::RescueFriend, 4, true, 7), 4);
}

TEST_F(HudTest, ResetShowsLevelMovesScoreAndOneWidgetPerGoal) {
    StartLevel({{"N1", 20}, {"", 5}, {"J", 0}, {"B", 8}, {"ZZ", 4}});
    EXPECT_EQ(layout->TextLevel->text, "Level 12");
    EXPECT_EQ(layout->TextMoveCount->text, "25");
    EXPECT_EQ(layout->TextScore->text, "0");
    // The empty and zero entries make nothing; the unknown code makes a widget without data.
    EXPECT_EQ(layout->dicCollectObjs.size(), 2u);
    // The goal codes map to kinds: N1 is the red chip and B the rock candy.
    ASSERT_NE(Widget(CollectBlockType::NormalRed), nullptr);
    EXPECT_EQ(Widget(CollectBlockType::NormalRed)->TextTargetCount->text, "20");
    EXPECT_EQ(Widget(CollectBlockType::RockCandy)->TextTargetCount->text, "8");
    // The widget for "ZZ" stands in the row but not in the map, hence three made here against two
    // found there.
    EXPECT_EQ(layout->ObjCollectParent->transform()->childCount(), 1 + 3);  // the template and three made
    // A second level rebuilds the widgets.
    StartLevel({{"N2", 9}});
    Frame();
    // The map is rebuilt, not added to: one entry for N2, with the red one of the level before
    // gone.
    EXPECT_EQ(layout->dicCollectObjs.size(), 1u);
    EXPECT_EQ(Widget(CollectBlockType::NormalRed), nullptr);
    EXPECT_NE(Widget(CollectBlockType::NormalOrange), nullptr);
}

TEST_F(HudTest, GoalCountBelowZeroShowsZeroAndTheCheck) {
    StartLevel();
    InGameUICollectBlock* red = Widget(CollectBlockType::NormalRed);
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->ObjCheck->activeSelf());
    hud->UpdateCollect(CollectBlockType::NormalRed, 5);
    // A count above zero changes the number and leaves the check off; the check comes once the
    // shown count is zero.
    EXPECT_EQ(red->TextTargetCount->text, "5");
    EXPECT_FALSE(red->ObjCheck->activeSelf());
    hud->UpdateCollect(CollectBlockType::NormalRed, -2);
    EXPECT_EQ(red->TextTargetCount->text, "0");
    EXPECT_TRUE(red->ObjCheck->activeSelf());
    // A kind without a widget is ignored.
    hud->UpdateCollect(CollectBlockType::Crow, 1);
}

TEST_F(HudTest, LollimereGoalHidesItsCountAndChecksOnlyWhenConnected) {
    StartLevel();
    InGameUICollectBlock* w = Widget(CollectBlockType::NormalRed);
    ASSERT_NE(w, nullptr);
    // The kind is switched on a finished widget, so the test needs no goal code for it.
    w->collectType = CollectBlockType::LollimereConnect;
    // A count of 0 earns an ordinary goal its check, so this call shows that this kind goes by the
    // session instead.
    w->UpdateTargetCount(0, 0);
    EXPECT_FALSE(w->TextTargetCount->gameObject()->activeSelf());
    // The session does not report a connected milk path.
    EXPECT_FALSE(w->ObjCheck->activeSelf());
}

TEST_F(HudTest, DecreaseEffectSpawnsAtMostOnceIn100ms) {
    StartLevel();
    hud->UpdateCollect(CollectBlockType::NormalRed, 19);
    // No time passes between the two updates, so this one falls within the 100 ms and spawns
    // nothing, though its count still changes.
    hud->UpdateCollect(CollectBlockType::NormalRed, 18);
    EXPECT_EQ(Spawned(SpawnStringEffectType::BringDownUIEffectDecrease), 1);
    // 0.12 seconds is past the limit while the first effect is still out, so the next spawn brings
    // the number to 2.
    RunFor(0.12);
    hud->UpdateCollect(CollectBlockType::Jelly, 11);
    EXPECT_EQ(Spawned(SpawnStringEffectType::BringDownUIEffectDecrease), 2);
    RunFor(1.0);
    // Both effects have gone back to the pool by themselves.
    EXPECT_EQ(Spawned(SpawnStringEffectType::BringDownUIEffectDecrease), 0);
}

TEST_F(HudTest, MovesPulseAtFiveOrLessOnEverySetButNotInBonusTime) {
    StartLevel();
    engine::Transform* t = layout->TextMoveCount->transform();
    // Sets the count, looks at the scale after five frames, when a pulse is well under way, then
    // waits half a second so that the next call starts from rest. A growth of 5 percent or less
    // does not count as a pulse.
    auto pulses = [&](int moves) {
        hud->SetMoveCount(moves);
        Frames(5);
        const bool grew = t->localScale().x > 1.05f;
        RunFor(0.5);
        return grew;
    };
    EXPECT_FALSE(pulses(6));
    EXPECT_TRUE(pulses(5));
    EXPECT_TRUE(pulses(5));  // the same value pulses again
    EXPECT_TRUE(pulses(0));
    // The pulses leave no trace: after four of them the scale is back at exactly 1.
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    // Bonus time holds back only the pulse; the number is still updated, as the last check shows.
    game->isBonusTime = true;
    EXPECT_FALSE(pulses(3));
    EXPECT_EQ(layout->TextMoveCount->text, "3");
}

TEST_F(HudTest, ScoreCountsUpToItsTargetIn250ms) {
    StartLevel();
    hud->SetTargetScore(2400);
    Frame();
    EXPECT_EQ(hud->currentScore(), 0);  // the first step shows the start
    // At 0.1 of 0.25 seconds the shown score must lie strictly between start and target, which
    // rules out a jump.
    RunFor(0.1);
    EXPECT_GT(hud->currentScore(), 0);
    EXPECT_LT(hud->currentScore(), 2400);
    // Brings the total past 0.25 seconds, where the count must stand exactly on its target.
    RunFor(0.2);
    EXPECT_EQ(hud->currentScore(), 2400);
    EXPECT_EQ(layout->TextScore->text, "2,400");
}

TEST_F(HudTest, StarGaugesRunFromThePreviousStarAndAnnounceEachStarOnce) {
    StartLevel();
    // Each gauge covers the stretch from the star before it to its own star. With stars at 1000,
    // 3000 and 5000 the second runs from 1000 to 3000, and the first starts at 0.
    engine::Slider* second = layout->starGauges[1].Get();
    EXPECT_FLOAT_EQ(second->minValue, 1000);
    EXPECT_FLOAT_EQ(second->maxValue, 3000);
    EXPECT_FLOAT_EQ(layout->starGauges[0]->minValue, 0);
    // Two stars passed at once.
    hud->SetTargetScore(3500);
    // Long enough for the score to finish counting to 3500, which passes 1000 and 3000 but not
    // 5000.
    RunFor(0.4);
    EXPECT_TRUE(layout->FullStarEffects[0]->activeSelf());
    EXPECT_TRUE(layout->FullStarEffects[1]->activeSelf());
    EXPECT_FALSE(layout->FullStarEffects[2]->activeSelf());
    // The gauge stops at its own maximum although the score is 500 beyond it.
    EXPECT_FLOAT_EQ(second->value(), 3000);
    // A new level hides them again.
    StartLevel();
    EXPECT_FALSE(layout->FullStarEffects[0]->activeSelf());
}

TEST_F(HudTest, WinningMoveShowsNoPraiseButResetsAndCountsGems) {
    StartLevel();
    // Progress is compared with its earlier value, so the test does not depend on where the
    // achievement starts.
    const int before = AchievementMgr::GetAchieveProgress(AchievementEnum::ClearGem);
    // A combo of 8 is worth praise level 3, so the silence checked below comes from the win and
    // not from a weak move.
    game->ComboCount = 8;
    game->GemCrushCount = 14;
    CPanelGameUI::chipTypeSoundIndex = 3;
    // Drops the calls made so far, so that only sounds from the end of this move are counted.
    engine::SoundManager::ClearCalls();
    hud->StepEnd(true);
    Frame();
    // The chip sound index goes back to -1 on a winning move as well; it is static and would
    // otherwise carry over.
    EXPECT_EQ(CPanelGameUI::chipTypeSoundIndex, -1);
    EXPECT_EQ(PlayedSfx(SFXIndex::word_unbelievable), 0);
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::ClearGem), before + 14);
    EXPECT_EQ(popups->ParentPopupGroup->Find("AmazeItem"), nullptr);
}

TEST_F(HudTest, PraiseWaitsForCollectedPiecesAndShowsTheWord) {
    StartLevel();
    // A combo of 4 gives praise level 1, whose word is "excellent".
    game->ComboCount = 4;
    // A collected piece still in flight holds the word back, however many frames pass; it comes
    // once the number is zero.
    game->throwingCollectItemCount = 1;
    engine::SoundManager::ClearCalls();
    const int children = popups->ParentPopupGroup->childCount();
    hud->StepEnd(false);
    Frames(3);
    EXPECT_EQ(PlayedSfx(SFXIndex::word_excellent), 0);
    game->throwingCollectItemCount = 0;
    Frames(2);
    EXPECT_EQ(PlayedSfx(SFXIndex::word_excellent), 1);
    // The word is one new child of the pop-up group, and it takes itself away again within the 1.6
    // seconds below.
    EXPECT_EQ(popups->ParentPopupGroup->childCount(), children + 1);
    RunFor(1.6);
    EXPECT_EQ(popups->ParentPopupGroup->childCount(), children);
}

TEST_F(HudTest, SurpriseArmsOnlyWithAPendingSurpriseTaskAndReleasesOnTheTenthMove) {
    // An entry at score 0 with rate 1 leaves nothing to chance for a fresh level, so only the task
    // decides whether a surprise arms.
    data->scoreProbability = {{0, 1.0f}};
    StartLevel();
    // No task: nothing arms.
    hud->StepEnd(false);
    EXPECT_FALSE(hud->isRandomSurpriseHappen);
    // A completed task: nothing arms.
    AddTask(52003, 1);
    hud->StepEnd(false);
    EXPECT_FALSE(hud->isRandomSurpriseHappen);
    data->taskLisk.clear();
    AddTask(52003, 0);
    hud->StepEnd(false);
    EXPECT_TRUE(hud->isRandomSurpriseHappen);
    // Every finished move counts, armed or not: the two calls without an open task and this one
    // make 3.
    EXPECT_EQ(hud->StepFinished, 3);
    // With an empty table no new surprise can arm, so the flag seen from here on is the one
    // already pending.
    data->scoreProbability.clear();
    // Takes the count from 3 to 8. The two single calls after the new level make it 9, where the
    // surprise still waits, and 10, where it is released.
    for (int i = 0; i < 5; ++i) hud->StepEnd(false);
    // A new level keeps the count and the pending surprise.
    StartLevel();
    EXPECT_EQ(hud->StepFinished, 8);
    hud->StepEnd(false);
    EXPECT_TRUE(hud->isRandomSurpriseHappen);
    hud->StepEnd(false);
    EXPECT_FALSE(hud->isRandomSurpriseHappen);
    // The release starts the count over, so a next surprise waits for its own tenth move.
    EXPECT_EQ(hud->StepFinished, 0);
    PanelBubble* bubbles = hud->panelBubble ? hud->panelBubble->GetComponent<PanelBubble>() : nullptr;
    ASSERT_NE(bubbles, nullptr);
    EXPECT_TRUE(bubbles->state.isEverHappen) << "the tenth move released the bubble panel";
    // Gives the bubbles time to appear; all five must be up after a second.
    RunFor(1.0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(bubbles->IsShown(i)) << i;
}

TEST_F(HudTest, RemovedGemsAreReportedOnceWhenTheHudGoes) {
    // With 10 of 100 done the task still wants gems, so there is something to report.
    AddTask(1, 0, 2002, 100, 10);
    StartLevel();
    game->GemCrushCount = 9;
    hud->StepEnd(false);
    Frame();
    // Switching the HUD off is what sends the report: the moves only add up, and the 9 gems arrive
    // as one count.
    hud->gameObject()->SetActive(false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, 100);
    EXPECT_EQ(reports[0].id, 2002);
    EXPECT_EQ(reports[0].count, 9);
    // Going on and off again with no gem removed in between sends nothing, so the report must have
    // used up the count.
    hud->gameObject()->SetActive(true);
    hud->gameObject()->SetActive(false);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(HudTest, FinishedGemTaskGetsNoReport) {
    // The same move as in the test above, but with 100 of 100 already done, so switching off stays
    // silent.
    AddTask(1, 0, 2002, 100, 100);
    StartLevel();
    game->GemCrushCount = 9;
    hud->StepEnd(false);
    Frame();
    hud->gameObject()->SetActive(false);
    EXPECT_TRUE(reports.empty());
}

TEST_F(HudTest, ScorePopUpShowsTheLastSixDigitsInTheChipColour) {
    auto t = engine::Resources::LoadTemplate("Prefabs/Board/ScoreEffect");
    ASSERT_TRUE(t);
    engine::GameObject* go = engine::Instantiate(t, nullptr, false);
    ScoreEffect* e = go->GetComponent<ScoreEffect>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->ImageScoresDigit.size(), 6u);
    // Slot 0 takes the ones digit, so 1234567 fills the slots with 7, 6, 5, 4, 3 and 2. The
    // leading 1 has no seventh slot and is dropped.
    e->StartScoreEffect(1234567, 3);
    const char* expected = "765432";
    for (int j = 0; j < 6; ++j) {
        engine::Image* slot = e->ImageScoresDigit[static_cast<std::size_t>(j)].Get();
        ASSERT_TRUE(slot->gameObject()->activeSelf());
        EXPECT_EQ(slot->sprite, e->SpriteImageFontGreen[static_cast<std::size_t>(expected[j] - '0')]) << j;
    }
    // A shorter score on the same pop-up hides the slots it does not need: 40 uses slots 0 and 1.
    // Colour 9 has no font of its own and falls back to red.
    e->StartScoreEffect(40, 9);
    EXPECT_TRUE(e->ImageScoresDigit[1]->gameObject()->activeSelf());
    EXPECT_FALSE(e->ImageScoresDigit[2]->gameObject()->activeSelf());
    EXPECT_EQ(e->ImageScoresDigit[0]->sprite, e->SpriteImageFontRed[0]);
    // Ids 0 to 5 have their own fonts, and an id on either side of that range, 6 or -1, gives red.
    const std::vector<std::pair<int, const ScoreEffect::Font*>> fonts = {
        {0, &e->SpriteImageFontRed},   {1, &e->SpriteImageFontOrange}, {2, &e->SpriteImageFontYellow},
        {3, &e->SpriteImageFontGreen}, {4, &e->SpriteImageFontBlue},   {5, &e->SpriteImageFontPurple},
        {6, &e->SpriteImageFontRed},   {-1, &e->SpriteImageFontRed},
    };
    // Compares addresses, so FontFor must give the pop-up's own font and not an equal copy.
    for (const auto& [id, font] : fonts) EXPECT_EQ(&e->FontFor(id), font) << id;
}

TEST_F(HudTest, ScorePopUpDigitsStandCentredInARowThatStaysAsItRises) {
    // Goes through the static entry point, which takes the pop-up from the pool, so the object has
    // to be looked up afterwards.
    ScoreEffect::SetScoreEffect(1234, {0, 0, 0}, 2);
    std::vector<ScoreEffect*> shown = engine::Object::FindObjectsOfType<ScoreEffect>();
    ASSERT_EQ(shown.size(), 1u);
    ScoreEffect* e = shown[0];
    const auto x = [e](std::size_t j) { return e->ImageScoresDigit[j]->transform()->localPosition().x; };
    for (std::size_t j = 1; j < 4; ++j) EXPECT_LT(x(j), x(j - 1)) << "slot 0 is the ones digit, on the right";
    // The row is centred on 0, so the places of the outermost digits, slots 0 and 3, cancel out.
    EXPECT_NEAR(x(0) + x(3), 0.0f, 0.5f);
    const float ones = x(0);
    // The rise moves the pop-up as a whole, so a digit's place inside it must not change while the
    // pop-up's own y grows.
    Frames(20);
    EXPECT_FLOAT_EQ(x(0), ones);
    EXPECT_GT(e->transform()->localPosition().y, 0.0f);
    // A shorter score from the same pooled pop-up is centred again.
    e->StartScoreEffect(56, 2);
    EXPECT_LT(x(1), x(0));
    EXPECT_NEAR(x(0) + x(1), 0.0f, 0.5f);
}

// A pop-up shown again keeps its row's layout only when the row would come out the same:
// after any earlier score, its digits stand as those of a fresh pop-up showing the new one.
TEST_F(HudTest, ReusedScorePopUpLaysItsRowOutAsAFreshOne) {
    auto t = engine::Resources::LoadTemplate("Prefabs/Board/ScoreEffect");
    ASSERT_TRUE(t);
    // Takes the place of the red 8 in one case, so that a single digit's picture changes while the
    // colour stays the same.
    auto wideEight = engine::Resources::LoadSprite("Art/HUD/badge_count");
    ASSERT_TRUE(wideEight);
    // What can alter the row besides the score and its colour: a digit's sprite, the width, and
    // the settings of the layout group.
    enum class Change { None, WideEight, RowWidth, Spacing, Padding, Alignment };
    struct Case {
        const char* name;
        int before, after;
        int beforeColour, afterColour;
        Change change;  // made between the two scores, on both pop-ups
    };
    // Each case changes one thing that a kept layout could miss. Going from 111 to 181 keeps the
    // number of digits and the colour, so only a look at the digits themselves tells that the row
    // differs. With 888 the digits are the same and only the font is another.
    const std::vector<Case> cases = {
        {"same score again", 1234, 1234, 2, 2, Change::None},
        {"fewer digits", 1234, 56, 2, 2, Change::None},
        {"more digits", 56, 123456, 2, 2, Change::None},
        {"other colour", 888, 888, 1, 4, Change::None},
        {"a wider digit", 111, 181, 0, 0, Change::WideEight},
        {"a wider row", 1234, 1234, 2, 2, Change::RowWidth},
        {"other spacing", 1234, 1234, 2, 2, Change::Spacing},
        {"other padding", 1234, 1234, 2, 2, Change::Padding},
        {"other alignment", 1234, 1234, 2, 2, Change::Alignment},
    };
    struct Placed {
        bool shown;
        float x, y, w, h;
        // The comparison is exact, with no tolerance: both pop-ups should reach the same numbers
        // by the same steps.
        bool operator==(const Placed&) const = default;
    };
    // A hidden digit keeps whatever place it had: only the shown ones count.
    const auto placing = [](ScoreEffect* e) {
        std::vector<Placed> out;
        for (auto& slot : e->ImageScoresDigit) {
            if (!slot->gameObject()->activeSelf()) {
                out.push_back({false, 0, 0, 0, 0});
                continue;
            }
            engine::RectTransform* rt = slot->gameObject()->rectTransform();
            const engine::Rect r = rt->rect();
            out.push_back({slot->gameObject()->activeSelf(), rt->localPosition().x, rt->localPosition().y, r.width, r.height});
        }
        return out;
    };
    const auto apply = [&](ScoreEffect* e, Change change) {
        // The digits' parent carries the layout group, so the row is reached from slot 0.
        auto* row = e->ImageScoresDigit[0]->transform()->parent()->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
        ASSERT_NE(row, nullptr);
        switch (change) {
            case Change::None: break;
            case Change::WideEight: e->SpriteImageFontRed[8] = wideEight; break;
            case Change::RowWidth: {
                engine::RectTransform* popUp = e->gameObject()->rectTransform();
                // Widens the pop-up itself and not the row, so the row has to notice a change that
                // comes from its parent.
                popUp->SetSizeDelta(popUp->sizeDelta() + engine::Vector2(120, 30));
                break;
            }
            case Change::Spacing: row->spacing = 10; break;
            case Change::Padding: row->padding.left = 40; break;
            case Change::Alignment: row->childAlignment = engine::TextAnchor::UpperLeft; break;
        }
    };
    for (const Case& c : cases) {
        engine::GameObject* reusedObject = engine::Instantiate(t, nullptr, false);
        engine::GameObject* freshObject = engine::Instantiate(t, nullptr, false);
        ScoreEffect* reused = reusedObject->GetComponent<ScoreEffect>();
        ScoreEffect* fresh = freshObject->GetComponent<ScoreEffect>();
        reused->StartScoreEffect(c.before, c.beforeColour);
        // Lets the first score's layout settle, so that the reused pop-up really has an earlier
        // row to keep or throw away.
        Frames(3);
        // The change goes to both pop-ups, which leaves the earlier score as the only difference
        // between them.
        apply(reused, c.change);
        apply(fresh, c.change);
        reused->StartScoreEffect(c.after, c.afterColour);
        fresh->StartScoreEffect(c.after, c.afterColour);
        // No frame runs after the new score, so the digits must already stand in their places at
        // this point.
        EXPECT_TRUE(placing(reused) == placing(fresh)) << c.name;
        // Both go at once, so that no pop-up of this case is left when the next begins.
        engine::Object::DestroyImmediate(reusedObject);
        engine::Object::DestroyImmediate(freshObject);
    }
}

TEST_F(HudTest, ScorePopUpsComeFromThePoolAndGrowAt2000) {
    // 1999 and 2000 lie on either side of the size step, and the same place and colour leave the
    // score as the only difference.
    ScoreEffect::SetScoreEffect(1999, {10, 20, 0}, 1);
    ScoreEffect::SetScoreEffect(2000, {10, 20, 0}, 1);
    ASSERT_EQ(Spawned(SpawnStringEffectType::ScoreEffect), 2);
    std::vector<float> scales;
    for (ScoreEffect* e : engine::Object::FindObjectsOfType<ScoreEffect>()) scales.push_back(e->transform()->localScale().x);
    // The search promises no order, so the scales are sorted: 1.0 belongs to 1999 and 1.4 to 2000.
    std::sort(scales.begin(), scales.end());
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_FLOAT_EQ(scales[0], 1.0f);
    EXPECT_FLOAT_EQ(scales[1], 1.4f);
    // By now both pop-ups have run out and gone back to the pool without being told to.
    RunFor(1.25);
    EXPECT_EQ(Spawned(SpawnStringEffectType::ScoreEffect), 0);
}

TEST_F(HudTest, BoughtMovesArriveAfterTwoSecondsAndTheBoardWaits) {
    StartLevel();
    game->moveCount = 2;
    hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 3);
    // The counter goes up as soon as the flight starts and comes down on arrival, which keeps the
    // board waiting for the moves still in the air.
    EXPECT_EQ(game->throwingMoveEffectCount, 1);
    RunFor(1.9);
    EXPECT_EQ(game->moveCount, 2);
    EXPECT_EQ(game->throwingMoveEffectCount, 1);
    RunFor(0.2);
    // The 2 moves left and the 3 bought ones make 5, added on arrival and not at the start.
    EXPECT_EQ(game->moveCount, 5);
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
}

TEST_F(HudTest, FlightWithoutAnEffectObjectStillGrants) {
    StartLevel();
    game->moveCount = 0;
    // The effect object goes back to its pool mid-flight.
    hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5);
    // Takes the picture away while the flight is on; the grant runs on its own time and must still
    // come.
    engine::PoolManager::GetPool("GameEffect")->DespawnAll();
    RunFor(2.1);
    EXPECT_EQ(game->moveCount, 5);
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
    // Kind 138 has no template in the pool.
    hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyLife, 1);
    // The flight is counted although there is nothing to show, so it also has to be counted down,
    // or the board would go on waiting.
    EXPECT_EQ(game->throwingMoveEffectCount, 1);
    RunFor(2.1);
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
}

TEST_F(HudTest, HudGoneMidFlightGivesTheBoardBack) {
    StartLevel();
    hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5);
    hud->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, 0, 3,
                                         ItemEarnedBy::Purchased_with_Coins);
    // Flights of moves and of boosters share one counter.
    EXPECT_EQ(game->throwingMoveEffectCount, 2);
    RunFor(1.0);
    // Destroy takes effect with the frame, hence the Frame call before the check. From here on hud
    // and layout must not be used.
    engine::Object::Destroy(root);
    Frame();
    // Only one of the two seconds has passed, so it is the end of the HUD that released both
    // flights.
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
}

TEST_F(HudTest, BoosterFlightShowsTheStockItDoesNotAdd) {
    StartLevel();
    Frame();
    PlayerDataManager* player = PlayerDataManager::Instance();
    // The stock is set by hand as if the purchase were already booked. A flight of 3 must leave it
    // at 4; adding again would make it 7.
    player->BoosterCount[0] = 4;
    hud->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, 0, 3,
                                         ItemEarnedBy::Purchased_with_Coins);
    RunFor(2.1);
    EXPECT_EQ(player->BoosterCount[0], 4);
    ASSERT_FALSE(layout->boosterUI.empty());
    // On arrival the button shows the stock of 4 and not the 3 that flew in.
    EXPECT_EQ(layout->boosterUI[0]->booster->TextBoosterCount->text, "4");
}

TEST_F(HudTest, BoosterWithoutASlotFliesToTheFirstButton) {
    StartLevel();
    Frame();
    ASSERT_FALSE(layout->boosterUI.empty());
    // Move1 has no booster button.
    hud->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, static_cast<int>(BoosterType::Move1),
                                         1, ItemEarnedBy::Purchased_with_Coins);
    // Just after the arrival at two seconds, while the effects it sets off are still out of the
    // pool.
    RunFor(2.05);
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
    // Counts only pooled effects under the first button, since the button has children of its own.
    int under = 0;
    for (engine::Transform* child : layout->boosterUI[0]->transform()->children())
        if (pool->IsSpawned(child->gameObject())) ++under;
    EXPECT_EQ(under, 2);  // the arrival glow and the "+1" text
}

TEST_F(HudTest, DiggingLevelFlightStartsAtTheGivenPosition) {
    auto saved = MapData::main;
    MapData::main = std::make_shared<MapData>();
    // The goal has to be in place before StartLevel, so that the HUD is reset with a digging level
    // as the current map.
    MapData::main->target = GoalTarget::Digging;
    StartLevel();
    hud->ThrowPurchasedItemEffectForDigging(SpawnStringEffectType::SuccessBuyMove, 5, {120, -80, 0});
    // The flight hands back no object, so it is found by its name, which is its template's name in
    // the pool. The check for being spawned leaves out copies resting there.
    engine::GameObject* eff = nullptr;
    for (engine::SpriteRenderer* sr : engine::Object::FindObjectsOfType<engine::SpriteRenderer>())
        if (sr->gameObject()->name() == SpawnStringEffect::Get(SpawnStringEffectType::SuccessBuyMove) &&
            engine::PoolManager::IsSpawned(sr->gameObject()))
            eff = sr->gameObject();
    ASSERT_NE(eff, nullptr);
    // Read before a frame passes, so this is the start of the flight.
    EXPECT_FLOAT_EQ(eff->transform()->position().x, 120);
    EXPECT_FLOAT_EQ(eff->transform()->position().y, -80);
    RunFor(2.1);
    EXPECT_EQ(game->throwingMoveEffectCount, 0);
    MapData::main = saved;
}

}  // namespace

namespace {

TEST_F(HudTest, TheHudFadesOutByItsHideClipAndInByItsShowClipWhileTheScoreCountsOn) {
    // The count is static, so it starts from zero here and the checks below see only this HUD's
    // fades.
    CPanel::uiAnimation = 0;
    StartLevel();
    auto* group = hud->gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    hud->SetTargetScore(800);
    hud->SetActive(false);
    // A running fade counts as one interface animation, and the count drops back when the clip
    // ends.
    EXPECT_EQ(CPanel::uiAnimation, 1);
    Frames(5);  // 0.1 s of 0.25
    // The object stays active while it fades; switching it off at once would stop both the clip
    // and the score.
    EXPECT_TRUE(hud->gameObject()->activeSelf());
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(hud->currentScore(), 0);
    EXPECT_LT(hud->currentScore(), 800);
    // Makes 15 frames, or 0.3 seconds, which is past the clip's 0.25.
    Frames(10);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_EQ(CPanel::uiAnimation, 0);
    hud->SetActive(true);
    // Checked before a frame runs: the show clip's start applies at once, so the HUD does not
    // flash up at full strength.
    EXPECT_LT(group->alpha, 0.1f);
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    // The score stands on its target after the HUD was hidden and shown again in the middle of its
    // count.
    EXPECT_EQ(hud->currentScore(), 800);
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace

// The board asks Find on every goal throw: it gives the published HUD, else any HUD that is
// awake in the loaded objects, else nothing.
TEST_F(HudTest, FindGivesThePublishedHudElseAnyAwakeOneElseNothing) {
    EXPECT_EQ(CPanelGameUI::Find(), hud);
    engine::GameObject* second = engine::GameObject::Create("SecondHud");
    // Added to an active object, the component wakes at once and takes over as the published HUD.
    auto* other = second->AddComponent<CPanelGameUI>();
    EXPECT_EQ(CPanelGameUI::Find(), other) << "the newest one publishes itself";
    // Removes the published HUD, so the next call has to search and comes upon the fixture's own.
    engine::Object::DestroyImmediate(second);
    EXPECT_EQ(CPanelGameUI::Find(), hud) << "found again among the loaded objects";
    // Takes the fixture's HUD away as well; hud, layout and root must not be followed after this.
    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(CPanelGameUI::Find(), nullptr);
    engine::GameObject* sleeping = engine::GameObject::Create("SleepingHud");
    sleeping->SetActive(false);
    // On an inactive object the component does not wake, so it neither publishes itself nor turns
    // up in the search.
    auto* late = sleeping->AddComponent<CPanelGameUI>();
    EXPECT_EQ(CPanelGameUI::Find(), nullptr) << "an inactive HUD is not among the loaded objects";
    // Activation wakes the component, and from then on Find gives it.
    sleeping->SetActive(true);
    EXPECT_EQ(CPanelGameUI::Find(), late);
    engine::Object::DestroyImmediate(sleeping);
    EXPECT_EQ(CPanelGameUI::Find(), nullptr);
}
