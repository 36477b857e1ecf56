#pragma once
// The language reply of the game server and the error test some replies carry.
#include <cstdint>
#include <string>
#include <vector>

#include "core/PacketDataSpec.h"
#include "core/ResPacket.h"
#include "engine/platform/Json.h"

// A reply that can tell that it reports an error.
class IPacketBaseError {
public:
    virtual ~IPacketBaseError() = default;
    virtual bool IsError() const = 0;
};

struct PacketDataBase {
    static constexpr const char* ResultSuccess = "success";
    int32_t error = 0;
    std::string result;
    bool IsError() const { return result != ResultSuccess; }
};
ENGINE_JSON_RECORD(PacketDataBase, error, result)

struct PacketDataLanguage : PacketDataBase {
    std::vector<PacketDataLanguageData> mobile_lang;
};
ENGINE_JSON_RECORD(PacketDataLanguage, error, result, mobile_lang)

struct ResPacketLanguage : ResPacketBase, IPacketBaseError {
    PacketDataLanguage m_SPEC_LANG;
    bool IsError() const override { return m_SPEC_LANG.IsError(); }
};
ENGINE_JSON_RECORD(ResPacketLanguage, crypt_fail, network_result, order, originalJson, m_SPEC_LANG)
