// The generators' drop-list panels on the Flow tab, driven by the mouse and the keyboard.
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolGeneratorMenu.h"
#include "tests/maptool/MapToolFixture.h"

using vantrel::qm::maptool::GeneratorDropList;
using vantrel::qm::maptool::GeneratorSpecialDropList;
using vantrel::qm::maptool::MapToolGeneratorMenu;
using vantrel::qm::maptool::MapToolGeneratorSpecialMenu;

namespace {

// Edits the generators' drop lists by mouse and keyboard and checks the panels, the numbers on the
// cells and the stored entries against each other. Generators are numbered from 1, and a number is
// only a place in the current order: it shifts when a generator is removed, while the entries stay
// stored under the board position. Panels are therefore looked up by number and entries by cell.
// An entry has to be selected on its panel before a key or a palette chip can write to it.
class MapToolGeneratorMenuTest : public MapToolTest {
protected:
    MapToolGeneratorMenu& Menu() const { return *M()->generatorMenu.Get(); }
    MapToolGeneratorSpecialMenu& SpecialMenu() const { return *M()->generatorSpecialMenu.Get(); }

    // A level with plain generators on the given cells.
    static std::shared_ptr<MapData> WithGenerators(std::initializer_list<std::pair<int, int>> cells) {
        auto level = PlainLevel();
        for (auto [x, y] : cells) level->CurrentMapBoardData().AddGeneratorDropList(BoardPosition(x, y));
        return level;
    }
    // Shows the drop lists as the designer does: the Flow tab, then the generator key.
    void ShowDropLists(const std::string& key = "G") { Choose("PanelDirection", "Items/" + key); }
    // Generator numbers start at 1 and entries at 0, so ClickEntry(3, 1) takes the second entry of
    // the third generator.
    void ClickEntry(int generatorNo, int entry) {
        GeneratorDropList* list = Menu().Panel(generatorNo);
        ASSERT_NE(list, nullptr) << generatorNo;
        ASSERT_TRUE(driver.Click(list->EntryFrame(entry))) << generatorNo << "/" << entry;
    }
    std::string Label(int x, int y) const { return Cell(x, y).TextGeneratorIndex->GetText(); }
    bool LabelRed(int x, int y) const { return Cell(x, y).TextGeneratorIndex->color == engine::Color(1, 0, 0, 1); }
    // Looks the cell up without a null check, so it may be called only for a cell that holds a
    // generator.
    const MapDataDropBlock& Entry(int x, int y, int i) const {
        return Board().dicGeneratorDropBlock.Find(BoardPosition(x, y))->dropBlocks[static_cast<size_t>(i)];
    }
};

TEST_F(MapToolGeneratorMenuTest, RemovingTheSecondOfThreeRenumbersTheThirdAndItsPanelAndTheHighlightFollows) {
    Open(WithGenerators({{0, 8}, {1, 8}, {2, 8}}));
    ShowDropLists();
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 3u);
    // The pointer is kept to show later that the same panel object moves up to number 2 rather
    // than being replaced by a new one.
    GeneratorDropList* third = Menu().Panel(3);
    ClickEntry(3, 1);
    EXPECT_EQ(M()->selectedDropListGeneratorNo, 3);
    EXPECT_TRUE(LabelRed(2, 8));
    EXPECT_EQ(Menu().SelectedGeneratorDropList.Get(), third);

    ClickCell(1, 8);  // the generator key takes generator 2 away
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 2u);
    EXPECT_EQ(Menu().Panel(2), third);
    EXPECT_EQ(third->generatorNo, 2);
    EXPECT_EQ(third->TextGeneratorIndex->GetText(), "2");
    EXPECT_EQ(Label(2, 8), "2");
    // The highlight follows the generator, not the number: it was on 3, that generator is now 2,
    // and the cell (2, 8) stays red throughout.
    EXPECT_EQ(M()->selectedDropListGeneratorNo, 2);
    EXPECT_TRUE(LabelRed(2, 8));
    EXPECT_FALSE(LabelRed(0, 8));

    // The selected entry still belongs to the old third generator: a key writes its list.
    driver.PressKey(engine::KeyCode::Alpha5);
    // Entry 1 was chosen while the generator still had number 3. The key has to reach the list at
    // (2, 8), and generator 1's list has to stay untouched.
    EXPECT_EQ(Entry(2, 8, 1), MapDataDropBlock(ChipType::SimpleChip, 5));
    EXPECT_EQ(Board().dicGeneratorDropBlock.Find(BoardPosition(0, 8))->dropBlocks[1], MapDataDropBlock());

    // Taking away the highlighted generator clears the highlight and the selection.
    ClickCell(2, 8);
    EXPECT_EQ(M()->selectedDropListGeneratorNo, 0);
    EXPECT_EQ(Menu().SelectedGeneratorDropList.Get(), nullptr);
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 1u);
    // A new generator gets the next number and a panel of its own.
    ClickCell(5, 3);
    // One generator is left, so the new one becomes number 2 wherever it stands on the board.
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 2u);
    EXPECT_EQ(Menu().Panel(2)->TextGeneratorIndex->GetText(), "2");
    EXPECT_EQ(Label(5, 3), "2");
}

TEST_F(MapToolGeneratorMenuTest, ARebuildNumbersColumnByColumnAndShowsEachListOnItsPanel) {
    auto level = WithGenerators({{2, 0}, {0, 5}, {1, 8}, {0, 1}});
    level->CurrentMapBoardData().SetGeneratorDropBlock(BoardPosition(1, 8), 0, "N3");
    level->CurrentMapBoardData().SetGeneratorDropBlock(BoardPosition(1, 8), 6, "N2H");
    level->CurrentMapBoardData().SetGeneratorDropBlock(BoardPosition(2, 0), 3, "N6");
    Open(level);
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 4u);
    // Numbers follow x first, then y, whatever the order of adding: (2, 0) was added first but
    // comes last, and (0, 1) precedes (0, 5).
    const std::pair<int, int> byNumber[] = {{0, 1}, {0, 5}, {1, 8}, {2, 0}};
    for (int n = 1; n <= 4; ++n) {
        auto [x, y] = byNumber[n - 1];
        EXPECT_EQ(Cell(x, y).GeneratorIndex(), n);
        EXPECT_EQ(M()->GetSlotFromGeneratorNo(n), &Cell(x, y));
        EXPECT_EQ(Menu().Panel(n)->TextGeneratorIndex->GetText(), std::to_string(n));
    }
    auto shows = [&](int n, int entry) { return Menu().Panel(n)->ShowsChip(entry); };
    EXPECT_TRUE(shows(3, 0));
    EXPECT_TRUE(shows(3, 6));
    EXPECT_FALSE(shows(3, 1));  // a random entry keeps the empty frame
    EXPECT_TRUE(shows(4, 3));
    EXPECT_FALSE(shows(1, 0));

    // Another sub-board rebuilds the panels from its own generators.
    MapData::main->AddNewSubMap();
    MapData::main->currentBoardDataIndex = 1;
    Board().AddGeneratorDropList(BoardPosition(4, 4));
    // Only the rebuild brings the panels in line with the new sub-board, going from four to one.
    // The lambda looks its panel up at each call, so it sees the new one.
    M()->ResetCurrentBoardData();
    ASSERT_EQ(Menu().listGeneratorDropList.size(), 1u);
    EXPECT_FALSE(shows(1, 0));
}

TEST_F(MapToolGeneratorMenuTest, KeysOneToSixAndTheChipPaletteWriteTheSelectedEntry) {
    Open(WithGenerators({{3, 8}}));
    ShowDropLists();
    // Nothing selected: keys do nothing.
    driver.PressKey(engine::KeyCode::Alpha2);
    EXPECT_EQ(Entry(3, 8, 0), MapDataDropBlock());
    for (int k = 1; k <= 6; ++k) {
        ClickEntry(1, k - 1);
        // Relies on the digit key codes being consecutive, so that Alpha0 + 3 is Alpha3. Key k
        // goes to entry k - 1, which fills the first six entries with N1 to N6.
        driver.PressKey(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + k));
        EXPECT_EQ(Entry(3, 8, k - 1), MapDataDropBlock(ChipType::SimpleChip, k)) << "key " << k;
        EXPECT_EQ(Menu().Panel(1)->ImageDropBlocks[static_cast<size_t>(k - 1)]->sprite, M()->GetBlockSprite("N" + std::to_string(k)))
            << k;
    }
    // Only the entry last chosen is framed in red.
    auto frameRed = [&](int e) { return Menu().Panel(1)->EntryFrame(e)->GetComponent<engine::Image>()->color.g < 0.5f; };
    // The loop chose entry 5 last, so entry 4, chosen just before, must have lost its red frame.
    EXPECT_TRUE(frameRed(5));
    EXPECT_FALSE(frameRed(4));

    ClickEntry(1, 6);
    ASSERT_TRUE(driver.Click(Palette("PanelDirection/GeneratorMenu/Chips/N4")));
    EXPECT_EQ(Entry(3, 8, 6), MapDataDropBlock(ChipType::SimpleChip, 4));
    // The random chip empties the entry again.
    ASSERT_TRUE(driver.Click(Palette("PanelDirection/GeneratorMenu/Chips/RA")));
    EXPECT_TRUE(Entry(3, 8, 6).IsRandomSimpleChip());
    EXPECT_FALSE(Menu().Panel(1)->ShowsChip(6));
    EXPECT_NE(Menu().Panel(1)->ImageDropBlocks[6]->sprite, nullptr);  // the random drop's picture
    const auto text = Board().GetGeneratorDropJsonFormat();
    ASSERT_TRUE(text.ok());
    // The cell (3, 8) gives the key 38, followed by the seven entries in order with colons between
    // them; the emptied last entry is written as 0.
    EXPECT_EQ(text.value(), "38=N1:N2:N3:N4:N5:N6:0");
}

TEST_F(MapToolGeneratorMenuTest, HidingTheMenuClearsTheHighlightAndShowingItPaintsItAgain) {
    Open(WithGenerators({{0, 8}, {1, 8}}));
    ShowDropLists();
    ClickEntry(2, 0);
    EXPECT_TRUE(LabelRed(1, 8));
    Choose("PanelSlot", "Items/J");
    // Hiding resets the manager's number, yet the menu must remember its selection, since showing
    // it again paints the label red without another click.
    EXPECT_EQ(M()->selectedDropListGeneratorNo, 0);
    EXPECT_FALSE(LabelRed(1, 8));
    ShowDropLists();
    EXPECT_TRUE(LabelRed(1, 8));
}

TEST_F(MapToolGeneratorMenuTest, SpecialWeightsWriteTheirEntriesAndTotal) {
    auto level = PlainLevel();
    level->CurrentMapBoardData().AddGeneratorSpecialDropList(BoardPosition(4, 8));
    Open(level);
    ShowDropLists("GS");
    GeneratorSpecialDropList* list = SpecialMenu().Panel(1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 27u);
    auto type = [&](const std::string& code, const std::string& text) {
        engine::InputField* f = list->Items().at(code)->InputProb.Get();
        // A failed click leaves only the lambda, so the checks after the call still run.
        ASSERT_TRUE(driver.Click(f->gameObject())) << code;
        // One backspace for each character already there clears the field before the new text, and
        // the line break ends the input.
        engine::Input::QueueText(std::string(f->text().size(), '\b') + text + "\n");
        driver.Frames(1);
    };
    // Bound once as a reference, so every check below reads the current weights and not a copy
    // from before the typing.
    const auto& entries = Board().dicGeneratorSpecialDropBlock.Find(BoardPosition(4, 8))->dropBlocks;
    type("N1", "50");
    EXPECT_EQ(list->TextTotalProb->GetText(), "50%");
    // The total is white only when the weights add up: 50% is coloured, and 50 + 50 = 100% turns
    // it white.
    EXPECT_NE(list->TextTotalProb->color, engine::Color::white());
    type("N0W", "50");
    EXPECT_EQ(list->TextTotalProb->GetText(), "100%");
    EXPECT_EQ(list->TextTotalProb->color, engine::Color::white());
    EXPECT_EQ(entries[0], MapDataDropProbBlock(ChipType::SimpleChip, 1, 50));
    EXPECT_EQ(entries[24].prob, 50);
    EXPECT_EQ(entries[24].chipType, MapData::GetChipTypeFromString("N0W"));

    // A text that is no number counts as 0; a negative weight is stored as 0.
    type("N2H", "abc");
    EXPECT_EQ(entries[7].prob, 0);
    type("N2H", "-5");
    EXPECT_EQ(entries[7].prob, 0);
    // A weight of 0 is shown as an empty field, so the typed "-5" disappears as well.
    EXPECT_EQ(list->Items().at("N2H")->InputProb->text(), "");

    // A rebuild shows the stored weights again.
    M()->ResetCurrentBoardData();
    // The panel is fetched again, as the pointer from before the rebuild need not be the panel now
    // in use.
    list = SpecialMenu().Panel(1);
    EXPECT_EQ(list->Items().at("N0W")->InputProb->text(), "50");
    EXPECT_EQ(list->TextTotalProb->GetText(), "100%");
}

}  // namespace
