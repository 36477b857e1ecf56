// The pieces' face of the board: it answers what the board's own handle answers, and every
// step a piece starts reaches a board that woke.
#include <string>
#include <utility>
#include <vector>

#include "board/PieceBoard.h"
#include "board/chips/Chip.h"
#include "tests/board/BoardFixture.h"

TEST_F(BoardTest, ThePiecesSeeTheBoardThatWokeLastUntilItIsDestroyed) {
    EXPECT_EQ(PieceBoard::Main(), static_cast<PieceBoard*>(board));

    engine::GameObject* otherHost = engine::GameObject::Create("OtherGame");
    auto* other = otherHost->AddComponent<BoardManager>();
    ASSERT_EQ(BoardManager::main.Get(), other);
    EXPECT_EQ(PieceBoard::Main(), static_cast<PieceBoard*>(other));

    // The board that is no longer the published one goes: the face stays on the other.
    engine::Object::DestroyImmediate(board);
    board = nullptr;
    EXPECT_EQ(BoardManager::main.Get(), other);
    EXPECT_EQ(PieceBoard::Main(), static_cast<PieceBoard*>(other));

    engine::Object::DestroyImmediate(other);
    EXPECT_EQ(BoardManager::main.Get(), nullptr);
    EXPECT_EQ(PieceBoard::Main(), nullptr);
}

TEST_F(BoardTest, EveryStepThePiecesStartIsFilledWhenTheBoardWakes) {
    const PieceBoard::Steps& s = board->steps;
    const std::vector<std::pair<std::string, bool>> steps{
        {"slotCrush", bool(s.slotCrush)},
        {"delaySlotCrush", bool(s.delaySlotCrush)},
        {"newSimpleChip", bool(s.newSimpleChip)},
        {"newRandomSimpleChip", bool(s.newRandomSimpleChip)},
        {"bringDownChip", bool(s.bringDownChip)},
        {"oreoCrackerChip", bool(s.oreoCrackerChip)},
        {"addPowerup", bool(s.addPowerup)},
        {"setChipPositionNextDownChip", bool(s.setChipPositionNextDownChip)},
        {"startEffectLollimereGateFillMilk", bool(s.startEffectLollimereGateFillMilk)},
        {"generateMilkTileRow", bool(s.generateMilkTileRow)},
        {"checkCanRemoveRibbonBlock", bool(s.checkCanRemoveRibbonBlock)},
        {"replaceRibbonLink", bool(s.replaceRibbonLink)},
        {"startRoutine", bool(s.startRoutine)},
        // Set by the mixes, above the chips, when they load.
        {"Chip::mixStarts.rainbow", Chip::mixStarts.rainbow != nullptr},
        {"Chip::mixStarts.candyRoll", Chip::mixStarts.candyRoll != nullptr},
    };
    for (const auto& [name, set] : steps) EXPECT_TRUE(set) << name;
}

TEST_F(BoardTest, AStepStartedThroughTheFaceActsOnTheBoard) {
    ASSERT_TRUE(Build({"N1 N2 N3", "N4 N5 N6", "N1 N2 N3"}));
    Frames(2);
    ASSERT_NE(C(1, 1), nullptr);
    PieceBoard* face = PieceBoard::Main();
    ASSERT_EQ(face, static_cast<PieceBoard*>(board));
    // A special made through the face stands on its cell, as the board's own factory puts it.
    Chip* made = Ask<Chip*>(face->steps.addPowerup, nullptr, 1, 1, Powerup::SimpleBomb, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(C(1, 1), made);
    EXPECT_EQ(made->chipType, ChipType::SimpleBomb);
    EXPECT_EQ(made->id, 2);
    // No cell there: nothing is made.
    EXPECT_EQ(Ask<Chip*>(face->steps.addPowerup, nullptr, 5, 5, Powerup::SimpleBomb, 2), nullptr);
}
