#pragma once
// The game server's network manager. Request builders hand it their commands; it packs each
// command's record to JSON text and goes no further: this build has no transport for the
// game server, so nothing is sent, no reply arrives and no completion handler runs.
//
// The two base URLs (development and release) are the settings "gameServer.urls"; which one
// is used is "gameServer.connectURL" (0 Dev, 1 Release), read when the manager is created. The
// level editor uses the same base. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"

class WebCommandBase;

class NetworkManager : public MonoSingleton<NetworkManager> {
public:
    enum class URLList { Dev = 0, Release = 1 };

    std::vector<std::string> strURLLists;
    URLList ConnectURL = URLList::Release;
    // The base URL in use, chosen when the manager is created; "" when ConnectURL names no
    // entry of the list.
    std::string URL;
    std::string MapToolURL;
    std::string packetKey;
    // A custom time limit; carried, not applied.
    bool IsCustomizeTimeOut = false;
    float CustomizeTimeOut = 30.0f;
    std::shared_ptr<WebCommandBase> lastCmd;  // never set
    // Set by every request builder; only the offline branch and StopNetwork clear it.
    bool IsConnecting = false;
    // The level editor's store, installed by the app: takes every editor command once packed,
    // and completes it later (WebCommandBase::CompleteWithReply). Unset, editor commands go
    // the way of every other.
    std::function<void(std::shared_ptr<WebCommandBase>)> mapToolOutlet;

    NetworkManager();

    bool EncryptOn() const { return false; }
    // The packet key while encryption is on, else "".
    std::string GetPacketKey() const;

    // Online: packs the command. Offline: IsConnecting false and every routine of the manager
    // stops.
    void PushWebCommand(WebCommandBase& cmd);
    void StartNetwork(WebCommandBase& cmd);
    void StopNetwork(const std::string& errMsg, WebCommandBase* cmd, bool showErrorPopup);
    // The send step; empty in this build.
    void POST(WebCommandBase& cmd);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("strURLLists", &NetworkManager::strURLLists);
        f.Field("ConnectURL", &NetworkManager::ConnectURL);
    }

protected:
    void Awake() override;
};
