/*
 * Checks how NetworkManager takes its base address from the connection setting, and how its packet
 * key and connecting flag behave. StartNetwork packs the command and raises the flag; StopNetwork
 * lowers it.
 */
#include <string>

#include "GameServerFixture.h"
#include "core/NetworkManager.h"
#include "core/WebCommand.h"

namespace {

class NetworkManagerTest : public GameServerTest {};

TEST_F(NetworkManagerTest, TheBaseUrlIsTheEntryOfTheConnectionSetting) {
    // Only 0 and 1 name an entry. 2 and -1 lie outside, leave both addresses empty and log an
    // error.
    const struct {
        int connect;
        std::string url;
        bool error;
    } cases[] = {{0, kDevBase, false}, {1, kBase, false}, {2, "", true}, {-1, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connect);
        // The reset gives each case a new manager, and the setting must be written before Instance
        // makes it.
        engine::Engine::Reset();
        errors.clear();
        engine::Settings::Set("gameServer.connectURL", c.connect);
        NetworkManager* net = NetworkManager::Instance();
        EXPECT_EQ(net->URL, c.url);
        EXPECT_EQ(net->MapToolURL, c.url);
        EXPECT_EQ(!errors.empty(), c.error);
    }
}

TEST_F(NetworkManagerTest, ThePacketKeyStaysEmptyWhileEncryptionIsOff) {
    NetworkManager* net = NetworkManager::Instance();
    net->packetKey = "k";
    EXPECT_FALSE(net->EncryptOn());
    EXPECT_EQ(net->GetPacketKey(), "");
    EXPECT_FALSE(net->IsConnecting);
}

TEST_F(NetworkManagerTest, StartAndStopSwitchTheConnectingFlag) {
    NetworkManager* net = NetworkManager::Instance();
    WebCommand<ResPacketBase> cmd;
    cmd.req = std::make_shared<ReqPacketBase>();
    net->StartNetwork(cmd);
    EXPECT_TRUE(net->IsConnecting);
    EXPECT_FALSE(cmd.RequestString.empty());
    net->StopNetwork("gone", &cmd, true);
    EXPECT_FALSE(net->IsConnecting);
}

}  // namespace
