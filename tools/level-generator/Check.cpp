// The checks every shipped level passes: the play check of the board, and a static look at
// the board and the goals (fed columns, one connected area, goals the level can count).
#include <queue>
#include <set>

#include "board/level/LevelPlayability.h"
#include "tools/level-generator/LevelGenerator.h"

namespace levelgen {

namespace {

bool IsLayerOneBlock(IBlockType b) { return b != IBlockType::None && !MapData::IsBlockTypeIncludingChip(b); }

std::string CheckBoard(const MapBoardData& b) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < b.width; ++x)
        for (int y = 0; y < b.height; ++y)
            if (b.GetSlot(x, y)) cells.emplace(x, y);
    if (cells.empty()) return "no cells";
    std::set<std::pair<int, int>> seen{*cells.begin()};
    std::queue<std::pair<int, int>> todo;
    todo.push(*cells.begin());
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> n{x + dx, y + dy};
            if (!cells.count(n) && dx == 0 && b.tunnel(x, y) > 0) {
                for (int ty = y + 2 * dy; ty >= 0 && ty < b.height; ty += dy)
                    if (b.GetSlot(x, ty)) {
                        if (b.tunnel(x, ty) == b.tunnel(x, y)) n = {x, ty};
                        break;
                    }
            }
            if (cells.count(n) && seen.insert(n).second) todo.push(n);
        }
    }
    if (seen.size() != cells.size()) return "cells are cut off from the rest of the board";
    for (int x = 0; x < b.width; ++x) {
        int top = -1;
        for (int y = b.height - 1; y >= 0 && top < 0; --y)
            if (b.GetSlot(x, y)) top = y;
        if (top < 0) continue;
        const BoardPosition pos(x, top);
        if (!b.dicGeneratorDropBlock.ContainsKey(pos) && !b.dicGeneratorSpecialDropBlock.ContainsKey(pos))
            return "column " + std::to_string(x) + " has no generator on its top cell";
        bool blocked = false;
        for (int y = top; y >= 0; --y) {
            if (!b.GetSlot(x, y)) {
                const bool bridged = y + 1 <= top && b.tunnel(x, y + 1) > 0;
                int below = y - 1;
                while (below >= 0 && !b.GetSlot(x, below)) --below;
                if (below >= 0 && !(bridged && b.tunnel(x, below) == b.tunnel(x, y + 1)))
                    return "column " + std::to_string(x) + " is cut at row " + std::to_string(y);
                continue;
            }
            if (IsLayerOneBlock(b.blocks(x, y))) blocked = true;
            else if (blocked) return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is under a block";
        }
    }
    int colours = 0;
    for (int w : b.dropBlockProb) colours += w > 0;
    if (colours < 3) return "fewer than three colours fall";
    for (const auto& [pos, list] : b.dicGeneratorSpecialDropBlock) {
        bool colour[7] = {};
        for (const MapDataDropProbBlock& e : list.dropBlocks)
            if (e.prob > 0 && e.chipType == ChipType::SimpleChip && e.chipColor >= 1 && e.chipColor <= 6)
                colour[e.chipColor] = true;
        int plain = 0;
        for (bool c : colour) plain += c;
        if (plain < 3) return "a special drop list drops fewer than three plain colours";
    }
    // A figure is freed by clearing what covers it: a figure under nothing is never reached.
    for (int x = 0; x < b.width; ++x)
        for (int y = 0; y < b.height; ++y) {
            const RescueGingerManSize size = b.rescueGinerManSize(x, y);
            if (size == RescueGingerManSize::Null) continue;
            for (int i = 0; i < RescueGingerManSizeWidth(size); ++i)
                for (int k = 0; k < RescueGingerManSizeHeight(size); ++k) {
                    const int cx = x + i, cy = y - k;
                    if (!b.GetSlot(cx, cy)) return "a figure reaches off the board";
                    if (b.rockCandyTile(cx, cy) <= 0 && b.blocks(cx, cy) != IBlockType::ChocolateJail)
                        return "a figure cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") is not covered";
                }
        }
    return "";
}

std::string Kind(const std::string& code) {
    const CollectBlockType t = MapDataCollectBlock::GetCollectBlockTypeFromString(code);
    switch (t) {
        case CollectBlockType::NormalRed:
        case CollectBlockType::NormalOrange:
        case CollectBlockType::NormalYellow:
        case CollectBlockType::NormalGreen:
        case CollectBlockType::NormalBlue:
        case CollectBlockType::NormalPurple: return "colour";
        case CollectBlockType::MakeSimpleBomb:
        case CollectBlockType::MakeHBomb:
        case CollectBlockType::MakeVBomb:
        case CollectBlockType::MakeRainbowChip: return "special";
        case CollectBlockType::Crow:
        case CollectBlockType::MagicalCrow: return "crow";
        case CollectBlockType::DiggingCandy:
        case CollectBlockType::DiggingTreasure_G1:
        case CollectBlockType::DiggingTreasure_G2:
        case CollectBlockType::DiggingTreasure_G3: return "dig";
        case CollectBlockType::RockCandy: return "rock";
        default: return code.substr(0, code.find('.'));
    }
}

}  // namespace

std::vector<std::string> GoalKinds(const MapData& level) {
    std::vector<std::string> out;
    for (const MapDataCollectBlock& c : level.collectBlocks) {
        if (c.blockType.empty() || c.count <= 0) continue;
        const std::string k = Kind(c.blockType);
        bool seen = false;
        for (const std::string& o : out) seen = seen || o == k;
        if (!seen) out.push_back(k);
    }
    return out;
}

std::string CheckLevel(const MapData& m) {
    const std::string at = "level " + std::to_string(m.gid) + ": ";
    if (std::string play = LevelPlayability::Check(m); !play.empty()) return play;
    if (m.listBoardData.empty()) return at + "no sub-board";
    int goals = 0;
    for (const MapDataCollectBlock& c : m.collectBlocks) {
        if (c.blockType.empty()) continue;
        ++goals;
        if (c.GetCollectBlockType() == CollectBlockType::Null || c.count <= 0) return at + "goal " + c.blockType + " is no goal";
        if (c.blockType == "N0L" || c.blockType == "N0R" || c.blockType == "O6") return at + "goal " + c.blockType + " is never counted";
        const int colour = static_cast<int>(c.GetCollectBlockType());
        if (colour >= 0 && colour < MapData::MaxBlockColor) {
            bool drops = false;
            for (const auto& b : m.listBoardData) drops = drops || b->dropBlockProb[colour] > 0;
            if (!drops) return at + c.blockType + " never falls";
        }
        if (c.blockType == "J") {
            int jelly = 0;
            for (const auto& b : m.listBoardData)
                for (int x = 0; x < b->width; ++x)
                    for (int y = 0; y < b->height; ++y) jelly += b->GetSlot(x, y) && b->jellyTile(x, y);
            if (jelly != c.count) return at + "the jelly goal differs from the jelly on the boards";
        }
        if (c.blockType == "O5" && m.target != GoalTarget::Lollimere) return at + "friends outside a milk path";
    }
    if (goals == 0) return at + "no goal";
    if (m.target == GoalTarget::RescueMouse || m.target == GoalTarget::BonusRoulette || m.target == GoalTarget::BonusScore)
        return at + "mode " + std::to_string(static_cast<int>(m.target)) + " is not played";
    if (m.moveCount < 10 || m.moveCount > 60) return at + "moves out of 10 to 60";
    if (m.scorePoint[0] <= 0 || m.scorePoint[0] >= m.scorePoint[1] || m.scorePoint[1] >= m.scorePoint[2])
        return at + "star scores do not rise";
    const bool manyBoards = m.target == GoalTarget::Lollimere || m.target == GoalTarget::Digging;
    if (m.SubMapCount() > 1 && !manyBoards) return at + "later sub-boards outside milk-path and digging levels";
    if (m.target == GoalTarget::Digging && m.SubMapCount() < 2) return at + "a digging level without ground";
    const int played = m.target == GoalTarget::Digging ? 1 : m.SubMapCount();
    for (int i = 0; i < played; ++i) {
        const MapBoardData& b = *m.listBoardData[i];
        if (std::string e = CheckBoard(b); !e.empty()) return at + "sub-board " + std::to_string(i + 1) + ": " + e;
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height; ++y)
                if (b.GetSlot(x, y) && b.blocks(x, y) == IBlockType::RescueFriend && m.target != GoalTarget::Lollimere)
                    return at + "friends outside a milk path";
        if (m.target == GoalTarget::CollectCracker || m.target == GoalTarget::BringDown) {
            bool enter = false, exit = false;
            for (int x = 0; x < b.width; ++x)
                for (int y = 0; y < b.height; ++y) {
                    enter = enter || (b.GetSlot(x, y) && b.bringDownGenerator(x, y));
                    exit = exit || (b.GetSlot(x, y) && b.bringDownGoal(x, y));
                    // The milk stands at the exits and below them, never above.
                    if (m.target == GoalTarget::CollectCracker && b.GetSlot(x, y) && b.milkTile(x, y)) {
                        bool exitAtOrAbove = false;
                        for (int yy = y; yy < b.height; ++yy) exitAtOrAbove = exitAtOrAbove || b.bringDownGoal(x, yy);
                        if (!exitAtOrAbove) return at + "milk above its target";
                    }
                }
            if (!enter || !exit) return at + "objects without a start or an exit";
        }
        if (m.target == GoalTarget::Lollimere && (b.gateEnterX < 0 || b.gateExitX < 0))
            return at + "a milk path without gates";
    }
    return "";
}

}  // namespace levelgen
