// The goals and colour-weight menus of the editor's right column, driven by the mouse and
// the keyboard as a designer would.
#include <array>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolSearcher.h"
#include "tests/maptool/MapToolFixture.h"

using vantrel::qm::maptool::MapToolMainMenuCollect;
using vantrel::qm::maptool::MapToolMainMenuDrop;

namespace {

// These tests work on a level opened by the fixture and check both ends of each edit: the value
// stored in MapData and what the widgets show. The helpers find widgets by path under the menu
// column, click or type into them, and read back text, alpha or sprites. Where a test writes to
// the level directly, it has to call Refresh on the menu before reading a widget. Several tests
// build on the state left by their own earlier steps, so the order of lines inside a test matters.
class MapToolMenusTest : public MapToolTest {
protected:
    // Gives null when no object has that path. Type asserts on this with the path as message,
    // while the callers that read a component take the path as given, so a renamed widget has to
    // be renamed here too.
    engine::GameObject* Menu(const std::string& path) const {
        engine::Transform* t = M()->transform()->Find("MainCanvas/MenuColumn/" + path);
        return t ? t->gameObject() : nullptr;
    }
    MapToolMainMenuCollect* Goals() const { return Menu("GoalsPanel")->GetComponent<MapToolMainMenuCollect>(); }
    MapToolMainMenuDrop* Colours() const { return Menu("ColoursPanel")->GetComponent<MapToolMainMenuDrop>(); }

    // Clicks the field, types the text and ends the entry.
    void Type(const std::string& path, const std::string& text) {
        // The ASSERT macros return from this helper alone, which is why it is void; after a
        // failure here the calling test still goes on to its next line.
        engine::GameObject* f = Menu(path);
        ASSERT_NE(f, nullptr) << path;
        ASSERT_TRUE(driver.Click(f)) << path;
        auto* field = f->GetComponent<engine::InputField>();
        // One backspace for each character now in the field, so that the new text replaces the old
        // one instead of joining it: a field showing "25" gets two backspaces before the text.
        std::string wipe(field->text().size(), '\b');
        // The text is queued here and taken up by the frame that runs next. Without that frame the
        // caller's checks would still see the old value.
        engine::Input::QueueText(wipe + text + "\n");
        driver.Frames(1);
    }
    std::string Shown(const std::string& path) const {
        return Menu(path)->GetComponent<engine::InputField>()->text();
    }
    void Press(const std::string& path) { ASSERT_TRUE(driver.Click(Menu(path))) << path; }
    // The toggle opens the palette for this goal and the second press picks the code. Do not call
    // it for a goal that is already selected: its toggle would then let go and close the palette.
    void ChooseGoal(int index, const std::string& code) {
        Press("GoalsPanel/Goal" + std::to_string(index) + "/Toggle");
        Press("GoalPalette/Items/" + code);
    }
    // Writes the weights straight into the current sub-board, past the menu's own input handling,
    // so a total other than 100 can be set up in one step. Refresh then brings the fields, bars
    // and total in line.
    void SetWeights(std::array<int, 6> w) {
        Board().dropBlockProb = w;
        Colours()->Refresh();
    }
    // In these tests 0.2 stands for a faded image and 1 for a full one.
    float Alpha(const std::string& path) const { return Menu(path)->GetComponent<engine::Image>()->color.a; }
};

TEST_F(MapToolMenusTest, StackedBarsEndWhereEachColourShareEnds) {
    Open();
    SetWeights({20, 20, 20, 20, 10, 10});
    // The pointer is kept over the second SetWeights, so the test also relies on Refresh changing
    // this text object in place and not building a new one.
    engine::Text* total = Menu("ColoursPanel/TextTotalProb")->GetComponent<engine::Text>();
    EXPECT_EQ(total->text, "100%");
    EXPECT_EQ(total->color, engine::Color::white());
    EXPECT_FLOAT_EQ(Menu("ColoursPanel/Graph")->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
    // Each bar is filled up to the running sum of the weights and not by its own share: 20, 40,
    // 60, 80, 90 and 100 of 100. The last two steps are 0.1 because those weights are 10.
    const std::array<float, 6> ends{0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* bar = Menu("ColoursPanel/Graph/Bar" + std::to_string(i));
        EXPECT_TRUE(bar->activeSelf()) << i;
        // Compared with a tolerance because the fill is a float fraction.
        EXPECT_NEAR(bar->GetComponent<engine::Image>()->fillAmount, ends[static_cast<size_t>(i)], 1e-5) << i;
    }

    // 90 in all: red, the graph faded; a colour of weight 0 has no bar and a faded chip.
    SetWeights({90, 0, 0, 0, 0, 0});
    EXPECT_EQ(total->text, "90%");
    EXPECT_NE(total->color, engine::Color::white());
    EXPECT_FLOAT_EQ(Menu("ColoursPanel/Graph")->GetComponent<engine::CanvasGroup>()->alpha, 0.2f);
    // The running sum at bar 1 is still 90, the same as at bar 0, so the bar has to be hidden
    // because its own weight is 0; an empty fill would not do it.
    EXPECT_FALSE(Menu("ColoursPanel/Graph/Bar1")->activeSelf());
    EXPECT_FLOAT_EQ(Alpha("ColoursPanel/Colour1/Image"), 0.2f);
    EXPECT_FLOAT_EQ(Alpha("ColoursPanel/Colour0/Image"), 1.f);
}

// One field goes through all cases without a reset, so each case starts from the weight stored by
// the one before.
TEST_F(MapToolMenusTest, TypedWeightsClampAndTheFieldShowsWhatWasStored) {
    Open();
    struct Case {
        const char* typed;
        int stored;
    };
    // Numbers are clamped to 0..100, so "-5" gives 0 and "101" gives 100. Text that is no number
    // leaves the weight as it was: "abc" and the empty entry come after "37" and still expect 37,
    // which is neither 0 nor the level's starting weight.
    const Case cases[] = {{"-5", 0}, {"0", 0}, {"100", 100}, {"101", 100}, {"37", 37}, {"abc", 37}, {"", 37}};
    for (const Case& c : cases) {
        Type("ColoursPanel/Colour2/InputProb", c.typed);
        EXPECT_EQ(Board().dropBlockProb[2], c.stored) << "typed '" << c.typed << "'";
        // The field has to be rewritten after the entry: typing "101" must leave "100" in it, and
        // "abc" must turn back into "37".
        EXPECT_EQ(Shown("ColoursPanel/Colour2/InputProb"), std::to_string(c.stored)) << "typed '" << c.typed << "'";
    }
}

// In the button names the digit is the colour, R adds one and L takes one away. Colour 0 starts at
// the upper limit and colour 1 at the lower one, so the first press on each must change nothing.
TEST_F(MapToolMenusTest, WeightButtonsStepWithinZeroToHundred) {
    Open();
    SetWeights({100, 0, 0, 0, 0, 0});
    Press("ColoursPanel/ProbButtons/0R");
    EXPECT_EQ(Board().dropBlockProb[0], 100);
    Press("ColoursPanel/ProbButtons/0L");
    EXPECT_EQ(Board().dropBlockProb[0], 99);
    Press("ColoursPanel/ProbButtons/1L");
    EXPECT_EQ(Board().dropBlockProb[1], 0);
    Press("ColoursPanel/ProbButtons/1R");
    EXPECT_EQ(Board().dropBlockProb[1], 1);
    // Colour 0 went from 100 to 99 and colour 1 from 0 to 1, so the sum is 100 again. This shows
    // that the buttons also refresh the total.
    EXPECT_EQ(Menu("ColoursPanel/TextTotalProb")->GetComponent<engine::Text>()->text, "100%");
}

TEST_F(MapToolMenusTest, WeightsFollowTheCurrentSubBoard) {
    auto level = PlainLevel();
    level->AddNewSubMap();
    // The second sub-board needs weights that differ from the first one's 25 for colour 0, or the
    // field could not tell which of the two it shows.
    level->listBoardData[1]->dropBlockProb = {50, 50, 0, 0, 0, 0};
    Open(level);
    EXPECT_EQ(Shown("ColoursPanel/Colour0/InputProb"), "25");
    // The index is set directly and not through the list of sub-boards, so the menu has to be
    // refreshed by hand.
    MapData::main->currentBoardDataIndex = 1;
    Colours()->Refresh();
    EXPECT_EQ(Shown("ColoursPanel/Colour0/InputProb"), "50");
    Type("ColoursPanel/Colour0/InputProb", "60");
    EXPECT_EQ(MapData::main->listBoardData[1]->dropBlockProb[0], 60);
    // The typed 60 went to sub-board 1 alone; sub-board 0 keeps its 25.
    EXPECT_EQ(MapData::main->listBoardData[0]->dropBlockProb[0], 25);
}

TEST_F(MapToolMenusTest, ChoosingAGoalSetsItsCodeAndImage) {
    Open();
    EXPECT_FALSE(Menu("GoalPalette")->activeSelf());
    Press("GoalsPanel/Goal0/Toggle");
    EXPECT_TRUE(Menu("GoalPalette")->activeSelf());
    // The selected index tells the palette which goal the next code goes to; -1 means none.
    EXPECT_EQ(Goals()->selectedBlockIndex, 0);
    Press("GoalPalette/Items/N3");
    EXPECT_EQ(MapData::main->collectBlocks[0].blockType, "N3");
    EXPECT_TRUE(Menu("GoalsPanel/Goal0/Toggle/Image")->activeSelf());
    EXPECT_NE(Menu("GoalsPanel/Goal0/Toggle/Image")->GetComponent<engine::Image>()->sprite, nullptr);
    // Count 0: the code stays, the image fades.
    EXPECT_FLOAT_EQ(Alpha("GoalsPanel/Goal0/Toggle/Image"), 0.2f);
    // The code was chosen first because a goal without one takes no count. With a count above 0
    // the image is drawn in full again.
    Type("GoalsPanel/Goal0/InputCount", "12");
    EXPECT_EQ(MapData::main->collectBlocks[0].count, 12);
    EXPECT_FLOAT_EQ(Alpha("GoalsPanel/Goal0/Toggle/Image"), 1.f);

    // A second goal chosen lets go of the first.
    Press("GoalsPanel/Goal1/Toggle");
    EXPECT_EQ(Goals()->selectedBlockIndex, 1);
    EXPECT_FALSE(Goals()->ToggleCollectBlocks[0]->isOn());
    // Pressing the toggle of the selected goal again deselects it, and with no goal to fill the
    // palette closes.
    Press("GoalsPanel/Goal1/Toggle");
    EXPECT_EQ(Goals()->selectedBlockIndex, -1);
    EXPECT_FALSE(Menu("GoalPalette")->activeSelf());
}

TEST_F(MapToolMenusTest, GoalEdgeCases) {
    Open();
    // "X" clears the goal: no code, no count, no image.
    ChooseGoal(0, "J");
    Type("GoalsPanel/Goal0/InputCount", "30");
    // Choosing a code leaves the goal selected and the palette open, so X can be pressed without
    // touching the goal's toggle again.
    Press("GoalPalette/Items/X");
    // Compared with a default-built goal as a whole, so both the code and the count have to be
    // back at their defaults.
    EXPECT_EQ(MapData::main->collectBlocks[0], MapDataCollectBlock{});
    EXPECT_FALSE(Menu("GoalsPanel/Goal0/Toggle/Image")->activeSelf());
    EXPECT_EQ(Shown("GoalsPanel/Goal0/InputCount"), "0");

    // Counts typed: below 0 and text read 0, the field shows what was stored.
    ChooseGoal(2, "N1");
    struct Case {
        const char* typed;
        int stored;
    };
    // The zero cases "-5" and "text" follow 7 and 15, so a 0 there was stored by the entry and is
    // not left over. Unlike the weights, a text that is no number is stored as 0 here, and the
    // upper limit is 9999. The last case leaves the count at 0 for the button checks below.
    const Case cases[] = {{"7", 7}, {"-5", 0}, {"99999", 9999}, {"15", 15}, {"text", 0}, {"0", 0}};
    for (const Case& c : cases) {
        Type("GoalsPanel/Goal2/InputCount", c.typed);
        EXPECT_EQ(MapData::main->collectBlocks[2].count, c.stored) << c.typed;
        EXPECT_EQ(Shown("GoalsPanel/Goal2/InputCount"), std::to_string(c.stored)) << c.typed;
        // A count of 0 must not clear the code; that is what X is for.
        EXPECT_EQ(MapData::main->collectBlocks[2].blockType, "N1");
    }
    // A goal without a code takes no count.
    Type("GoalsPanel/Goal3/InputCount", "5");
    EXPECT_EQ(MapData::main->collectBlocks[3].count, 0);

    // The buttons never go below 0 and do nothing without a code.
    Press("GoalsPanel/CountButtons/2L");
    EXPECT_EQ(MapData::main->collectBlocks[2].count, 0);
    Press("GoalsPanel/CountButtons/2R");
    Press("GoalsPanel/CountButtons/2R");
    // The L press before this was held at 0, so two R presses give exactly 2. Had it gone to -1,
    // the result would be 1.
    EXPECT_EQ(MapData::main->collectBlocks[2].count, 2);
    Press("GoalsPanel/CountButtons/3R");
    EXPECT_EQ(MapData::main->collectBlocks[3].count, 0);
}

TEST_F(MapToolMenusTest, RescueGoalShowsTheFigurePaletteAndLayer) {
    Open();
    // Checked first so that the palette being shown later is known to come from choosing the goal.
    ASSERT_FALSE(Palette("PanelCollect")->activeSelf());
    ChooseGoal(1, "RB");
    EXPECT_EQ(MapData::main->collectBlocks[1].blockType, "RB");
    // activeInHierarchy also needs each parent to be active, so this says the palette is on screen
    // and not just switched on.
    EXPECT_TRUE(Palette("PanelCollect")->activeInHierarchy());
    EXPECT_TRUE(M()->ObjParentRescueGingerMan->activeSelf());
}

TEST_F(MapToolMenusTest, ShiftClickOpensTheCollectSearcher) {
    Open();
    std::string script;
    // The hook is a static member shared by the whole program, so the old one is kept to be put
    // back at the end.
    auto keep = vantrel::qm::maptool::MapToolSearcher::evaluateInHostPage;
    vantrel::qm::maptool::MapToolSearcher::evaluateInHostPage = [&](const std::string& s) { script = s; };
    Press("GoalsPanel/Goal0/Toggle");
    // Shift goes down after the goal is selected, so the palette item is the one click made with
    // it. The frame that follows lets the key state arrive before that click.
    driver.HoldKey(engine::KeyCode::LeftShift);
    driver.Frames(1);
    Press("GoalPalette/Items/O2.1");
    driver.ReleaseKey(engine::KeyCode::LeftShift);
    // The replaced hook refers to the local script, so it must not outlive this test. A failed
    // ASSERT inside Press leaves just Press, so this line is still reached.
    vantrel::qm::maptool::MapToolSearcher::evaluateInHostPage = keep;
    // The shift-click looks the item up instead of choosing it, so the selected goal still has no
    // code.
    EXPECT_EQ(MapData::main->collectBlocks[0].blockType, "");
    EXPECT_NE(script.find(vantrel::qm::maptool::MapToolSearcher::Address("collect", "O2.1")), std::string::npos) << script;
}

TEST_F(MapToolMenusTest, SubBoardListAddsSelectsAndRemoves) {
    Open();
    Press("Tabs/TabMode");
    ASSERT_TRUE(Menu("ModePanel")->activeInHierarchy());
    EXPECT_FALSE(Menu("GoalsPanel")->activeSelf());
    // The same dropdown object is used to the end of the test: adding and removing sub-boards has
    // to change its options and leave the object itself in place.
    auto* list = Menu("ModePanel/SubLevels/DropDownSubLevel")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(list->options.size(), 1u);
    const std::string gid = std::to_string(MapData::main->gid);

    // The only sub-board is kept.
    Press("ModePanel/SubLevels/Buttons/Remove");
    EXPECT_EQ(MapData::main->SubMapCount(), 1);
    EXPECT_EQ(list->options.size(), 1u);

    // A new sub-board is the last entry and the one being edited; the grid shows it.
    Press("ModePanel/SubLevels/Buttons/New");
    Press("ModePanel/SubLevels/Buttons/New");
    EXPECT_EQ(MapData::main->SubMapCount(), 3);
    ASSERT_EQ(list->options.size(), 3u);
    // Labels count from 1 while the index counts from 0, so the entry with value 2 is named with a
    // 3.
    EXPECT_EQ(list->options[2].text, gid + " - 3");
    EXPECT_EQ(list->value(), 2);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 2);

    Press("ModePanel/SubLevels/Buttons/Prev");
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
    Press("ModePanel/SubLevels/Buttons/Next");
    // From index 1 the first press reaches 2, the last of three; the second has nowhere to go and
    // must not wrap round to 0.
    Press("ModePanel/SubLevels/Buttons/Next");
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 2) << "stays on the last";

    // The weights shown are the current sub-board's.
    Board().dropBlockProb = {0, 0, 0, 0, 0, 100};
    Press("ModePanel/SubLevels/Buttons/Prev");
    Press("Tabs/TabGoals");
    EXPECT_EQ(Shown("ColoursPanel/Colour5/InputProb"), "0");

    // Removing one rebuilds the list for two, editing sub-board 1.
    Press("Tabs/TabMode");
    // The sub-board at index 1 is the current one. With it gone, the marked one moves from index 2
    // to 1 and editing goes back to index 0.
    Press("ModePanel/SubLevels/Buttons/Remove");
    EXPECT_EQ(MapData::main->SubMapCount(), 2);
    EXPECT_EQ(list->options.size(), 2u);
    EXPECT_EQ(list->value(), 0);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 0);
    EXPECT_EQ(MapData::main->listBoardData[1]->dropBlockProb[5], 100) << "the third moved up";

    // Choosing from the list.
    ASSERT_TRUE(driver.Click(list->gameObject()));
    // The rows are read after the click that opens the list. Row 1 is the second sub-board.
    ASSERT_EQ(list->ListRows().size(), 2u);
    ASSERT_TRUE(driver.Click(list->ListRows()[1]));
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
}

TEST_F(MapToolMenusTest, ModeWeightsDirectionAndKeptCount) {
    Open();
    Press("Tabs/TabMode");
    Type("ModePanel/BringDown0/InputProb", "50");
    Type("ModePanel/BringDown1/InputProb", "140");
    // The 140 is clamped to 100 and the third weight is the level's own 34, which makes the total
    // 50 + 100 + 34 = 184. The total itself is not clamped.
    EXPECT_EQ(MapData::main->dropBringDownProb, (std::array<int32_t, 3>{50, 100, 34}));
    EXPECT_EQ(Menu("ModePanel/TextTotalProb")->GetComponent<engine::Text>()->text, "184%");
    Type("ModePanel/BringDown1/InputProb", "0");
    Press("ModePanel/ProbButtons/2R");
    Press("ModePanel/ProbButtons/2R");
    Press("ModePanel/ProbButtons/2L");
    // 50 + 0 + 34 is 84, and two steps up and one down add 1.
    EXPECT_EQ(Menu("ModePanel/TextTotalProb")->GetComponent<engine::Text>()->text, "85%");
    Press("ModePanel/ProbButtons/1R");
    Type("ModePanel/BringDown1/InputProb", "15");
    EXPECT_EQ(Menu("ModePanel/TextTotalProb")->GetComponent<engine::Text>()->text, "100%");
    // The third weight is 35 by now, so 50 + 15 + 35 makes 100. Bar 1 ends at the running sum 50 +
    // 15, which is 0.65.
    EXPECT_NEAR(Menu("ModePanel/Graph/Bar1")->GetComponent<engine::Image>()->fillAmount, 0.65f, 1e-5);

    Type("ModePanel/BossThrows/Throw4/InputProb", "-3");
    EXPECT_EQ(MapData::main->bossThrowObsProbs[4], 0);
    Type("ModePanel/BossThrows/Throw4/InputProb", "25");
    EXPECT_EQ(MapData::main->bossThrowObsProbs[4], 25);
    EXPECT_FLOAT_EQ(Alpha("ModePanel/BossThrows/Throw4/Image"), 1.f);
    EXPECT_FLOAT_EQ(Alpha("ModePanel/BossThrows/Throw3/Image"), 0.2f);

    Type("ModePanel/KeepShow/InputKeep", "5");
    EXPECT_EQ(MapData::main->keepShowBringDownObjectCount, 5);
    // As with goal counts, a text that is no number is stored as 0; the 5 set before shows that
    // the old value is not kept.
    Type("ModePanel/KeepShow/InputKeep", "many");
    EXPECT_EQ(MapData::main->keepShowBringDownObjectCount, 0);

    EXPECT_TRUE(Menu("ModePanel/Digging/Dir0")->GetComponent<engine::Toggle>()->isOn()) << "the level's direction 1";
    // The toggles are numbered from 0 and the stored direction from 1, so Dir3 stores 4. The
    // toggles act as one group: choosing one lets go of the other.
    Press("ModePanel/Digging/Dir3");
    EXPECT_EQ(MapData::main->diggingScrollDirection, 4);
    EXPECT_FALSE(Menu("ModePanel/Digging/Dir0")->GetComponent<engine::Toggle>()->isOn());
}

// The pastry bag's two fields: what is typed goes to the bags placed next and into the level text.
TEST_F(MapToolMenusTest, PastryBagFieldsSetTheNextBagPlaced) {
    Open();
    Choose("PanelObstacle", "Items/O6");
    ASSERT_TRUE(Palette("PanelObstacle/MapToolSubParamList")->activeInHierarchy());
    ClickCell(2, 2);
    EXPECT_EQ(Board().blocks(2, 2), IBlockType::PastryBag);
    // The first bag is placed before anything is typed; its two numbers are kept to compare with
    // later.
    const int turnsBefore = Board().param1(2, 2), countBefore = Board().param2(2, 2);

    // Does the same as Type, but finds the field in the obstacle palette, while Type looks in the
    // menu column.
    auto type = [&](const std::string& field, const std::string& text) {
        engine::GameObject* f = Palette("PanelObstacle/MapToolSubParamList/" + field);
        ASSERT_TRUE(driver.Click(f)) << field;
        std::string wipe(f->GetComponent<engine::InputField>()->text().size(), '\b');
        engine::Input::QueueText(wipe + text + "\n");
        driver.Frames(1);
    };
    type("InputParam1", "5");
    type("InputParam2", "2");
    ClickCell(6, 3);
    EXPECT_EQ(Board().param1(6, 3), 5);
    EXPECT_EQ(Board().param2(6, 3), 2);
    EXPECT_EQ(Board().param1(2, 2), turnsBefore) << "a bag placed before keeps its numbers";
    EXPECT_EQ(Board().param2(2, 2), countBefore);
    auto cell = Board().GetSlotInfoJsonFormat(6, 3, GoalTarget{});
    ASSERT_TRUE(cell.ok());
    // The level text joins the code and the two numbers with dots: O6, then 5, then 2.
    EXPECT_NE(cell.value().find("O6.5.2"), std::string::npos) << cell.value();

    // Out of range or no number: clamped, or the bag keeps its default.
    type("InputParam1", "250");
    type("InputParam2", "x");
    ClickCell(7, 7);
    // 250 is cut to 99. The second field held 2 before "x" was typed, so the 0 below shows that a
    // text that is no number does not keep the last entry.
    EXPECT_EQ(Board().param1(7, 7), 99);
    EXPECT_EQ(Board().param2(7, 7), 0);
}

TEST_F(MapToolMenusTest, TheDiggingSubBoardListDrivesTheSameSubBoardsInStep) {
    Open();
    Press("Tabs/TabMode");
    // Both dropdowns list the same sub-boards and there is one current index, so a change made
    // through either has to show in both.
    auto* first = Menu("ModePanel/SubLevels/DropDownSubLevel")->GetComponent<engine::Dropdown>();
    auto* digging = Menu("ModePanel/SubLevelsDigging/DropDownSubLevelDigging")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(digging->options.size(), 1u);
    // The only sub-board stays.
    Press("ModePanel/SubLevelsDigging/Buttons/Remove");
    EXPECT_EQ(MapData::main->SubMapCount(), 1);
    Press("ModePanel/SubLevelsDigging/Buttons/New");
    Press("ModePanel/SubLevelsDigging/Buttons/New");
    EXPECT_EQ(MapData::main->SubMapCount(), 3);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 2);
    EXPECT_EQ(digging->value(), 2);
    EXPECT_EQ(first->value(), 2);
    EXPECT_EQ(first->options.size(), 3u);
    Press("ModePanel/SubLevelsDigging/Buttons/Prev");
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
    // The caption is checked besides the value, since it is the text the designer sees. Index 1
    // reads "1 - 2": the level's id, then the place counted from 1.
    EXPECT_EQ(first->captionText->text, "1 - 2");
    // The first list's step shows in the digging list.
    Press("ModePanel/SubLevels/Buttons/Next");
    EXPECT_EQ(digging->value(), 2);
    Press("ModePanel/SubLevelsDigging/Buttons/Remove");
    EXPECT_EQ(MapData::main->SubMapCount(), 2);
    // As in the other list, a removal goes back to index 0, here from index 2, and both lists are
    // left with two entries.
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 0);
    EXPECT_EQ(digging->options.size(), 2u);
    EXPECT_EQ(first->options.size(), 2u);
    EXPECT_EQ(digging->captionText->text, "1 - 1");
}

TEST_F(MapToolMenusTest, EveryGoalCodeOfTheLevelsShowsAPicture) {
    // Codes of the shipped levels' goals, those without a cell of their own among them.
    const char* codes[] = {"N0V", "N0H", "N0B", "N0O", "O2", "O5", "O7", "O8", "O8.2", "O11.3", "O13.5", "B", "B2", "RB"};
    Open();
    for (const char* code : codes) {
        // Sets the code directly, so codes can be checked whether or not the palette offers them.
        // The count of 2 is above 0, as for a goal in use.
        MapData::main->collectBlocks[0] = {code, 2};
        Goals()->Refresh();
        engine::GameObject* image = Menu("GoalsPanel/Goal0/Toggle/Image");
        EXPECT_TRUE(image->activeSelf()) << code;
        EXPECT_NE(image->GetComponent<engine::Image>()->sprite, nullptr) << code;
    }
    // A text that is no goal code names no file.
    EXPECT_EQ(M()->GetGoalSprite("../../Art/Board/chip_red"), nullptr);
    // This one has the shape of a code, a letter and a digit, and still has to give null.
    EXPECT_EQ(M()->GetGoalSprite("Q9"), nullptr);
}

}  // namespace
