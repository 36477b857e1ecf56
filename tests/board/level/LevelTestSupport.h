/*
 * Builds the fixture that level tests derive from. SetUp registers a log listener that gathers
 * Error lines in errors, then resets the static MapData tables. TearDown resets them again, so no
 * level a test loads reaches the next one. The static helpers make small level and map records and
 * read a board from text alone.
 */
#pragma once
// Shared set-up of the level tests: a clean level table, no installed hooks, and the log kept
// off the console but counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Log.h"

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The lambda holds this, so the listener must be removed before the fixture is destroyed;
        // TearDown does that through the id kept here.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
        ClearTables();
    }
    void TearDown() override {
        ClearTables();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsole(true);
    }
    static void ClearTables() {
        // Static members outlive a test, hence the reset by hand.
        MapData::dicServerGameData.clear();
        MapData::dicArrayServerMapData.clear();
        MapData::MaxEpisode = 1;
        MapData::hooks = MapDataHooks{};
        MapData::main.reset();
    }

    // A sub-board read from board_data alone.
    static LevelResult<MapBoardData> ReadBoard(const std::string& boardData) {
        // The remaining fields keep their defaults, so a failed read points at the cell text.
        PacketGameMapData p;
        p.gid = 1;
        p.mid = 1;
        p.board_data = boardData;
        return MapBoardData::Read(p);
    }

    static std::shared_ptr<PacketGameLevelData> LevelRecord(int gid, int mapCount, int mode = 0,
                                                            const std::string& collect = "N1:10") {
        auto r = std::make_shared<PacketGameLevelData>();
        r->gid = gid;
        r->game_mode = mode;
        r->move_count = 20;
        r->map_count = mapCount;
        r->star_point_1 = 100;
        r->star_point_2 = 200;
        r->star_point_3 = 300;
        r->collect_data = collect;
        return r;
    }
    static std::shared_ptr<PacketGameMapData> MapRecord(int gid, int mid, const std::string& board = "") {
        auto m = std::make_shared<PacketGameMapData>();
        m->gid = gid;
        m->mid = mid;
        m->board_data = board;
        return m;
    }

    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
