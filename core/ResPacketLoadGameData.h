#pragma once
// Replies of the level editor's loads and saves.
#include <memory>
#include <string>
#include <vector>

#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/ResPacket.h"

struct ResPacketLoadGameData : ResPacketBase {
    std::vector<std::shared_ptr<PacketGameLevelData>> game;
};

struct ResPacketLoadMapData : ResPacketBase {
    std::vector<std::shared_ptr<PacketGameMapData>> map;
};

struct ResPacketSaveGameData : ResPacketBase {
    std::string mid;
};

struct ResPacketSaveMapData : ResPacketBase {
    std::string mid;
};

// The editor store's reply records ({"game": [...]}, {"map": [...]}, {"mid": "..."}); false
// (and *error) for one that does not read.
bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketLoadGameData& out, std::string* error);
bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketLoadMapData& out, std::string* error);
bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketSaveGameData& out, std::string* error);
bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketSaveMapData& out, std::string* error);
