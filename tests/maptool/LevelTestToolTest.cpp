// The level test tool's form by its fields, the episode enable tables, and the developer test
// scripts' keys.
#include <fstream>
#include <string>
#include <vector>

#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "maptool/EnableEpisode.h"
#include "maptool/LevelTestRun.h"
#include "maptool/SceneLevelTestToolStart.h"
#include "maptool/TestScripts.h"
#include "tests/maptool/MapToolFixture.h"

namespace {

// Drives the level test tool through its own input fields and start button, then checks what
// reached its static values, its run and the result file. Form tests load the scene additively,
// let two frames pass and look the form up under its root object, so a null form means the scene
// or its component did not come up. The typed range and scale are static and shared with the run,
// so the tests reset or overwrite what they judge by. The episode tables are tested without any
// scene, and the two key scripts on objects made on the spot.
class LevelTestToolTest : public MapToolTest {
protected:
    SceneLevelTestToolStart* OpenForm() {
        if (!engine::SceneManager::LoadScene("LevelTestTool", engine::LoadSceneMode::Additive)) return nullptr;
        driver.Frames(2);
        engine::GameObject* root = engine::GameObject::Find("LevelTestTool");
        return root ? root->GetComponent<SceneLevelTestToolStart>() : nullptr;
    }
    // Types into a field as the tester would: focus, the new text, Return.
    void Type(engine::InputField* field, const std::string& text) {
        // A failed assertion here leaves only this helper: the failure is recorded, but the
        // calling test goes on to its next line.
        ASSERT_TRUE(driver.Click(field->gameObject()));
        field->SetText(text);
        driver.PressKey(engine::KeyCode::Return);
    }
};

// All rows go through one form, so each retypes all three fields and nothing is left from the row
// before. A rejected row still stores what was typed: only the start click judges the values.
TEST_F(LevelTestToolTest, TheFormStoresWhatIsTypedAndStartsOnlyOnAUsableRange) {
    struct Case {
        std::string start, end, scale;
        int startLevel, endLevel;
        float timeScale;
        bool starts;
    };
    // Text that is no number becomes 0, for a level ("abc") as for a scale ("x1"), and a start
    // level of 0 does not start. A range of 6 to 5 is refused as reversed, while 5 to 5 is a
    // usable range of one level. Scales of 0 and -1 are stored as typed but block the start.
    const std::vector<Case> cases = {
        {"abc", "5", "1", 0, 5, 1.0f, false},
        {"6", "5", "0.5", 6, 5, 0.5f, false},
        {"1", "2", "0", 1, 2, 0.0f, false},
        {"1", "2", "-1", 1, 2, -1.0f, false},
        {"1", "2", "x1", 1, 2, 0.0f, false},
        // Last: a start begins a run, which takes the form away for its plays.
        {"5", "5", "0.5", 5, 5, 0.5f, true},
    };
    // A leftover value other than 1, so that the check below can tell a reset from a count that
    // was never touched.
    SceneLevelTestToolStart::TestPlayCount = 7;
    SceneLevelTestToolStart* form = OpenForm();
    ASSERT_NE(form, nullptr) << Errors();
    EXPECT_EQ(SceneLevelTestToolStart::TestPlayCount, 1) << "a new form puts the play count back";
    EXPECT_EQ(SceneLevelTestToolStart::PrefabDoingLevelTestText.Get(), form->ObjDoingLevelTestText.Get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " " + c.end + " " + c.scale);
        // The start time and the label are cleared before each click, so that whatever they show
        // afterwards comes from this row's click alone.
        SceneLevelTestToolStart::TestStartUnixTime = 0;
        form->ObjDoingLevelTestText->SetActive(false);
        Type(form->InputStartLevel.Get(), c.start);
        Type(form->InputEndLevel.Get(), c.end);
        Type(form->InputTimeScale.Get(), c.scale);
        EXPECT_EQ(SceneLevelTestToolStart::TestStartLevel, c.startLevel);
        EXPECT_EQ(SceneLevelTestToolStart::TestEndLevel, c.endLevel);
        EXPECT_FLOAT_EQ(SceneLevelTestToolStart::TestTimeScale, c.timeScale);
        ASSERT_TRUE(driver.Click(form->ButtonTestStart->gameObject()));
        // A present clock reading in Unix seconds lies above 1.6e9 and the 0 set above does not,
        // so the comparison tells whether this click started a run.
        EXPECT_EQ(SceneLevelTestToolStart::TestStartUnixTime > 1.6e9, c.starts);
        EXPECT_EQ(form->ObjDoingLevelTestText->activeSelf(), c.starts);
    }
}

// Levels 1 and 2, once each: the bot plays both in the Game scene, the form comes back between
// them telling how far the run is, a line per play lands in the home's result file and the
// form lists each level's result.
TEST_F(LevelTestToolTest, ARunPlaysTheRangeByTheBotAndListsAResultPerLevel) {
    ServerDataTable* tables = ServerDataTable::Instance();
    // The run needs levels to play, so the level and map tables are filled from the local files
    // before the form is even opened.
    ASSERT_TRUE(tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile());
    SceneLevelTestToolStart* form = OpenForm();
    ASSERT_NE(form, nullptr) << Errors();
    Type(form->InputStartLevel.Get(), "1");
    Type(form->InputEndLevel.Get(), "2");
    Type(form->InputTimeScale.Get(), "3");
    ASSERT_TRUE(driver.Click(form->ButtonTestStart->gameObject()));
    LevelTestRun* run = LevelTestRun::current.Get();
    ASSERT_NE(run, nullptr);
    // These states come and go during the run and are over when it ends, so each flag latches once
    // its state has been seen in some frame.
    bool sawGame = false, sawScale = false, sawProgress = false;
    engine::Text* running = form->ObjDoingLevelTestText->GetComponent<engine::Text>();
    // The frame limit turns a hung run into a failure at the assertion after the loop instead of a
    // test that never ends.
    for (int i = 0; i < 60000 && run->Running(); ++i) {
        driver.Frames(1);
        const bool inGame = SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
        sawGame = sawGame || inGame;
        // The scale counts only while the Game scene is current; 3 has an exact float value, so
        // comparing with == is sound here.
        sawScale = sawScale || (inGame && engine::Time::timeScale() == 3.0f);
        sawProgress = sawProgress || (form->gameObject()->activeSelf() && form->ObjDoingLevelTestText->activeSelf() &&
                                      running->text.find("Level 2 of 2") != std::string::npos);
    }
    ASSERT_FALSE(run->Running()) << Errors();
    driver.Frames(2);
    EXPECT_TRUE(sawGame);
    EXPECT_TRUE(sawScale);
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::LevelTestTool);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_FALSE(form->ObjDoingLevelTestText->activeSelf());
    // The scale of 3 belongs to the run alone and must not leak into the tool once the last play
    // is over.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ASSERT_EQ(run->Summaries().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run->Summaries()[static_cast<size_t>(i)].level, i + 1);
        EXPECT_EQ(run->Summaries()[static_cast<size_t>(i)].plays, 1);
    }
    // The cast gives the start time as a whole number, so the file name carries no decimals.
    const std::string expectedPath = engine::Paths::PersistentDataPath() + "/leveltest/" +
                                     std::to_string(static_cast<long long>(SceneLevelTestToolStart::TestStartUnixTime)) + ".jsonl";
    EXPECT_EQ(run->ResultPath(), expectedPath);
    std::ifstream in(expectedPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // The comma in the searched text ends the number, so a line for level 10 could not pass as
    // level 1. The order of the lines is checked too: level 1 was played first.
    EXPECT_NE(lines[0].find("\"level\":1,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"level\":2,"), std::string::npos) << lines[1];
    // Played to a result, neither refused nor hung.
    for (const std::string& line : lines)
        EXPECT_TRUE(line.find("\"result\":\"win\"") != std::string::npos || line.find("\"result\":\"loss\"") != std::string::npos)
            << line;
    const std::string shown = form->TextLevelTestResult->text;
    EXPECT_NE(shown.find("Level 1: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Level 2: "), std::string::npos) << shown;
}

TEST(EnableEpisodeTest, TheTablesAnswerByTheirEntriesAndTheBlockTableIsNotConsulted) {
    // The sizes are pinned, so adding or dropping a table entry has to be matched here.
    EXPECT_EQ(EnableEpisodeBlockType::dictEnableEpisode().size(), 73u);
    EXPECT_EQ(EnableEpisodeChip::dictEnableEpisode().size(), 15u);
    EXPECT_EQ(EnableEpisodeCollect::dictEnableEpisode().size(), 32u);
    // The block table holds 45001 for this treasure, yet the first case below expects it enabled
    // at 1. Had the entry been compared with the episode, 1 would fall short; this pair shows that
    // the block table does not decide.
    EXPECT_EQ(EnableEpisodeBlockType::dictEnableEpisode().at(IBlockType::Digging_HP1_Treasure_G1), 45001);
    EXPECT_FALSE(EnableEpisodeBlockType::dictEnableEpisode().count(IBlockType::DiggingBlank));
    struct Case {
        const char* what;
        bool got, want;
    };
    const std::vector<Case> cases = {
        {"treasure at 1", EnableEpisodeBlockType::IsEnable(IBlockType::Digging_HP1_Treasure_G1, 1), true},
        {"digging earth", EnableEpisodeBlockType::IsEnable(IBlockType::DiggingBlock, 0), true},
        {"chip Empty", EnableEpisodeChip::IsEnable(ChipType::Empty, 100), false},
        {"chip SimpleChip at 0", EnableEpisodeChip::IsEnable(ChipType::SimpleChip, 0), true},
        {"chip NumberChocolate at -1", EnableEpisodeChip::IsEnable(ChipType::NumberChocolate, -1), false},
        {"goal Null", EnableEpisodeCollect::IsEnable(CollectBlockType::Null, 0), true},
        {"goal connect", EnableEpisodeCollect::IsEnable(CollectBlockType::LollimereConnect, 3), true},
        {"goal Max", EnableEpisodeCollect::IsEnable(CollectBlockType::Max, 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(LevelTestToolTest, TheAnimatorScriptActsOnTheFirstReleasedKeyAndSkipsMissingEntries) {
    auto* host = engine::GameObject::Create("TestAnimatorHost");
    auto* a = host->AddComponent<engine::Animator>();
    auto* script = host->AddComponent<TestAnimator>();
    // Nothing to act on: keys do nothing.
    driver.PressKey(engine::KeyCode::Alpha2);
    // The empty reference comes first on purpose: the script has to step over it and still reach
    // the animator behind it.
    script->testAnimators = {engine::Ref<engine::Animator>(), a};
    // 2 and 4 in one frame: 2 is looked at first.
    engine::Input::QueueKey(engine::KeyCode::Alpha2, true);
    engine::Input::QueueKey(engine::KeyCode::Alpha4, true);
    driver.Frames(1);
    engine::Input::QueueKey(engine::KeyCode::Alpha4, false);
    engine::Input::QueueKey(engine::KeyCode::Alpha2, false);
    driver.Frames(1);
    // Key 2 sets the flag and key 4 clears it. Acting on 2 and then on 4 would leave it false, so
    // true shows that the script stopped after the first key. Key 4 is released first in the
    // queue, so queue order does not decide either.
    EXPECT_TRUE(a->GetBool("isHint"));
    driver.PressKey(engine::KeyCode::Alpha4);
    EXPECT_FALSE(a->GetBool("isHint"));
}

TEST_F(LevelTestToolTest, ThePerformanceScriptSwitchesTheLabelsFontByKey) {
    auto* host = engine::GameObject::CreateUI("TestPerformanceHost");
    auto* label = host->AddComponent<engine::Text>();
    auto* script = host->AddComponent<TestPerformance>();
    // Keys pick by position: 1 takes the first name, 2 the second.
    script->test = {"Comfortaa", "DejaVuSans"};
    script->testLabel = label;
    driver.PressKey(engine::KeyCode::Alpha1);
    EXPECT_EQ(label->font, "Comfortaa");
    driver.PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(label->font, "DejaVuSans");
    // A key without a font does nothing.
    script->test.resize(1);
    driver.PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(label->font, "DejaVuSans");
}

}  // namespace
