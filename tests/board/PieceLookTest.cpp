// What a piece draws stays on its own square: a decoration sized for another scale would wash
// the whole board (a chameleon's idle look once covered the screen).
#include <ostream>
#include <string>
#include <vector>

#include "board/chips/SimpleChip.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

namespace {

struct PieceLookCase {
    const char* token;
    const char* what;
};
void PrintTo(const PieceLookCase& c, std::ostream* out) { *out << c.what; }

// The pieces a level can place on a square, one per kind of look.
const PieceLookCase kPieceLookCases[] = {
    {"N2", "plain"},           {"N2H", "row bomb"},  {"N2V", "column bomb"}, {"N2B", "simple bomb"},
    {"N0W", "rainbow bomb"},   {"N0L", "candy"},     {"N0R", "chameleon"},
};

// A full board without a match, the piece at (4, 4).
std::vector<std::string> PieceLookBoard(const std::string& piece) {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) {
        const char* colours = i % 2 ? "123456123" : "456123456";
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += (x ? " " : "") + (i == 4 && x == 4 ? piece : std::string("N") + colours[x]);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

class PieceLookTest : public BoardTest, public ::testing::WithParamInterface<PieceLookCase> {};
class ChameleonLookTest : public BoardTest {};

TEST_P(PieceLookTest, EverySpriteOfThePieceFitsItsSquare) {
    const PieceLookCase& c = GetParam();
    ASSERT_TRUE(Build(PieceLookBoard(c.token)));
    Frames(10);
    Chip* chip = C(4, 4);
    ASSERT_NE(chip, nullptr) << c.what;
    // A look may reach a little over the square's edge, never over a neighbour's middle.
    const float most = 1.5f * BoardManager::slotoffset;
    const engine::Vector3 at = S(4, 4)->transform()->position();
    int drawn = 0;
    for (engine::SpriteRenderer* r : chip->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!r->enabled()) continue;
        ++drawn;
        const engine::Rect b = r->bounds();
        EXPECT_LE(b.width, most) << c.what << ": " << r->gameObject()->name();
        EXPECT_LE(b.height, most) << c.what << ": " << r->gameObject()->name();
        EXPECT_NEAR(b.center().x, at.x, BoardManager::slotoffset / 2) << c.what << ": " << r->gameObject()->name();
        EXPECT_NEAR(b.center().y, at.y, BoardManager::slotoffset / 2) << c.what << ": " << r->gameObject()->name();
    }
    EXPECT_GT(drawn, 0) << c.what << " draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Pieces, PieceLookTest, ::testing::ValuesIn(kPieceLookCases),
                         [](const ::testing::TestParamInfo<PieceLookCase>& p) {
                             std::string name = p.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// The chameleon keeps its idle look on its square when it takes a new colour.
TEST_F(ChameleonLookTest, ANewColourKeepsTheLookOnItsSquare) {
    ASSERT_TRUE(Build(PieceLookBoard("N0R")));
    Chip* made = board->AddPowerup(4, 4, Powerup::Chameleon, 3);
    ASSERT_NE(made, nullptr);
    auto* chameleon = dynamic_cast<SimpleChip*>(made);
    ASSERT_NE(chameleon, nullptr);
    engine::GameObject* idle = chameleon->ObjChameleonIdle.Get();
    ASSERT_NE(idle, nullptr);
    auto* look = idle->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    const engine::Rect b = look->bounds();
    EXPECT_LE(b.width, 1.5f * BoardManager::slotoffset);
    EXPECT_LE(b.height, 1.5f * BoardManager::slotoffset);
    EXPECT_GT(b.width, 0.5f * BoardManager::slotoffset);
}
