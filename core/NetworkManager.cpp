/*
 * Holds the game server's connection settings and the connecting flag that request builders raise.
 * The constructor reads the settings, Awake picks the base URL from them, and PushWebCommand then
 * packs commands or, when offline, ends the connecting state.
 */
#include "core/NetworkManager.h"

#include "core/IRVManager.h"
#include "core/WebCommandBase.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Settings.h"

VEX_REGISTER_COMPONENT(NetworkManager);

NetworkManager::NetworkManager() {
    if (auto urls = engine::Settings::Get("gameServer.urls")) engine::ReadValue(*urls, strURLLists, "gameServer.urls");
    ConnectURL = static_cast<URLList>(engine::Settings::GetInt("gameServer.connectURL", static_cast<int>(URLList::Release)));
    packetKey = engine::Settings::GetString("gameServer.packetKey", "");
}

void NetworkManager::Awake() {
    // The base Awake registers this component as the instance, so an override must keep this call.
    MonoSingleton<NetworkManager>::Awake();
    // The engine's HTTP client never sends the expect-100-continue handshake, so there is
    // nothing to turn off here.
    const int index = static_cast<int>(ConnectURL);
    // ConnectURL is cast from an integer setting and may hold any number. With two URLs listed, 0
    // and 1 pass, while -1 or 2 leaves the URL empty.
    if (index < 0 || index >= static_cast<int>(strURLLists.size())) {
        engine::Log::Error("NetworkManager: no game server base URL for connection " + std::to_string(index) +
                           " in \"gameServer.urls\"");
        URL.clear();
    } else {
        URL = strURLLists[static_cast<size_t>(index)];
    }
    MapToolURL = URL;
}

std::string NetworkManager::GetPacketKey() const { return EncryptOn() ? packetKey : std::string(); }

void NetworkManager::PushWebCommand(WebCommandBase& cmd) {
    if (IRVManager::Instance()->CurrentNetStatus() != IRVManager::Offline) {
        cmd.Pack();
        return;
    }
    IsConnecting = false;
    StopAllCoroutines();
}

void NetworkManager::StartNetwork(WebCommandBase& cmd) {
    // Raised before the push, because the offline branch clears it.
    IsConnecting = true;
    PushWebCommand(cmd);
}

void NetworkManager::StopNetwork(const std::string& /*errMsg*/, WebCommandBase* /*cmd*/, bool /*showErrorPopup*/) {
    IsConnecting = false;
    StopAllCoroutines();
}

void NetworkManager::POST(WebCommandBase& /*cmd*/) {}
