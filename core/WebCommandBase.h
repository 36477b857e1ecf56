#pragma once
// The part of a game-server command that the network manager handles: the packed request,
// its address, time limit and serial number, and the three steps Pack, UnPack and Complete.
// The typed commands and their makers are in WebCommand.h.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ReqPacket.h"

// Markers of the original design; they carry nothing and nothing reads them.
struct XOREncryptAttribute {};
struct XORDecryptAttribute {};
struct ProxyEventAttribute {};

class WebCommandBase {
public:
    static inline int32_t GenKey = 0;
    static inline std::mutex GenKeyLock;
    static constexpr float DefaultTimeout = 10.0f;

    std::string AES128Key;  // the packet key
    int32_t CommandKey = -1;
    std::map<std::string, std::string> dicFormTable;  // extra form fields; never filled
    bool IgnoreNetworkOfflineCheck = false;
    bool IgnoreNetworkOrder = false;
    bool IsGameEndPacket = false;
    bool IsGameStartPacket = false;
    bool IsGameUseItemPacket = false;
    bool IsRetComressed = false;
    bool IsRetry = false;
    std::shared_ptr<ReqPacketBase> reqBase;
    bool requestBodyJson = false;
    std::string RequestString;
    std::vector<uint8_t> ResponseByteData;
    std::string ResponseStringData;
    float TimeOut = 0.0f;
    std::string URL;
    // Sealed for the level editor's address; such a command goes to the editor's store when the
    // app installs one (NetworkManager::mapToolOutlet).
    bool IsMapToolCommand = false;

    virtual ~WebCommandBase() = default;

    virtual void Pack() {}
    virtual void UnPack(bool /*compressed*/) {}
    virtual void Complete() {}
    // Completes with the editor store's reply record (null: no reply); a reply that does not
    // read reaches the handler as no reply.
    virtual void CompleteWithReply(const engine::Json* /*reply*/) { Complete(); }

    // Store the reply and unpack it.
    void SetResponseStringData(std::string data);
    void SetResponseByteData(std::vector<uint8_t> bytes);

    // The next serial number, under GenKeyLock.
    void MakeKey();
    // URL, the default time limit and the serial number.
    void MakeParam(std::string url);
    void AES128(std::string key);

    // The text's UTF-16 code units, two bytes each, low byte first.
    static std::vector<uint8_t> GetBytes(const std::string& str);

    // The record as compact JSON text; false (and *error) when it can't be written.
    static bool PackRecord(const ReqPacketBase* record, std::string& out, std::string* error);
};
