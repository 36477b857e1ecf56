// The map record's text: reading a sub-board from it and writing a sub-board to it.
#include "board/level/LevelText.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "board/level/MapDataCodesInternal.h"
#include "board/level/MapDataTextInternal.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Log.h"

using namespace leveltext;

namespace {

// The text gives each coordinate one character, so both limits have to stay at 9 or below; a board
// side above 10 would need another format.
constexpr int kLastX = MapData::MaxWidth - 1;
constexpr int kLastY = MapData::MaxHeight - 1;
// Also the largest number of tokens "board_data" may hold. Token k stands for column k % MaxWidth
// and row k / MaxWidth, both in ReadBoardData and in WriteBoard.
constexpr int kCells = MapData::MaxWidth * MapData::MaxHeight;
// Largest number-chocolate order and pastry-bag parameter the text carries.
constexpr int kMaxOrder = 99;
constexpr int kMaxPastryParam = 99;

std::string CellName(int x, int y) { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Empty text and the literal "NULL" both mean that the field is absent. Each reader that asks this
// then returns early and leaves the board's initial values in place.
bool IsNoneText(const std::string& text) { return text.empty() || text == "NULL"; }

// A block that stands in the first layer of a cell instead of a chip.
bool IsLayerOneBlock(IBlockType block) {
    // The types excluded here leave the first layer to the chip. WriteCell puts a ChocolateJail
    // into a later "O1" layer and a Yarn into a later "YARN" layer. ReadCell uses the same test to
    // decide when a chip must be cleared, so both directions have to share this list.
    return block != IBlockType::None && block != IBlockType::ChocolateJail && block != IBlockType::GreenSlimeChild &&
           block != IBlockType::Ribbon && block != IBlockType::Yarn;
}

// Special pieces without a chip code travel in a "P" layer of their own.
bool IsUncodedPowerup(int power) {
    // WriteChip asks this to choose the "P" layer and ReadLaterLayer asks it to accept one. The
    // enum's number itself is written, so renumbering these Powerup values would change the
    // meaning of saved text.
    return power == static_cast<int>(Powerup::CrossBomb) || power == static_cast<int>(Powerup::ColorDiagonalRBomb) ||
           power == static_cast<int>(Powerup::ColorDiagonalLBomb) ||
           power == static_cast<int>(Powerup::ColorRandomLineBomb) || power == static_cast<int>(Powerup::Plus5Move);
}

// Anything but a Known status ends the read, with the parser's own reason as the message, so a
// block code is not skipped with a warning the way an unknown layer is.
IBlockType ReadBlock(const std::string& code) {
    IBlockType type = IBlockType::None;
    std::string why;
    if (ParseBlockCode(code, type, why) != BlockCodeStatus::Known) Fail(why);
    return type;
}

// ---------------------------------------------------------------------------------------------
// Reader

void ReadRoad(MapBoardData& b, const std::string& text) {
    // The form is enter gate, colon, exit gate, with two digits per gate. "12:-1-1" sets the enter
    // gate to x 1, y 2 and leaves the exit gate as it was.
    if (IsNoneText(text)) return;
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() < 2) Fail("has no \":\"");
    auto gate = [](const std::string& part, const std::string& which, int32_t& gx, int32_t& gy) {
        if (part.size() < 2) Fail(which + " gate " + Quote(part) + " is shorter than two characters");
        // WriteRoad writes an unset gate as "-1-1", which is four characters. Length alone
        // therefore tells a gate from none, and the board's initial values stay.
        if (part.size() > 2) return;  // no gate
        int x = Lenient(CharAt(part, 0)), y = Lenient(CharAt(part, 1));
        CheckRange(x, 0, kLastX, which + " gate x");
        CheckRange(y, 0, kLastY, which + " gate y");
        gx = x;
        gy = y;
    };
    gate(parts[0], "enter", b.gateEnterX, b.gateEnterY);
    gate(parts[1], "exit", b.gateExitX, b.gateExitY);
}

// Reads a first layer that starts with "N": a colour digit, then an optional letter for a special
// piece. "N3H" gives chip 3 with ColorHBomb, while "N3W" gives RainbowBomb and chip 0. Characters
// after the third are ignored.
void ReadChipLayer(MapBoardData& b, int x, int y, const std::string& layer) {
    // "N-1" stands for a chip without a colour, stored as 0. It has to be caught before the digit
    // test below, which would fail on the minus sign.
    if (layer.size() == 3 && layer.compare(1, 2, "-1") == 0) {
        b.chips(x, y) = 0;
        return;
    }
    if (layer.size() < 2) Fail("chip layer " + Quote(layer) + " lacks its colour");
    int32_t colour = 0;
    // Colours are parsed strictly, not through Lenient: a character outside '0' to '9' ends the
    // read instead of becoming some number.
    if (!TryParseInt(CharAt(layer, 1), colour) || layer[1] < '0' || layer[1] > '9')
        Fail("chip colour " + Quote(CharAt(layer, 1)) + " is not a digit");
    CheckRange(colour, 0, MapData::MaxBlockColor, "chip colour");
    b.chips(x, y) = colour;
    if (layer.size() <= 2) return;
    Powerup power = Powerup::None;
    bool colourless = false;
    switch (layer[2]) {
        case 'H': power = Powerup::ColorHBomb; break;
        case 'V': power = Powerup::ColorVBomb; break;
        case 'B': power = Powerup::SimpleBomb; break;
        case 'W': power = Powerup::RainbowBomb; colourless = true; break;
        case 'L': power = Powerup::CandyChip; colourless = true; break;
        case 'D': power = Powerup::BringDownObject; colourless = true; break;
        case 'R': power = Powerup::Chameleon; colourless = true; break;
        case 'O': power = Powerup::OreoCracker; colourless = true; break;
        // An unknown letter keeps the coloured chip stored above and sets no special piece; no
        // warning is given.
        default: return;
    }
    b.powerUps(x, y) = static_cast<int>(power);
    // These pieces are saved without a colour, so one read from text is not kept either.
    if (colourless) b.chips(x, y) = 0;
}

// Recognises a layer by its prefix and sets the matching field of the cell. The order of the tests
// matters: "RBN" and "RAIL" must come before the general 'R' test further down, because a
// four-character layer starting with 'R' is otherwise taken as a rescue footprint. If a layer of
// one kind is repeated, the last one wins.
void ReadLaterLayer(MapBoardData& b, int x, int y, const std::string& layer) {
    if (layer.empty()) return;
    const std::size_t n = layer.size();
    if (StartsWith(layer, "RBN")) {
        if (n < 5) Fail("ribbon layer " + Quote(layer) + " is shorter than 5 characters");
        // In "RBN05.2" characters 3 and 4 give ribbon 5 and character 6 gives knot 2. The
        // separator at 5 is not checked, and at a length other than 7 the knot is left alone.
        int ribbon = Lenient(std::string_view(layer).substr(3, 2));
        CheckRange(ribbon, 1, 99, "ribbon");
        b.ribbon(x, y) = ribbon;
        if (n == 7) b.knot(x, y) = Lenient(CharAt(layer, 6));
    } else if (StartsWith(layer, "YARN")) {
        b.yarn(x, y) = true;
        // The button is the sixth character: "YARN.3" sets 3, while plain "YARN" leaves the button
        // unset.
        if (n == 6) b.clothButton(x, y) = Lenient(CharAt(layer, 5));
    } else if (StartsWith(layer, "RAIL")) {
        if (n < 6) Fail("rail layer " + Quote(layer) + " is shorter than 6 characters");
        // "RAIL3407" means next cell x 3, y 4 and image 7. The image is read only at exactly eight
        // characters, which is why WriteCell spends two digits on it.
        int nx = Lenient(CharAt(layer, 4)), ny = Lenient(CharAt(layer, 5));
        CheckRange(nx, 0, kLastX, "rail next x");
        CheckRange(ny, 0, kLastY, "rail next y");
        b.SetRailNextPosition(x, y, nx, ny);
        if (n == 8) {
            int image = Lenient(std::string_view(layer).substr(6, 2));
            CheckRange(image, 0, 99, "rail image");
            b.railImage(x, y) = image;
        }
    } else if (StartsWith(layer, "TN")) {
        if (n < 3) Fail("tunnel layer " + Quote(layer) + " is shorter than 3 characters");
        // One character is read, so a tunnel number has to fit in a single digit; WriteCell checks
        // the same limit.
        b.tunnel(x, y) = Lenient(CharAt(layer, 2));
    } else if (StartsWith(layer, "SAFE")) {
        b.safeObsSlot(x, y) = true;
    } else if (layer == "MK") {
        b.milkTile(x, y) = true;
    } else if (layer == "WH") {
        b.wallsH(x, y) = true;
    } else if (layer == "WV") {
        b.wallsV(x, y) = true;
    } else if (layer[0] == 'D') {
        if (n < 2) Fail("drop layer " + Quote(layer) + " lacks its direction");
        switch (layer[1]) {
            case 'R': b.dropDirection(x, y) = DropDirection::Right; break;
            case 'L': b.dropDirection(x, y) = DropDirection::Left; break;
            case 'U': b.dropDirection(x, y) = DropDirection::Up; break;
            case 'D': b.dropDirection(x, y) = DropDirection::Down; break;
            default: Warn("drop layer " + Quote(layer) + " has no known direction, ignored"); break;
        }
        // The lock is the third character, after the direction: "DL" is left without a lock, "DLL"
        // is left and locked, "DDL" is down and locked.
        if (n == 3 && layer[2] == 'L') b.dropLock(x, y) = true;
    } else if (layer[0] == 'G') {
        // The layer only declares that the cell has a generator and creates its list. The list's
        // entries arrive later from the "drop" field, through ReadDrop.
        if (layer == "G") b.AddGeneratorDropList(BoardPosition(x, y));
        else if (layer == "GS") b.AddGeneratorSpecialDropList(BoardPosition(x, y));
        else Warn("unknown layer " + Quote(layer) + " ignored");
    } else if (layer[0] == 'J') {
        b.jellyTile(x, y) = true;
    } else if (layer[0] == 'O') {
        // This is how a block over a chip arrives, such as "O1", and also the second layer of a
        // pastry bag. The block replaces the one the first layer set, so ReadCell tidies the cell
        // after all its layers are read.
        IBlockType block = ReadBlock(layer);
        b.blocks(x, y) = block;
        if (block == IBlockType::PastryBag) {
            // The numbers follow the code after dots: "O6.3.2" splits into "O6", "3" and "2",
            // which gives 3 turns and a count of 2. Both are required once the block comes as a
            // later layer.
            const std::vector<std::string> pieces = Split(layer, '.');
            if (pieces.size() < 3) Fail("pastry bag " + Quote(layer) + " lacks its turns and count");
            int turns = Lenient(pieces[1]), count = Lenient(pieces[2]);
            CheckRange(turns, 0, kMaxPastryParam, "pastry bag turns");
            CheckRange(count, 0, kMaxPastryParam, "pastry bag count");
            b.param1(x, y) = turns;
            b.param2(x, y) = count;
        }
    } else if (layer[0] == 'R' && n == 4) {
        // In "RB23" the third and fourth characters are width 2 and height 3. A side of 0 is
        // skipped without a message, but two positive sides that match no known size end the read.
        int w = Lenient(CharAt(layer, 2)), h = Lenient(CharAt(layer, 3));
        if (w > 0 && h > 0) {
            RescueGingerManSize size = RescueGingerManSizeOf(w, h);
            if (size == RescueGingerManSize::Null)
                Fail("rescue footprint " + std::to_string(w) + "x" + std::to_string(h) + " is no known size");
            b.rescueGinerManSize(x, y) = size;
        }
    } else if (layer == "B1" || layer == "B2") {
        // The layer is known to be "B1" or "B2" here, so subtracting '0' from its second character
        // gives 1 or 2.
        b.rockCandyTile(x, y) = layer[1] - '0';
    } else if (layer == "BDS") {
        b.bringDownGenerator(x, y) = true;
    } else if (layer == "BDE") {
        b.bringDownGoal(x, y) = true;
    } else if (layer[0] == 'P' && n > 1 && layer.find_first_not_of("0123456789", 1) == std::string::npos) {
        // Only 'P' followed by nothing but digits gets here. A well-formed number that is no
        // uncoded piece ends the read, while something like "Px" falls through to the unknown
        // layer warning.
        int power = Lenient(After(layer, 1));
        if (!IsUncodedPowerup(power))
            Fail("special piece layer " + Quote(layer) + " is not one of P2, P6, P7, P8, P9");
        b.powerUps(x, y) = power;
    } else {
        // An unknown layer costs only itself: the cell's other layers are still read.
        Warn("unknown layer " + Quote(layer) + " ignored");
    }
}

// A token is a list of layers joined by ':'. The first decides between a hole, a chip and a block,
// the others go to ReadLaterLayer, and the last lines drop values that do not fit the final block.
// Reading layers[0] relies on Split returning at least one part.
void ReadCell(MapBoardData& b, int x, int y, const std::string& token) {
    const std::vector<std::string> layers = Split(token, ':');
    const std::string& first = layers[0];
    if (first.empty()) Fail("empty first layer");
    if (first == "0") {
        b.slots(x, y) = false;
        return;
    }
    b.slots(x, y) = true;
    // The order of a number chocolate is its second layer, not a layer of its own.
    std::size_t later = 1;
    switch (first[0]) {
        // Chip values are -1 for no chip, 0 for a random one and 1 up to MaxBlockColor for a
        // colour; WriteChip uses the same scale.
        case 'E': b.chips(x, y) = -1; break;
        case 'N': ReadChipLayer(b, x, y, first); break;
        case 'O': {
            IBlockType block = ReadBlock(first);
            b.blocks(x, y) = block;
            // With an order of "12" behind the block code, inOrder becomes 12 and later becomes 2,
            // so the loop below starts after the number. Otherwise "12" would be reported as an
            // unknown layer.
            if (layers.size() > 1 && MapData::IsNumberChocolate(block)) {
                int order = Lenient(layers[1]);
                CheckRange(order, 0, kMaxOrder, "number chocolate order");
                b.inOrder(x, y) = order;
                later = 2;
            }
            break;
        }
        case 'R':
            // A bare "R" sets nothing, so the cell keeps the chip value it had in the new board.
            if (first.size() == 1) break;  // a random chip
            [[fallthrough]];
        default: Warn("unknown first layer " + Quote(first) + " read as a random chip"); break;
    }
    for (std::size_t i = later; i < layers.size(); ++i) ReadLaterLayer(b, x, y, layers[i]);

    // What the writer cannot carry is not kept: a block in the first layer has no chip, and
    // the pastry and chocolate values belong to their own blocks.
    const IBlockType block = b.blocks(x, y);
    // This must run after the loop, since a later 'O' layer can turn a chip cell into a block
    // cell.
    if (IsLayerOneBlock(block)) {
        b.chips(x, y) = 0;
        b.powerUps(x, y) = 0;
    }
    if (block != IBlockType::PastryBag) b.param1(x, y) = b.param2(x, y) = 0;
    if (!MapData::IsNumberChocolate(block)) b.inOrder(x, y) = 0;
    // Catches text such as "E:P6", where a layer adds a piece to an empty cell. WriteChip refuses
    // the same state, so it can neither enter nor leave through the text.
    if (b.powerUps(x, y) != 0 && b.chips(x, y) < 0) Fail("a special piece on a cell without chip");
}

// Fills the cells row by row from tokens joined by ','. Too many tokens end the read before a cell
// is touched; too few only cause a warning, and the cells without a token keep their initial
// values.
void ReadBoardData(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) {
        Warn("is empty; a full board of random chips is played");
        return;
    }
    const std::vector<std::string> tokens = Split(text, ',');
    if (tokens.size() > static_cast<std::size_t>(kCells))
        Fail("has " + std::to_string(tokens.size()) + " cells, at most " + std::to_string(kCells));
    int cells = 0, bare = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // Token 0 is cell (0, 0), and token MaxWidth is (0, 1), the first cell of the second row.
        const int x = static_cast<int>(k) % MapData::MaxWidth, y = static_cast<int>(k) / MapData::MaxWidth;
        // The cell and its token become part of the message of a failure inside ReadCell, so a bad
        // layer can be found in a long record.
        InContext(CellName(x, y) + " " + Quote(tokens[k]), [&] { ReadCell(b, x, y, tokens[k]); });
        const std::string first = Split(tokens[k], ':')[0];
        // Holes are left out of the count, so the warning below compares only cells that are in
        // play.
        if (first == "0") continue;
        ++cells;
        bare += first == "N0";
    }
    // What the writer never writes: a board that places nothing, only chips of no colour.
    if (cells > 0 && bare == cells) Warn("has only N0 cells; a board of random chips is played");
    if (tokens.size() < static_cast<std::size_t>(kCells)) {
        // The number of tokens is also the index of the first cell without one, which the message
        // names.
        const int k = static_cast<int>(tokens.size());
        Warn("has " + std::to_string(k) + " of " + std::to_string(kCells) + " cells, ending at " + Quote(tokens.back()) +
             "; " + CellName(k % MapData::MaxWidth, k / MapData::MaxWidth) + " on keep random chips");
    }
}

// A part is four cell digits, a colon and two size digits: start x and y, target x and y, then
// width and height. "0122:21" moves a slot 2 wide and 1 high from (0, 1) to (2, 2).
void ReadMoving(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) return;
    for (const std::string& part : Split(text, ',')) {
        InContext("part " + Quote(part), [&] {
            const std::vector<std::string> pieces = Split(part, ':');
            if (pieces.size() < 2 || pieces[0].size() < 4 || pieces[1].size() < 2)
                Fail("lacks its four cell digits, \":\" or its two size digits");
            const std::string& p = pieces[0];
            const std::string& s = pieces[1];
            MapDataMovingSlot m(Lenient(CharAt(p, 0)), Lenient(CharAt(p, 1)), Lenient(CharAt(p, 2)),
                                Lenient(CharAt(p, 3)), Lenient(CharAt(s, 0)), Lenient(CharAt(s, 1)));
            // The ranges are checked on the finished object before it joins the list, so a slot
            // that fails is not added.
            CheckRange(m.startX, 0, kLastX, "start x");
            CheckRange(m.startY, 0, kLastY, "start y");
            CheckRange(m.targetX, 0, kLastX, "target x");
            CheckRange(m.targetY, 0, kLastY, "target y");
            CheckRange(m.width, 1, MapData::MaxWidth, "width");
            CheckRange(m.height, 1, MapData::MaxHeight, "height");
            b.listMovingSlot.push_back(std::move(m));
        });
    }
}

// A part is two centre digits, a colon, a size digit and a turn letter.
void ReadRotation(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) return;
    for (const std::string& part : Split(text, ',')) {
        InContext("part " + Quote(part), [&] {
            const std::vector<std::string> pieces = Split(part, ':');
            if (pieces.size() < 2 || pieces[0].size() < 2 || pieces[1].size() < 2)
                Fail("lacks its two centre digits, \":\", its size or its turn");
            const int cx = Lenient(CharAt(pieces[0], 0)), cy = Lenient(CharAt(pieces[0], 1));
            const int size = Lenient(CharAt(pieces[1], 0));
            CheckRange(cx, 0, kLastX, "centre x");
            CheckRange(cy, 0, kLastY, "centre y");
            CheckRange(size, 1, MapData::MaxWidth, "size");
            // The first argument tells whether the size is even, and the last is true only for the
            // letter "C". "11:2C" therefore gives true, centre (1, 1), size 2, true.
            b.listRotationSlot.emplace_back(size % 2 == 0, cx, cy, size, CharAt(pieces[1], 1) == "C");
        });
    }
}

// Reads one weight per colour, by position. A short list is accepted, and the colours it does not
// reach keep their initial weights.
void ReadDropBlockProb(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) return;
    const std::vector<std::string> values = Split(text, ',');
    if (values.size() > b.dropBlockProb.size())
        Fail("has " + std::to_string(values.size()) + " values, at most " + std::to_string(b.dropBlockProb.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        int weight = Lenient(values[i]);
        CheckRange(weight, 0, MapDataGeneratorSpecialDrop::MaxWeight, "colour " + std::to_string(i + 1) + " weight");
        b.dropBlockProb[i] = weight;
    }
    bool any = false;
    // The whole array is examined, including weights the text did not give. At least one must be
    // above 0, or no colour could be drawn.
    for (int w : b.dropBlockProb) any = any || w > 0;
    if (!any) Fail("every colour weight is 0");
}

// The field holds both kinds of list, joined by ','. A part starting with "GS|" belongs to a
// special generator and any other part to an ordinary one. Entries go into lists that the board's
// "GS" and "G" layers created; a part for a cell without such a list is ignored with a warning.
void ReadDrop(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) return;
    for (const std::string& part : Split(text, ',')) {
        if (part.empty()) continue;  // the writer joins an empty list of lists in
        // The shortest ordinary list is two cell digits, a separator and one character of an
        // entry.
        if (part.size() < 4) {
            Warn("part " + Quote(part) + " is shorter than 4 characters, ignored");
            continue;
        }
        if (StartsWith(part, "GS|")) {
            if (part.size() < 6) Fail("special drop list " + Quote(part) + " is truncated");
            // The cell needs no range check: Find gives null when no list exists there, and that
            // case is handled just below.
            const int x = Lenient(CharAt(part, 3)), y = Lenient(CharAt(part, 4));
            MapDataGeneratorSpecialDrop* list = b.dicGeneratorSpecialDropBlock.Find(BoardPosition(x, y));
            if (!list) {
                Warn("special drop list " + Quote(part) + " for " + CellName(x, y) +
                     ", which has no special generator, ignored");
                continue;
            }
            std::vector<std::string> pieces = Split(part, ':');
            // Cuts off "GS|", the two cell digits and the separator, six characters in all, so the
            // first piece looks like the others: a code, "-" and a weight.
            pieces[0] = std::string(After(pieces[0], 6));
            for (const std::string& piece : pieces) {
                InContext("special drop list (" + std::to_string(x) + ", " + std::to_string(y) + ") entry " +
                              Quote(piece),
                          [&] {
                              const std::vector<std::string> cw = Split(piece, '-');
                              if (cw.size() < 2) Fail("lacks its \"-\"");
                              // The code, not the position in the text, decides where the entry
                              // goes. Entries may come in any order, and a repeated code
                              // overwrites the earlier one.
                              const int index = MapDataGeneratorSpecialDrop::GetSpecialBlockIndex(cw[0]);
                              if (index < 0) Fail("code " + Quote(cw[0]) + " is not in the special list");
                              const int weight = Lenient(cw[1]);
                              // The weight starts at 1, unlike in "drop_block_prob", where 0 is
                              // allowed for a colour. A block that should not drop is simply left
                              // out of the list.
                              CheckRange(weight, 1, MapDataGeneratorSpecialDrop::MaxWeight, "weight");
                              list->dropBlocks[index] = MapDataDropProbBlock(MapData::GetChipTypeFromString(cw[0]),
                                                                             MapData::GetChipColorFromString(cw[0]),
                                                                             weight);
                          });
            }
        } else {
            const int x = Lenient(CharAt(part, 0)), y = Lenient(CharAt(part, 1));
            MapDataGeneratorDrop* list = b.dicGeneratorDropBlock.Find(BoardPosition(x, y));
            if (!list) {
                Warn("drop list " + Quote(part) + " for " + CellName(x, y) + ", which has no generator, ignored");
                continue;
            }
            std::vector<std::string> pieces = Split(part, ':');
            // Removes the two cell digits and the separator, so that piece 0 holds only the first
            // entry.
            pieces[0] = std::string(After(pieces[0], 3));
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                // Here the position counts: a "0" leaves its place at the list's initial value but
                // still uses it up. Of three entries with "0" in the middle, places 0 and 2 are
                // filled. The test comes before the length check, so extra zeros at the end do no
                // harm.
                if (pieces[i] == "0") continue;
                InContext("drop list (" + std::to_string(x) + ", " + std::to_string(y) + ") entry " +
                              std::to_string(i) + " " + Quote(pieces[i]),
                          [&] {
                              // Guards the write to dropBlocks[i] below, which has room for
                              // MaxDropList entries.
                              if (i >= static_cast<std::size_t>(MapData::MaxDropList))
                                  Fail("an entry after the seventh");
                              const ChipType type = MapData::GetChipTypeFromString(pieces[i]);
                              if (type == ChipType::None) Fail("no chip code");
                              list->dropBlocks[i] = MapDataDropBlock(type, MapData::GetChipColorFromString(pieces[i]));
                          });
            }
        }
    }
}

// Picks the "Tutorial" parts out of a list joined by '/' and passes over the rest. A part of the
// wrong shape is skipped without a message, but four values with one off the board end the read.
void ReadMapParam(MapBoardData& b, const std::string& text) {
    if (IsNoneText(text)) return;
    for (const std::string& part : Split(text, '/')) {
        if (!StartsWith(part, "Tutorial")) continue;
        const std::vector<std::string> kv = Split(part, ':');
        if (kv.size() != 2) continue;
        const std::vector<std::string> v = Split(kv[1], ',');
        if (v.size() != 4) continue;
        int32_t t[4];
        // Even positions are x and odd ones y: "Tutorial:1,2,3,4" names cells (1, 2) and (3, 4).
        // All four are checked before the first is stored.
        for (int i = 0; i < 4; ++i) {
            t[i] = Lenient(v[i]);
            CheckRange(t[i], 0, i % 2 == 0 ? kLastX : kLastY, std::string("tutorial cell ") + (i < 2 ? "1 " : "2 ") +
                                                                    (i % 2 == 0 ? "x" : "y"));
        }
        b.tutorial1X = t[0];
        b.tutorial1Y = t[1];
        b.tutorial2X = t[2];
        b.tutorial2Y = t[3];
    }
}

// ---------------------------------------------------------------------------------------------
// Writer

std::string WriteChip(const MapBoardData& b, int x, int y, std::string& powerLayer) {
    // Returns the first layer of a cell that holds a chip. A special piece without a chip code
    // also fills powerLayer, which the caller must add as a layer of its own; in the other cases
    // powerLayer is left untouched.
    const int chip = b.chips(x, y);
    const int power = b.powerUps(x, y);
    CheckRange(power, 0, static_cast<int>(Powerup::OreoCracker), "special piece");
    if (power == 0) {
        CheckRange(chip, -1, MapData::MaxBlockColor, "chip colour");
        // Chip -1 becomes "E", 0 becomes "R" and 3 becomes "N3".
        return chip < 0 ? "E" : chip == 0 ? "R" : "N" + std::to_string(chip);
    }
    // The lower limit rises from -1 to 0 because a special piece needs a chip under it; ReadCell
    // fails on the same combination.
    CheckRange(chip, 0, MapData::MaxBlockColor, "chip colour under a special piece");
    if (IsUncodedPowerup(power)) {
        // Colour and piece are kept apart: chip 3 with piece 6 gives "N3" here and "P6" in the
        // extra layer.
        powerLayer = "P" + std::to_string(power);
        return chip == 0 ? "R" : "N" + std::to_string(chip);
    }
    return MapData::GetChipJsonFormat(MapData::GetChipTypeFromPower(static_cast<Powerup>(power)), chip);
}

// Builds one cell's token. ReadCell needs the chip or block first and the order of a number
// chocolate straight after it; it knows the other layers by their prefix. Values at their default
// are mostly left out, which keeps tokens short. Out-of-range values fail instead of being
// written.
std::string WriteCell(const MapBoardData& b, int x, int y, GoalTarget goalTarget) {
    std::vector<std::string> layers;
    auto rockCandy = [&] {
        const int rock = b.rockCandyTile(x, y);
        CheckRange(rock, 0, 2, "rock candy");
        if (rock >= 1) layers.push_back("B" + std::to_string(rock));
    };
    auto walls = [&] {
        if (b.wallsH(x, y)) layers.push_back("WH");
        if (b.wallsV(x, y)) layers.push_back("WV");
    };

    if (!b.slots(x, y)) {
        layers.push_back("0");
        rockCandy();
        if (b.jellyTile(x, y)) layers.push_back("J");
        if (b.milkTile(x, y)) layers.push_back("MK");
        walls();
        return Join(layers, ":");
    }

    // 1. chip or block
    const IBlockType block = b.blocks(x, y);
    CheckRange(static_cast<int>(block), 0, 75, "block");
    if (IsLayerOneBlock(block)) {
        const std::string code = MapData::GetBlockJsonFormat(block);
        // A block without a code must not pass: it would give an empty first layer, which ReadCell
        // rejects.
        if (code.empty()) Fail(std::string("block ") + ToString(block) + " has no code in level text");
        layers.push_back(code);
        if (MapData::IsNumberChocolate(block)) {
            // The order is written even when it is 0. ReadCell takes the second layer of a number
            // chocolate as its order, so without it the next layer, perhaps "J", would be read as
            // the number.
            CheckRange(b.inOrder(x, y), 0, kMaxOrder, "number chocolate order");
            layers.push_back(std::to_string(b.inOrder(x, y)));
        }
        // The turns and count of a pastry bag are only read from a later layer.
        if (block == IBlockType::PastryBag && (b.param1(x, y) != 0 || b.param2(x, y) != 0)) {
            CheckRange(b.param1(x, y), 0, kMaxPastryParam, "pastry bag turns");
            CheckRange(b.param2(x, y), 0, kMaxPastryParam, "pastry bag count");
            // Turns 3 and count 2 give "O6.3.2". When both are 0 the layer is left out, as 0 is
            // also what ReadCell gives a block without these values.
            layers.push_back("O6." + std::to_string(b.param1(x, y)) + "." + std::to_string(b.param2(x, y)));
        }
    } else {
        std::string powerLayer;
        layers.push_back(WriteChip(b, x, y, powerLayer));
        if (!powerLayer.empty()) layers.push_back(powerLayer);
    }

    // 2. generator
    const BoardPosition pos(x, y);
    // These two layers only mark the cell. The contents of the lists are written to "drop" by
    // WriteGeneratorDrop and WriteGeneratorSpecialDrop.
    if (b.dicGeneratorSpecialDropBlock.ContainsKey(pos)) layers.push_back("GS");
    if (b.dicGeneratorDropBlock.ContainsKey(pos)) layers.push_back("G");

    // 3. drop direction and lock
    const int dir = static_cast<int>(b.dropDirection(x, y));
    // The value indexes the four-entry table below, so the check must come before the lookup.
    CheckRange(dir, 0, 3, "drop direction");
    static const char* const kDirection[] = {"", "DR", "DL", "DU"};
    std::string drop = kDirection[dir];
    // Down is the default and has an empty name in the table, so a locked cell that drops down has
    // to spell it out as "DDL". A locked left gives "DLL".
    if (b.dropLock(x, y)) drop = drop.empty() ? "DDL" : drop + "L";
    if (!drop.empty()) layers.push_back(drop);

    // 4. block over the chip
    if (block == IBlockType::ChocolateJail) layers.push_back("O1");

    // 5. rescue footprint
    const RescueGingerManSize rescue = b.rescueGinerManSize(x, y);
    if (rescue != RescueGingerManSize::Null) {
        // A width of 0 marks a value with no known footprint. It has to fail here, because
        // ReadLaterLayer passes over a zero side without a message.
        if (RescueGingerManSizeWidth(rescue) == 0)
            Fail("rescue footprint " + std::to_string(static_cast<int>(rescue)) + " is no known size");
        layers.push_back("RB" + std::to_string(RescueGingerManSizeWidth(rescue)) +
                         std::to_string(RescueGingerManSizeHeight(rescue)));
    }

    // 6.-8. rock candy, jelly, milk
    rockCandy();
    if (b.jellyTile(x, y)) layers.push_back("J");
    if (b.milkTile(x, y)) layers.push_back("MK");

    // 9. bring-down cells, in the two modes that have them
    if (goalTarget == GoalTarget::BringDown || goalTarget == GoalTarget::CollectCracker) {
        // In other modes these two flags are left out even when set, so the same board can give
        // different text for different goal targets.
        if (b.bringDownGenerator(x, y)) layers.push_back("BDS");
        if (b.bringDownGoal(x, y)) layers.push_back("BDE");
    }

    // 10. rail
    if (const BoardPosition* next = b.dicRailNextPosition.Find(pos)) {
        CheckRange(next->x, 0, kLastX, "rail next x");
        CheckRange(next->y, 0, kLastY, "rail next y");
        // The two coordinates have no separator, which works because each is one digit. Next cell
        // (3, 4) with image 7 gives "RAIL3407"; image 0 means none and is left out.
        std::string r = "RAIL" + std::to_string(next->x) + std::to_string(next->y);
        const int image = b.railImage(x, y);
        CheckRange(image, 0, 99, "rail image");
        if (image >= 1) r += TwoDigits(image);
        layers.push_back(r);
    }

    // 11. safe cell
    if (b.safeObsSlot(x, y)) layers.push_back("SAFE");

    // 12. tunnel
    CheckRange(b.tunnel(x, y), 0, 9, "tunnel");
    if (b.tunnel(x, y) >= 1) layers.push_back("TN" + std::to_string(b.tunnel(x, y)));

    // 13. ribbon
    CheckRange(b.ribbon(x, y), 0, 99, "ribbon");
    if (b.ribbon(x, y) >= 1) {
        // Ribbon 5 with knot 2 gives "RBN05.2". The ribbon takes two digits because the reader
        // finds the knot by its fixed position. A knot on a cell without a ribbon is not written.
        std::string r = "RBN" + TwoDigits(b.ribbon(x, y));
        CheckRange(b.knot(x, y), 0, 9, "knot");
        if (b.knot(x, y) >= 1) r += "." + std::to_string(b.knot(x, y));
        layers.push_back(r);
    }

    // 14. yarn
    if (b.yarn(x, y) || block == IBlockType::Yarn) {
        std::string r = "YARN";
        CheckRange(b.clothButton(x, y), 0, 9, "cloth button");
        if (b.clothButton(x, y) >= 1) r += "." + std::to_string(b.clothButton(x, y));
        layers.push_back(r);
    }

    // 15.-16. walls
    walls();
    return Join(layers, ":");
}

// The pair (-1, -1) means no gate and passes. A half-set pair must fail: (-1, 3) would be written
// as "-13", and ReadRoad takes three characters as no gate.
void CheckGate(int gx, int gy, const std::string& which) {
    if (gx == -1 && gy == -1) return;
    InContext(which + " gate", [&] {
        CheckRange(gx, 0, kLastX, "x");
        CheckRange(gy, 0, kLastY, "y");
    });
}

std::string WriteRoad(const MapBoardData& b) {
    CheckGate(b.gateEnterX, b.gateEnterY, "enter");
    CheckGate(b.gateExitX, b.gateExitY, "exit");
    // Enter gate (1, 2) without an exit gate gives "12:-1-1".
    return std::to_string(b.gateEnterX) + std::to_string(b.gateEnterY) + ":" + std::to_string(b.gateExitX) +
           std::to_string(b.gateExitY);
}

// Applies the same weight range and the same "not all 0" rule as ReadDropBlockProb, so a board
// that would be refused on reading is refused on writing too.
std::string WriteDropBlockProb(const MapBoardData& b) {
    std::vector<std::string> parts;
    bool any = false;
    for (std::size_t i = 0; i < b.dropBlockProb.size(); ++i) {
        CheckRange(b.dropBlockProb[i], 0, MapDataGeneratorSpecialDrop::MaxWeight,
                   "colour " + std::to_string(i + 1) + " weight");
        any = any || b.dropBlockProb[i] > 0;
        parts.push_back(std::to_string(b.dropBlockProb[i]));
    }
    if (!any) Fail("every colour weight is 0");
    return Join(parts, ",");
}

// Writes a token for every cell, holes included, because a cell is known only by its place in the
// list.
std::string WriteBoard(const MapBoardData& b, GoalTarget goalTarget) {
    std::vector<std::string> tokens;
    tokens.reserve(kCells);
    for (int k = 0; k < kCells; ++k) {
        const int x = k % MapData::MaxWidth, y = k / MapData::MaxWidth;
        tokens.push_back(InContext(CellName(x, y), [&] { return WriteCell(b, x, y, goalTarget); }));
    }
    return Join(tokens, ",");
}

std::string WriteGeneratorDrop(const MapBoardData& b) {
    std::vector<std::string> parts;
    for (const auto& [pos, list] : b.dicGeneratorDropBlock) {
        // A list holds its own copy of its cell besides the map key. The two must agree, or the
        // text could attach the list to another generator.
        if (list.generatorParseX != pos.x || list.generatorParseY != pos.y)
            Fail("drop list of (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ") names another cell");
        // A list that is random throughout needs no text: the cell's "G" layer alone makes the
        // reader create the list again.
        if (list.IsAllRandomValue()) continue;
        parts.push_back(InContext("drop list (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")",
                                  [&] { return Unwrap(list.GetJsonFormat()); }));
    }
    return Join(parts, ",");
}

// Unlike the ordinary lists, none is left out here. Each is followed by a comma, and the last
// comma is removed after the loop.
std::string WriteGeneratorSpecialDrop(const MapBoardData& b) {
    std::string text;
    for (const auto& [pos, list] : b.dicGeneratorSpecialDropBlock) {
        if (list.generatorParseX != pos.x || list.generatorParseY != pos.y)
            Fail("special drop list of (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) +
                 ") names another cell");
        text += InContext("special drop list (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")",
                          [&] { return Unwrap(list.GetJsonFormat()); }) +
                ",";
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string WriteMapParam(const MapBoardData& b) {
    const int32_t t[4] = {b.tutorial1X, b.tutorial1Y, b.tutorial2X, b.tutorial2Y};
    for (int v : t)
        if (v == -1) return "";
    for (int i = 0; i < 4; ++i)
        CheckRange(t[i], 0, i % 2 == 0 ? kLastX : kLastY,
                   std::string("tutorial cell ") + (i < 2 ? "1 " : "2 ") + (i % 2 == 0 ? "x" : "y"));
    return "Tutorial:" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + "," +
           std::to_string(t[3]);
}

// Slots are written in list order, and each one formats itself; an error from one ends the whole
// field.
std::string WriteMoving(const MapBoardData& b) {
    std::vector<std::string> parts;
    for (const MapDataMovingSlot& m : b.listMovingSlot) parts.push_back(Unwrap(m.GetJsonFormat()));
    return Join(parts, ",");
}

std::string WriteRotation(const MapBoardData& b) {
    std::vector<std::string> parts;
    for (const MapDataRotationSlot& r : b.listRotationSlot) parts.push_back(Unwrap(r.GetJsonFormat()));
    return Join(parts, ",");
}

// Runs a writer for a public getter. InContext sits inside Guard, so a failure already names its
// field when Guard turns it into an error result.
template <class F>
LevelResult<std::string> Field(const char* name, F&& f) {
    return Guard([&] { return InContext(name, f); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace leveltext {

std::string MapRecordName(const PacketGameMapData& packetData) {
    return "level " + std::to_string(packetData.gid) + " map " + std::to_string(packetData.mid);
}

// Reads the fields into a new board. A failure is not caught here but passes to the caller, so
// calls belong inside Guard, as in MapBoardData::Read.
MapBoardData ReadMapRecord(const PacketGameMapData& packetData) {
    // The order matters: "drop" fills only the lists whose cells "board_data" declared.
    MapBoardData b;
    InContext("road", [&] { ReadRoad(b, packetData.road); });
    InContext("board_data", [&] { ReadBoardData(b, packetData.board_data); });
    InContext("moving", [&] { ReadMoving(b, packetData.moving); });
    InContext("rotation", [&] { ReadRotation(b, packetData.rotation); });
    InContext("drop_block_prob", [&] { ReadDropBlockProb(b, packetData.drop_block_prob); });
    InContext("drop", [&] { ReadDrop(b, packetData.drop); });
    InContext("map_param", [&] { ReadMapParam(b, packetData.map_param); });
    return b;
}

// Builds a whole record with the same writers the public getters use. There is no Guard here
// either, so the first field that fails abandons the record and the caller has to handle it.
PacketGameMapData WriteMapRecord(int gid, int mid, GoalTarget goalTarget, const MapBoardData& boardData) {
    PacketGameMapData p;
    p.gid = gid;
    p.mid = mid;
    p.road = InContext("road", [&] { return WriteRoad(boardData); });
    p.drop_block_prob = InContext("drop_block_prob", [&] { return WriteDropBlockProb(boardData); });
    p.moving = InContext("moving", [&] { return WriteMoving(boardData); });
    p.rotation = InContext("rotation", [&] { return WriteRotation(boardData); });
    p.board_data = InContext("board_data", [&] { return WriteBoard(boardData, goalTarget); });
    const std::string generators = InContext("drop", [&] { return WriteGeneratorDrop(boardData); });
    const std::string specials = InContext("drop", [&] { return WriteGeneratorSpecialDrop(boardData); });
    // Ordinary lists without special ones leave a comma at the end, which ReadDrop skips as an
    // empty part. With neither kind the field is empty and counts as absent.
    p.drop = generators.empty() ? specials : generators + "," + specials;
    p.map_param = InContext("map_param", [&] { return WriteMapParam(boardData); });
    return p;
}

}  // namespace leveltext

// A failure is logged with the level and map it belongs to and is also returned, so the caller
// gets an error and no half-filled board.
LevelResult<MapBoardData> MapBoardData::Read(const PacketGameMapData& packetData) {
    auto result = Guard([&] { return InContext(MapRecordName(packetData), [&] { return ReadMapRecord(packetData); }); });
    if (!result) engine::Log::Error("Level text: " + result.error());
    return result;
}

LevelResult<std::string> MapBoardData::GetRoadJsonFormat() const {
    return Field("road", [&] { return WriteRoad(*this); });
}
LevelResult<std::string> MapBoardData::GetDropBlockProbJsonFormat() const {
    return Field("drop_block_prob", [&] { return WriteDropBlockProb(*this); });
}
LevelResult<std::string> MapBoardData::GetMovingJsonFormat() const {
    return Field("moving", [&] { return WriteMoving(*this); });
}
LevelResult<std::string> MapBoardData::GetRotaitonJsonFormat() const {
    return Field("rotation", [&] { return WriteRotation(*this); });
}
LevelResult<std::string> MapBoardData::GetBoardJsonFormat(GoalTarget goalTarget) const {
    return Field("board_data", [&] { return WriteBoard(*this, goalTarget); });
}
// Gives the token of a single cell, exactly as it appears in "board_data". The cell must lie on
// the board, as x and y are passed on without a range check.
LevelResult<std::string> MapBoardData::GetSlotInfoJsonFormat(int x, int y, GoalTarget goalTarget) const {
    return Guard([&] { return InContext(CellName(x, y), [&] { return WriteCell(*this, x, y, goalTarget); }); });
}
// Returns only the ordinary lists; the getter below returns the special ones. WriteMapRecord joins
// both into the single "drop" field.
LevelResult<std::string> MapBoardData::GetGeneratorDropJsonFormat() const {
    return Field("drop", [&] { return WriteGeneratorDrop(*this); });
}
LevelResult<std::string> MapBoardData::GetGeneratorSpecialDropJsonFormat() const {
    return Field("drop", [&] { return WriteGeneratorSpecialDrop(*this); });
}
LevelResult<std::string> MapBoardData::GetMapParamJsonFormat() const {
    return Field("map_param", [&] { return WriteMapParam(*this); });
}
