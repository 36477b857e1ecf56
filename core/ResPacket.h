#pragma once
// Replies of the game server's table requests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PacketDataSpec.h"
#include "engine/platform/Json.h"

struct PacketGameLevelData;
struct PacketGameMapData;

struct ResPacketBase {
    int32_t crypt_fail = 0;
    int32_t network_result = 0;
    int32_t order = 0;
    std::string originalJson;  // the raw reply text, kept while it is applied
};

// The table-version record: the shipped "table/TableVersion" and the version check's reply.
struct ResPacketCheckTableVersion : ResPacketBase {
    std::vector<PacketDataTableVersion> m_DATA_VERSION;
};
ENGINE_JSON_RECORD(ResPacketCheckTableVersion, crypt_fail, network_result, order, originalJson, m_DATA_VERSION)

// The table reload's reply; each part is present only when the reply carried it.
struct ResPacketLoadGameTable : ResPacketBase {
    std::optional<std::vector<PacketDataSpecCoin>> m_SPEC_COIN;
    std::optional<PacketDataSpecItem> m_SPEC_ITEM;
    std::optional<std::vector<std::shared_ptr<PacketGameLevelData>>> m_SPEC_GAME;
    std::optional<std::vector<std::shared_ptr<PacketGameMapData>>> m_SPEC_MAP;
    std::optional<std::vector<PacketDataOption>> m_SPEC_OPTION;
};
