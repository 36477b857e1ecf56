#include "maptool/MapToolSpriteTable.h"

#include <array>

#include "board/level/MapData.h"
#include "board/level/RescueGingerManSize.h"

namespace vantrel::qm::maptool {

namespace {

const std::array<const char*, 6> kSpriteTableColours{"red", "orange", "yellow", "green", "blue", "purple"};

std::string Board(const std::string& name) { return "Art/Board/" + name; }
std::string Blocks(const std::string& name) { return "Art/Board/Blocks/" + name; }
std::string Marks(const std::string& name) { return "Art/MapTool/" + name; }

// The board's block art by block code (the obstacle palette and the sub-board's blocks).
void AddBlockArt(std::map<std::string, MapToolSpriteInfo>& t) {
    for (int v = 1; v <= 75; ++v) {
        const auto type = static_cast<IBlockType>(v);
        const std::string code = MapData::GetBlockJsonFormat(type);
        if (code.empty()) continue;
        MapToolSpriteInfo s;
        s.name = code;
        if (type == IBlockType::ChocolateJail) s.path = Blocks("chocolate_jail");
        else if (v >= 3 && v <= 8) s.path = Blocks(std::string("jam_") + kSpriteTableColours[static_cast<size_t>(v - 3)]);
        else if (v >= 9 && v <= 11) s.path = Blocks("crunky_" + std::to_string(v - 8));
        else if (type == IBlockType::Crow) s.path = Blocks("crow");
        else if (type == IBlockType::RescueFriend) s.path = Blocks("rescue_friend");
        else if (type == IBlockType::PastryBag) s.path = Blocks("pastry_bag");
        else if (type == IBlockType::MagicalCrow) s.path = Blocks("magical_crow");
        else if (type == IBlockType::GreenSlime) s.path = Blocks("slime_body");
        else if (type == IBlockType::MilkCarton) s.path = Blocks("milk_carton");
        else if (type == IBlockType::Pocket) s.path = Blocks("pocket");
        else if (v >= 21 && v <= 35) {
            // Earth of 1 to 3 layers, plain, with a candy or with a bomb mark.
            const int group = (v - 21) / 3, hp = (v - 21) % 3 + 1;
            s.path = Blocks("dig_earth_" + std::to_string(hp));
            if (group == 1) s.overlay = Blocks("dig_mark_candy");
            else if (group >= 2) s.overlay = Blocks("dig_mark_question");
        } else if (v >= 42 && v <= 50) {
            const int grade = (v - 42) / 3 + 1, hp = (v - 42) % 3 + 1;
            s.path = Blocks("dig_earth_" + std::to_string(hp));
            s.overlay = Blocks("dig_mark_treasure_" + std::to_string(grade));
        } else if (v >= 51 && v <= 68) {
            const int colour = (v - 51) / 3, hp = (v - 51) % 3 + 1;
            s.path = Blocks(std::string("soda_") + kSpriteTableColours[static_cast<size_t>(colour)] + "_" + std::to_string(hp));
        } else if (v == 69) {
            s.path = Blocks("number_block_1");
        } else if (v >= 70 && v <= 75) {
            s.path = Blocks(std::string("number_") + kSpriteTableColours[static_cast<size_t>(v - 70)] + "_1");
        }
        if (!s.path.empty()) t[code] = s;
    }
    // The families that open a sub-list show their first member.
    t["O8"] = {Blocks("dig_earth_1"), "O8", 0, ""};
    t["O11"] = {Blocks("soda_red_3"), "O11", 0, ""};
    t["O13"] = {Blocks("number_block_1"), "O13", 0, ""};
}

// The board's chip art by chip code.
void AddChipArt(std::map<std::string, MapToolSpriteInfo>& t) {
    for (int c = 1; c <= 6; ++c) {
        const std::string colour = kSpriteTableColours[static_cast<size_t>(c - 1)];
        const std::string n = "N" + std::to_string(c);
        t[n] = {c == 1 ? "Art/Chips/chip_red" : Board("chip_" + colour), n, 0, ""};
        t[n + "H"] = {Board("chip_hbomb_" + colour), n + "H", 0, ""};
        t[n + "V"] = {Board("chip_vbomb_" + colour), n + "V", 0, ""};
        t[n + "B"] = {Board("chip_bomb_" + colour), n + "B", 0, ""};
    }
    t["N0W"] = {Board("chip_rainbow"), "N0W", 0, ""};
    t["N0L"] = {Board("chip_candy"), "N0L", 0, ""};
    t["N0D"] = {Board("bringdown_hat"), "N0D", 0, ""};
    t["N0O"] = {Board("oreo"), "N0O", 0, ""};
    // No board art of their own: the code on a square of the chips' colour.
    t["N0R"] = {Marks("code_N0R"), "N0R", 0, ""};
    t["E"] = {Marks("code_E"), "E", 0, ""};
}

}  // namespace

const std::vector<std::string>& MapToolRibbonNames() {
    static const std::vector<std::string> names{"H", "V", "BL", "TL", "TR", "BR", "SR", "ST", "SL", "SB"};
    return names;
}

const std::map<std::string, MapToolSpriteInfo>& MapToolSpriteKeys() {
    static const std::map<std::string, MapToolSpriteInfo> table = [] {
        std::map<std::string, MapToolSpriteInfo> t;
        AddBlockArt(t);
        AddChipArt(t);
        auto mark = [&t](const std::string& key, std::string path, float turn = 0) { t[key] = {std::move(path), key, turn, ""}; };
        mark("Eraser", Marks("eraser"));
        // Slot palette.
        mark("SLOT", Marks("slot"));
        mark("B1", Board("rock_candy_1"));
        mark("B2", Board("rock_candy_2"));
        mark("J", Board("jelly"));
        mark("MK", Board("milk"));
        // Direction palette: generators, gates, drop directions, bring-down ends, markers.
        mark("G", Marks("generator"));
        mark("GS", Marks("generator_special"));
        mark("GateEnter", Board("marker_entry"));
        mark("GateExit", Board("marker_exit"));
        // The arrow points down; DropDirection order is Down, Right, Left, Up.
        mark("DD", Marks("arrow"), 0);
        mark("DR", Marks("arrow"), 90);
        mark("DL", Marks("arrow"), -90);
        mark("DU", Marks("arrow"), 180);
        mark("BDS", Marks("bringdown_start"));
        mark("BDE", Marks("bringdown_end"));
        mark("Tutorial", Board("tutorial_hand"));
        mark("Safe", Marks("safe"));
        mark("Rail", Marks("rail"));
        // A rail piece points where a chip leaves the cell (the board's portal turns).
        static const std::array<float, 16> railTurns{270, 90, 180, 0, 270, 180, 90, 0, 180, 270, 0, 90, 270, 90, 180, 0};
        for (int i = 1; i <= 16; ++i) mark("RI" + std::to_string(i), Marks("rail_piece"), railTurns[static_cast<size_t>(i - 1)]);
        // Tunnels: the board's straight and bent tubes in their turns.
        static const std::array<float, 6> tunnelTurns{0, 90, 0, 90, 180, -90};
        for (int i = 1; i <= 6; ++i)
            mark("TN" + std::to_string(i), Blocks(i <= 2 ? "tunnel_straight" : "tunnel_bend"), tunnelTurns[static_cast<size_t>(i - 1)]);
        // Ribbons: straight, corner and end pieces, named as the board's ribbon names them.
        static const std::array<float, 10> ribbonTurns{0, 90, 0, -90, 180, 90, 0, 90, 180, -90};
        for (size_t i = 0; i < MapToolRibbonNames().size(); ++i) {
            const std::string key = "RBN" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
            const char* art = i < 2 ? "ribbon_straight" : i < 6 ? "ribbon_corner" : "ribbon_end";
            t[key] = {Blocks(art), MapToolRibbonNames()[i], ribbonTurns[i], ""};
        }
        for (int i = 1; i <= 3; ++i) mark("KNOT." + std::to_string(i), Blocks("ribbon_knot_" + std::to_string(i)));
        t["YARN"] = {Blocks("yarn_net"), "yarn", 0, ""};
        for (int i = 1; i <= 3; ++i) mark("CBTN." + std::to_string(i), Blocks("cloth_button_" + std::to_string(i)));
        // The sub-list openers of the direction palette.
        mark("ImgRail", Marks("rail"));
        mark("ImgTunnel", Blocks("tunnel_straight"));
        mark("ImgRibbon", Blocks("ribbon_straight"));
        mark("ImgYarn", Blocks("yarn_net"));
        // Obstacle palette walls.
        mark("WH", Board("wall"));
        mark("WV", Board("wall"), 90);
        // Rescue figures by size name, and the palette's own "RB".
        mark("RB", Board("rescue_figure"));
        for (const RescueGingerManFootprint& f : kRescueGingerManFootprints)
            mark("RB" + std::to_string(f.w) + std::to_string(f.h), Board("rescue_figure"));
        return t;
    }();
    return table;
}

}  // namespace vantrel::qm::maptool
