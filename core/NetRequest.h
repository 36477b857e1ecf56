#pragma once
// The game server's request builders. Each makes its record, wraps it in a command with its
// sub-URL, marks the network manager as connecting and pushes the command, which packs it
// (see WebCommand.h and NetworkManager.h: nothing is sent in this build). A given completion
// handler only forwards the reply to the caller. Each returns the command it made.
#include <memory>
#include <string>

#include "core/ResPacket.h"
#include "core/ResPacketLanguage.h"
#include "core/ResPacketLoadGameData.h"
#include "core/WebCommand.h"

class NetRequestLanguage {
public:
    static constexpr const char* subUrl = "m_json_lang.php";
    using Handler = WebCommand<ResPacketLanguage>::NetReqCompleteHandler;
    static std::shared_ptr<WebCommand<ResPacketLanguage>> Request(const std::string& langCode, Handler callback);
};

// Level start and clear logs.
class NetRequestLevelClearRateLog {
public:
    static constexpr const char* subUrlStart = "game_start";
    static constexpr const char* subUrlEnd = "game_end";
    static std::shared_ptr<WebCommand<ResPacketBase>> RequestLevelStart(int gid);
    static std::shared_ptr<WebCommand<ResPacketBase>> RequestLevelClear(int gid);
};

class NetRequestLoadGameTable {
public:
    static constexpr const char* subUrl = "game_data";
    using VersionHandler = WebCommand<ResPacketCheckTableVersion>::NetReqCompleteHandler;
    using TableHandler = WebCommand<ResPacketLoadGameTable>::NetReqCompleteHandler;
    // patch 1, no table names.
    static std::shared_ptr<WebCommand<ResPacketCheckTableVersion>> RequestCheckTableVersion(VersionHandler callback);
    // patch 0 and the table names asked for.
    static std::shared_ptr<WebCommand<ResPacketLoadGameTable>> Request(TableHandler callback,
                                                                       const std::string& _tableInfoListValue);
};

// The app came back from the background.
class NetRequestResume {
public:
    static constexpr const char* subUrl = "resume";
    static std::shared_ptr<WebCommand<ResPacketBase>> Request();
};

// ---- level editor ----

class NetRequestLoadGameData {
public:
    static constexpr const char* subUrl = "load_game";
    using Handler = WebCommand<ResPacketLoadGameData>::NetReqCompleteHandler;
    static std::shared_ptr<WebCommand<ResPacketLoadGameData>> Request(Handler callback);
    static std::shared_ptr<WebCommand<ResPacketLoadGameData>> Request(int reloadGid, Handler callback);
};

class NetRequestLoadMapData {
public:
    static constexpr const char* subUrl = "load_map";
    using Handler = WebCommand<ResPacketLoadMapData>::NetReqCompleteHandler;
    static std::shared_ptr<WebCommand<ResPacketLoadMapData>> Request(Handler callback);
    static std::shared_ptr<WebCommand<ResPacketLoadMapData>> Request(int reloadGid, Handler callback);
};

class NetRequestSaveGameData {
public:
    static constexpr const char* subUrl = "save_game";
    using Handler = WebCommand<ResPacketSaveGameData>::NetReqCompleteHandler;
    static std::shared_ptr<WebCommand<ResPacketSaveGameData>> Request(std::shared_ptr<ReqPacketSaveGameData> req,
                                                                      Handler callback);
};

class NetRequestSaveMapData {
public:
    static constexpr const char* subUrl = "save_map";
    using Handler = WebCommand<ResPacketSaveMapData>::NetReqCompleteHandler;
    static std::shared_ptr<WebCommand<ResPacketSaveMapData>> Request(std::shared_ptr<ReqPacketSaveMapData> req,
                                                                     Handler callback);
    static std::shared_ptr<WebCommand<ResPacketSaveMapData>> RequestClearAllMap(
        std::shared_ptr<ReqPacketClearAllMapData> req, Handler callback);
};
