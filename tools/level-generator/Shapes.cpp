#include "tools/level-generator/Shapes.h"

#include "tools/level-generator/LevelGenerator.h"

namespace levelgen {

namespace {
// Every column is one run of cells or two runs a tunnel joins over a one-cell gap; every area
// is connected.
const Shape kShapes[] = {
    {"full", {"#########", "#########", "#########", "#########", "#########", "#########", "#########", "#########",
              "#########"}, true, false},
    {"holes", {".#######.", "#########", "#########", "#########", "#########", "#########", "#########", "#########",
               "..#####.."}, false, false},
    {"diamond", {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
                 ".#######.", "..#####.."}, false, false},
    {"halves", {"#########", "#########", "#########", "#########", "###..####", "#########", "#########",
                "#########", "#########"}, true, true},
    {"columns", {"##.###.##", "##.###.##", "##.###.##", "##.###.##", "##.###.##", "##.###.##", "#########",
                 "#########", "#########"}, true, false},
    {"hourglass", {"#########", "#########", "#########", "#########", "#.#####.#", "#########", "#########",
                   "#########", "#########"}, true, true},
    {"cross", {"...###...", "...###...", "...###...", "#########", "#########", "#########", "...###...",
               "...###...", "...###..."}, false, false},
    {"ring", {".#######.", "#########", "#########", "#########", "####.####", "#########", "#########",
              "#########", ".#######."}, false, true},
    {"stairs", {"##.....##", "###...###", "####.####", "#########", "#########", "#########", "#########",
                "#########", "#########"}, true, false},
    {"slide", {"#########", "#########", "#########", "#########", "#########", "#########", "#########",
               "###...###", "###...###"}, false, false},
    // Solid bottoms and columns unbroken from their tops, for the modes that need both.
    {"low", {".........", "#########", "#########", "#########", "#########", "#########", "#########", "#########",
             "#########"}, true, false},
    {"vase", {".#######.", ".#######.", ".#######.", "#########", "#########", "#########", "#########", "#########",
              "#########"}, true, false},
    {"tower", {"..#####..", "..#####..", ".#######.", ".#######.", "#########", "#########", "#########", "#########",
               "#########"}, true, false},
};
}  // namespace

const std::vector<std::string>& ShapeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Shape& s : kShapes) n.push_back(s.name);
        return n;
    }();
    return names;
}

const Shape& ShapeByName(const std::string& name) {
    for (const Shape& s : kShapes)
        if (name == s.name) return s;
    return kShapes[0];
}

bool HasShape(int x, int y, const Shape& shape) {
    if (x < 0 || y < 0 || x >= MapData::MaxWidth || y >= MapData::MaxHeight) return false;
    return shape.rows[MapData::MaxHeight - 1 - y][x] == '#';
}

void ApplyShape(MapBoardData& board, const Shape& shape, int firstTunnel) {
    // Few tunnels a board (boards bridged by five or six hung the bot); their numbers walk
    // 1 to 6 from level to level.
    int nextTunnel = (firstTunnel - 1) % 6 + 1;
    for (int x = 0; x < board.width; ++x) {
        int top = -1;
        for (int y = 0; y < board.height; ++y) {
            board.slots(x, y) = HasShape(x, y, shape);
            if (board.slots(x, y)) top = y;
        }
        if (top < 0) continue;
        board.AddGeneratorDropList(BoardPosition(x, top));
        // A gap inside the column: a tunnel from the cell above it to the cell below it.
        for (int y = top; y > 0; --y) {
            if (board.slots(x, y) && !HasShape(x, y - 1, shape)) {
                int below = y - 1;
                while (below >= 0 && !HasShape(x, below, shape)) --below;
                if (below < 0) break;
                board.tunnel(x, y) = nextTunnel;
                board.tunnel(x, below) = nextTunnel;
                nextTunnel = nextTunnel % 6 + 1;
                break;
            }
        }
    }
}

}  // namespace levelgen
