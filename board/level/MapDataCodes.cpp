// Conversions between the numbered kinds and their codes in level text.
#include <map>

#include "board/level/LevelText.h"
#include "board/level/MapData.h"
#include "board/level/MapDataCodesInternal.h"

using namespace leveltext;

// Inverse of ParseBlockCode: kinds with a fixed code come from the switch, numbered families from
// ranges of the enum's integer values. Renumbering IBlockType therefore changes the level text
// unless both functions are changed together. A kind without a code gives an empty string.
std::string MapData::GetBlockJsonFormat(IBlockType type) {
    const int v = static_cast<int>(type);
    switch (type) {
        case IBlockType::ChocolateJail: return "O1";
        case IBlockType::RescueFriend: return "O5";
        case IBlockType::Crow: return "O4";
        case IBlockType::MagicalCrow: return "O7";
        case IBlockType::PastryBag: return "O6";
        case IBlockType::GreenSlime: return "O9";
        case IBlockType::MilkCarton: return "O10";
        case IBlockType::Pocket: return "O12";
        default: break;
    }
    // Each family subtracts the value just before its first member, so its numbers start at 1:
    // value 5 is written "O3.3".
    if (v >= 3 && v <= 8) return "O3." + std::to_string(v - 2);
    if (v >= 9 && v <= 11) return "O2." + std::to_string(v - 8);
    // The O8 family is laid out in runs of three values, one for each number 1 to 3. The letter
    // and the last piece tell the runs apart: 25 becomes "O8.H2.C1" and 46 becomes "O8.S2.T1".
    if (v >= 21 && v <= 23) return "O8.H" + std::to_string(v - 20);
    if (v >= 24 && v <= 26) return "O8.H" + std::to_string(v - 23) + ".C1";
    if (v >= 27 && v <= 29) return "O8.H" + std::to_string(v - 26) + ".B1";
    if (v >= 30 && v <= 32) return "O8.H" + std::to_string(v - 29) + ".B2";
    if (v >= 33 && v <= 35) return "O8.H" + std::to_string(v - 32) + ".B3";
    if (v >= 42 && v <= 44) return "O8.G" + std::to_string(v - 41) + ".T1";
    if (v >= 45 && v <= 47) return "O8.S" + std::to_string(v - 44) + ".T1";
    if (v >= 48 && v <= 50) return "O8.B" + std::to_string(v - 47) + ".T1";
    // Six colours with three hit point values each, hit points running fastest. For 55, c = 7 / 3
    // = 2 and h = 55 - 47 - 6 = 2, giving "O11.2.H2"; ParseBlockCode gets back 47 + 6 + 2 = 55.
    if (v >= 51 && v <= 68) {
        int c = (v - 48) / 3;
        int h = v - 47 - 3 * c;
        return "O11." + std::to_string(c) + ".H" + std::to_string(h);
    }
    // Unlike the other families this one counts from 0, so 69 is "O13.0" and 75 is "O13.6".
    if (v >= 69 && v <= 75) return "O13." + std::to_string(v - 69);
    return "";
}

// The first piece selects the family, and the number pieces are turned into an offset from the
// family's base value. The bases mirror the ranges in GetBlockJsonFormat. type starts as None and
// is set only just before Known is returned, so a failed read never leaves a half-built kind.
BlockCodeStatus ParseBlockCode(const std::string& code, IBlockType& type, std::string& why) {
    type = IBlockType::None;
    const std::vector<std::string> pieces = Split(code, '.');
    const std::string& head = pieces[0];
    static const std::map<std::string, IBlockType> plain = {
        {"O1", IBlockType::ChocolateJail}, {"O4", IBlockType::Crow},        {"O5", IBlockType::RescueFriend},
        {"O6", IBlockType::PastryBag},     {"O7", IBlockType::MagicalCrow}, {"O9", IBlockType::GreenSlime},
        {"O10", IBlockType::MilkCarton},   {"O12", IBlockType::Pocket},
    };
    // Codes without a number are settled by the first piece alone; later pieces are not looked at.
    if (auto it = plain.find(head); it != plain.end()) {
        type = it->second;
        return BlockCodeStatus::Known;
    }
    // A number piece: strict, and within the members of its family.
    auto number = [&](std::size_t index, std::size_t skip, int lo, int hi, const char* what, int& out) {
        if (index >= pieces.size()) {
            why = "block code " + Quote(code) + " lacks its " + what;
            return false;
        }
        std::string_view text = After(pieces[index], skip);
        // A piece shorter than its prefix counts as having no number text, whatever After returned
        // for it.
        if (skip > 0 && pieces[index].size() < skip) text = {};
        if (!TryParseInt(text, out)) {
            why = "block code " + Quote(code) + ": " + what + " " + Quote(text) + " is not a number";
            return false;
        }
        if (out < lo || out > hi) {
            why = "block code " + Quote(code) + ": " + what + " " + std::to_string(out) + " out of range " +
                  std::to_string(lo) + ".." + std::to_string(hi);
            return false;
        }
        return true;
    };
    int n = 0, h = 0;
    if (head == "O2") {
        if (!number(1, 0, 1, 3, "hit points", n)) return BlockCodeStatus::Malformed;
        type = static_cast<IBlockType>(8 + n);
        return BlockCodeStatus::Known;
    }
    if (head == "O3") {
        if (!number(1, 0, 1, 6, "colour", n)) return BlockCodeStatus::Malformed;
        type = static_cast<IBlockType>(2 + n);
        return BlockCodeStatus::Known;
    }
    if (head == "O13") {
        if (!number(1, 0, 0, 6, "colour", n)) return BlockCodeStatus::Malformed;
        type = static_cast<IBlockType>(69 + n);
        return BlockCodeStatus::Known;
    }
    if (head == "O11") {
        // The second read runs only if the first succeeds, so why describes the first bad piece.
        if (!number(1, 0, 1, 6, "colour", n) || !number(2, 1, 1, 3, "hit points", h))
            return BlockCodeStatus::Malformed;
        type = static_cast<IBlockType>(47 + 3 * n + h);
        return BlockCodeStatus::Known;
    }
    if (head == "O8") {
        if (!number(1, 1, 1, 3, "hit points", n)) return BlockCodeStatus::Malformed;
        // Starts from the two-piece form, "O8.H2" being 22; a recognised third piece moves the
        // value to another run of three with the same n.
        int v = 20 + n;
        if (pieces.size() == 3) {
            const std::string& third = pieces[2];
            if (third == "C1") v = 23 + n;
            else if (third == "B1") v = 26 + n;
            else if (third == "B2") v = 29 + n;
            else if (third == "B3") v = 32 + n;
            else if (StartsWith(third, "T1")) {
                // The letter that number skipped matters here, since it selects the run:
                // "O8.G2.T1" is 43, "O8.S2.T1" is 46 and "O8.B2.T1" is 49.
                char grade = pieces[1][0];
                v = grade == 'G' ? 41 + n : grade == 'S' ? 44 + n : 47 + n;
            }
        }
        type = static_cast<IBlockType>(v);
        return BlockCodeStatus::Known;
    }
    why = "unknown block code " + Quote(code);
    return BlockCodeStatus::Unknown;
}

// Drops the reason text; callers that need it use ParseBlockCode. An unknown code gives None with
// ok still true, so ok alone does not prove that a block was found.
IBlockType MapData::GetBlockTypeFromString(const std::string& code, bool* ok) {
    IBlockType type = IBlockType::None;
    std::string why;
    BlockCodeStatus status = ParseBlockCode(code, type, why);
    if (ok) *ok = status != BlockCodeStatus::Malformed;
    return status == BlockCodeStatus::Known ? type : IBlockType::None;
}

// A digit 1 to 6 is a colour and may carry B, H or V; digit 0 marks the colourless kinds and takes
// a different set of letters. So "N3H" is an HBomb and "N0W" a RainbowBomb, while "N0H" and "N3W"
// are None.
ChipType MapData::GetChipTypeFromString(const std::string& code) {
    if (code == "E") return ChipType::Empty;
    if (code.size() == 2 && code[0] == 'N' && code[1] >= '1' && code[1] <= '6') return ChipType::SimpleChip;
    if (code.size() == 3 && code[0] == 'N') {
        if (code[1] >= '1' && code[1] <= '6') {
            switch (code[2]) {
                case 'B': return ChipType::SimpleBomb;
                case 'H': return ChipType::HBomb;
                case 'V': return ChipType::VBomb;
                default: return ChipType::None;
            }
        }
        if (code[1] == '0') {
            switch (code[2]) {
                case 'W': return ChipType::RainbowBomb;
                case 'L': return ChipType::CandyChip;
                case 'D': return ChipType::BringDown;
                case 'R': return ChipType::ChamelonChip;
                case 'O': return ChipType::OreoCracker;
                default: return ChipType::None;
            }
        }
    }
    return ChipType::None;
}

// Looks only at the digit after N and does not check that the code is a valid chip: "N4H" gives 4
// and "N0D" gives 0. A result of 0 thus means either colourless or not an N code.
int MapData::GetChipColorFromString(const std::string& code) {
    if (code.size() >= 2 && code[0] == 'N' && code[1] >= '0' && code[1] <= '9') return code[1] - '0';
    return 0;
}

// Colourless kinds are written with digit 0 whatever chipID holds. For the others chipID must be 1
// to 6, or GetChipTypeFromString will not read the text back; an HBomb with chipID 3 becomes
// "N3H".
std::string MapData::GetChipJsonFormat(ChipType chipType, int chipID) {
    if (chipType == ChipType::Empty) return "E";
    if (chipType == ChipType::None) return "0";
    const char* letter = "";
    bool colourless = false;
    switch (chipType) {
        case ChipType::BringDown: letter = "D"; colourless = true; break;
        case ChipType::SimpleBomb: letter = "B"; break;
        case ChipType::RainbowBomb: letter = "W"; colourless = true; break;
        case ChipType::HBomb: letter = "H"; break;
        case ChipType::VBomb: letter = "V"; break;
        case ChipType::CandyChip: letter = "L"; colourless = true; break;
        case ChipType::ChamelonChip: letter = "R"; colourless = true; break;
        case ChipType::OreoCracker: letter = "O"; colourless = true; break;
        // A SimpleChip lands here and keeps the empty letter, giving for example "N3".
        default: break;
    }
    return "N" + std::to_string(colourless ? 0 : chipID) + letter;
}

// No power means a plain chip, not a missing one; ChipType::None is kept for powers without a chip
// kind.
ChipType MapData::GetChipTypeFromPower(Powerup power) {
    switch (power) {
        case Powerup::None: return ChipType::SimpleChip;
        case Powerup::SimpleBomb: return ChipType::SimpleBomb;
        case Powerup::RainbowBomb: return ChipType::RainbowBomb;
        case Powerup::ColorHBomb: return ChipType::HBomb;
        case Powerup::ColorVBomb: return ChipType::VBomb;
        case Powerup::CandyChip: return ChipType::CandyChip;
        case Powerup::BringDownObject: return ChipType::BringDown;
        case Powerup::Chameleon: return ChipType::ChamelonChip;
        case Powerup::OreoCracker: return ChipType::OreoCracker;
        default: return ChipType::None;
    }
}

// Not a full inverse of GetChipTypeFromPower: SimpleChip, Empty and None all become Powerup::None,
// so an Empty chip sent through both comes back as SimpleChip.
Powerup MapData::ChipTypeToPowerup(ChipType chipType) {
    switch (chipType) {
        case ChipType::BringDown: return Powerup::BringDownObject;
        case ChipType::SimpleBomb: return Powerup::SimpleBomb;
        case ChipType::RainbowBomb: return Powerup::RainbowBomb;
        case ChipType::CandyChip: return Powerup::CandyChip;
        case ChipType::HBomb: return Powerup::ColorHBomb;
        case ChipType::VBomb: return Powerup::ColorVBomb;
        case ChipType::ChamelonChip: return Powerup::Chameleon;
        case ChipType::OreoCracker: return Powerup::OreoCracker;
        default: return Powerup::None;
    }
}

CollectBlockType MapDataCollectBlock::GetCollectBlockTypeFromString(const std::string& code) {
    // Built once, on the first call, and then shared. Several codes may lead to one kind, so a
    // goal's exact code cannot be recovered from its kind.
    static const std::map<std::string, CollectBlockType> codes = [] {
        std::map<std::string, CollectBlockType> m;
        // Relies on the values 0 to 5 of CollectBlockType being the six colour goals in order:
        // "N4" becomes value 3.
        for (int c = 1; c <= 6; ++c) m["N" + std::to_string(c)] = static_cast<CollectBlockType>(c - 1);
        m["RB"] = CollectBlockType::RescueGingerMan;
        m["N0D"] = CollectBlockType::BringDown;
        m["B"] = m["B1"] = m["B2"] = CollectBlockType::RockCandy;
        m["O4"] = CollectBlockType::Crow;
        m["O5"] = CollectBlockType::RescueFriend;
        m["O2"] = m["O2.1"] = m["O2.2"] = m["O2.3"] = CollectBlockType::Crunky;
        m["O1"] = CollectBlockType::ChocolateJail;
        m["J"] = CollectBlockType::Jelly;
        m["N0R"] = CollectBlockType::Chameleon;
        m["O6"] = CollectBlockType::PastryBag;
        m["O7"] = CollectBlockType::MagicalCrow;
        // Goal codes are a separate set from chip codes: "N0B", "N0H" and "N0V" are valid here,
        // yet GetChipTypeFromString gives None for them.
        m["N0B"] = CollectBlockType::MakeSimpleBomb;
        m["N0H"] = CollectBlockType::MakeHBomb;
        m["N0V"] = CollectBlockType::MakeVBomb;
        m["N0L"] = CollectBlockType::MakeCandyChip;
        m["N0W"] = CollectBlockType::MakeRainbowChip;
        m["O8"] = CollectBlockType::DiggingCandy;
        m["O8.3"] = CollectBlockType::DiggingTreasure_G3;
        m["O8.2"] = CollectBlockType::DiggingTreasure_G2;
        m["O8.1"] = CollectBlockType::DiggingTreasure_G1;
        m["N0O"] = CollectBlockType::OreoCracker;
        m["O11"] = CollectBlockType::CarbonatedDrink;
        for (int c = 1; c <= 6; ++c) m["O11." + std::to_string(c)] = CollectBlockType::CarbonatedDrink;
        m["N0P"] = CollectBlockType::PocketCandy;
        m["O13"] = CollectBlockType::NumberChocolate;
        // Starts at 0 to match the O13 block codes, whereas the O11 colours above start at 1.
        for (int c = 0; c <= 6; ++c) m["O13." + std::to_string(c)] = CollectBlockType::NumberChocolate;
        return m;
    }();
    // Only whole codes match, with no parsing into pieces, so "O11.7" gives Null.
    auto it = codes.find(code);
    return it == codes.end() ? CollectBlockType::Null : it->second;
}
