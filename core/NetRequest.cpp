/*
 * Builds the requests of the game and of the level editor. Each builder fills a record, wraps it
 * with MakeForm or MakeFormForMapTool and hands the command to Push, the single way out. Push
 * raises the connecting flag, then gives editor commands to the installed outlet and the others to
 * NetworkManager::PushWebCommand. The builders keep no state of their own.
 */
#include "core/NetRequest.h"

#include <optional>

namespace {

// The command is shared because the outlet takes its own reference and may complete it after this
// call has returned. IsConnecting is raised before the routing, since the offline branch of
// PushWebCommand lowers it again.
template <class T>
std::shared_ptr<WebCommand<T>> Push(std::shared_ptr<WebCommand<T>> cmd) {
    NetworkManager* net = NetworkManager::Instance();
    net->IsConnecting = true;
    if (cmd->IsMapToolCommand && net->mapToolOutlet) {
        // The editor's store is in-process: the game server's connection state does not apply.
        cmd->Pack();
        // The outlet works from the packed text, so a command whose RequestString is still empty
        // after Pack is not handed over; the caller gets it back all the same.
        if (!cmd->RequestString.empty()) net->mapToolOutlet(cmd);
        return cmd;
    }
    net->PushWebCommand(*cmd);
    return cmd;
}

// The editor's loads: everything, or one level again.
template <class Res, class Load, class Reload>
std::shared_ptr<WebCommand<Res>> PushEditorLoad(const char* subUrl, std::optional<int> reloadGid,
                                                typename WebCommand<Res>::NetReqCompleteHandler callback) {
    // The test is on the optional, not on its number, so gid 0 would still count as a single-level
    // reload. Only the full load passes the extra true.
    if (!reloadGid)
        return Push(WebCommand<Res>::MakeFormForMapTool(subUrl, std::make_shared<Load>(), std::move(callback), true));
    // Load and reload use different record types but the same reply type, so one handler type
    // serves both.
    auto req = std::make_shared<Reload>();
    req->gid = *reloadGid;
    return Push(WebCommand<Res>::MakeFormForMapTool(subUrl, req, std::move(callback)));
}

}  // namespace

std::shared_ptr<WebCommand<ResPacketLanguage>> NetRequestLanguage::Request(const std::string& langCode,
                                                                           Handler callback) {
    auto req = std::make_shared<ReqPacketLanguage>();
    req->lang = langCode;
    return Push(WebCommand<ResPacketLanguage>::MakeForm(subUrl, req, std::move(callback)));
}

std::shared_ptr<WebCommand<ResPacketBase>> NetRequestLevelClearRateLog::RequestLevelStart(int gid) {
    auto req = std::make_shared<ReqPacketLevelClearRateLog>();
    req->gid = gid;
    // Start and clear logs share a record type and differ in the sub-URL; the null handler means
    // the caller is told nothing about the reply.
    return Push(WebCommand<ResPacketBase>::MakeForm(subUrlStart, req, nullptr));
}

std::shared_ptr<WebCommand<ResPacketBase>> NetRequestLevelClearRateLog::RequestLevelClear(int gid) {
    auto req = std::make_shared<ReqPacketLevelClearRateLog>();
    req->gid = gid;
    return Push(WebCommand<ResPacketBase>::MakeForm(subUrlEnd, req, nullptr));
}

std::shared_ptr<WebCommand<ResPacketCheckTableVersion>> NetRequestLoadGameTable::RequestCheckTableVersion(
    VersionHandler callback) {
    // The version check and the table load share the sub-URL and the record type; the first
    // constructor argument, 1 here and 0 in Request, tells them apart.
    auto req = std::make_shared<ReqPacketLoadGameTable>(1, "");
    return Push(WebCommand<ResPacketCheckTableVersion>::MakeForm(subUrl, req, std::move(callback)));
}

std::shared_ptr<WebCommand<ResPacketLoadGameTable>> NetRequestLoadGameTable::Request(
    TableHandler callback, const std::string& _tableInfoListValue) {
    auto req = std::make_shared<ReqPacketLoadGameTable>(0, _tableInfoListValue);
    return Push(WebCommand<ResPacketLoadGameTable>::MakeForm(subUrl, req, std::move(callback)));
}

std::shared_ptr<WebCommand<ResPacketBase>> NetRequestResume::Request() {
    return Push(WebCommand<ResPacketBase>::MakeForm(subUrl, std::make_shared<ReqPacketBase>(), nullptr));
}

std::shared_ptr<WebCommand<ResPacketLoadGameData>> NetRequestLoadGameData::Request(Handler callback) {
    // std::nullopt picks the full-load branch of PushEditorLoad.
    return PushEditorLoad<ResPacketLoadGameData, ReqPacketLoadGameData, ReqPacketReloadGameData>(
        subUrl, std::nullopt, std::move(callback));
}

std::shared_ptr<WebCommand<ResPacketLoadGameData>> NetRequestLoadGameData::Request(int reloadGid, Handler callback) {
    // The int becomes a filled optional, so a reloadGid of 5 builds the reload record with gid 5.
    return PushEditorLoad<ResPacketLoadGameData, ReqPacketLoadGameData, ReqPacketReloadGameData>(
        subUrl, reloadGid, std::move(callback));
}

std::shared_ptr<WebCommand<ResPacketLoadMapData>> NetRequestLoadMapData::Request(Handler callback) {
    return PushEditorLoad<ResPacketLoadMapData, ReqPacketLoadMapData, ReqPacketReloadMapData>(subUrl, std::nullopt,
                                                                                             std::move(callback));
}

std::shared_ptr<WebCommand<ResPacketLoadMapData>> NetRequestLoadMapData::Request(int reloadGid, Handler callback) {
    return PushEditorLoad<ResPacketLoadMapData, ReqPacketLoadMapData, ReqPacketReloadMapData>(subUrl, reloadGid,
                                                                                             std::move(callback));
}

std::shared_ptr<WebCommand<ResPacketSaveGameData>> NetRequestSaveGameData::Request(
    std::shared_ptr<ReqPacketSaveGameData> req, Handler callback) {
    // The caller has already filled the record; it is moved into the command unchanged.
    return Push(WebCommand<ResPacketSaveGameData>::MakeFormForMapTool(subUrl, std::move(req), std::move(callback)));
}

std::shared_ptr<WebCommand<ResPacketSaveMapData>> NetRequestSaveMapData::Request(
    std::shared_ptr<ReqPacketSaveMapData> req, Handler callback) {
    return Push(WebCommand<ResPacketSaveMapData>::MakeFormForMapTool(subUrl, std::move(req), std::move(callback)));
}

std::shared_ptr<WebCommand<ResPacketSaveMapData>> NetRequestSaveMapData::RequestClearAllMap(
    std::shared_ptr<ReqPacketClearAllMapData> req, Handler callback) {
    // Clearing goes to the same sub-URL as saving and has the same reply type; only the record
    // type differs.
    return Push(WebCommand<ResPacketSaveMapData>::MakeFormForMapTool(subUrl, std::move(req), std::move(callback)));
}
