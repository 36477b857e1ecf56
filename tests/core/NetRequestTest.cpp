/*
 * Checks what the request builders prepare for the game server: address, packed JSON text, retry
 * flag and command key. A builder packs the common fields followed by its own and passes the
 * command to NetworkManager, which is left connecting. No reply arrives in these tests, so
 * handlers stay uncalled, except where a record could not be packed and the handler gets null at
 * once. Expected texts are compared whole, so renaming or reordering a field in a record breaks
 * them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "board/level/MapData.h"
#include "core/NetRequest.h"

namespace {

// The builders return WebCommand objects of different types; copying the compared values into one
// plain struct lets a single table hold them all.
struct Built {
    std::string url;
    std::string packed;
    bool retry = false;
    bool jsonBody = true;
    int key = 0;
};

template <class T>
Built Read(const std::shared_ptr<WebCommand<T>>& cmd) {
    // Filled by position, so the order here has to follow the fields of Built.
    return {cmd->URL, cmd->RequestString, cmd->IsRetry, cmd->requestBodyJson, cmd->CommandKey};
}

struct BuilderCase {
    const char* name;
    // Called from the loop, not while the table is set up, so that commands are made and their
    // keys handed out in table order.
    std::function<Built()> build;
    std::string url;  // after the base URL
    // Holds neither the leading comma nor the closing brace, as the loop adds both. Empty for a
    // request that sends the common fields alone.
    std::string ownFields;  // packed after the common fields
    bool retry;
};

class NetRequestTest : public GameServerTest {};

TEST_F(NetRequestTest, EveryBuilderPacksItsRecordInFieldOrderUnderItsAddress) {
    auto saveGame = [] {
        // Neither type nor ab_test is set here, yet the expected text has both: type as an empty
        // text and ab_test as a.
        auto req = std::make_shared<ReqPacketSaveGameData>();
        req->collect_data = "N1:10";
        req->game_mode = 2;
        req->gid = 31;
        req->map_count = 2;
        req->map_mode = "M";
        req->move_count = 25;
        req->res_level = 30;
        req->res_star = 60;
        req->star_point_1 = 100;
        req->star_point_2 = 200;
        req->star_point_3 = 300;
        return req;
    };
    auto saveMap = [] {
        auto req = std::make_shared<ReqPacketSaveMapData>();
        // The text fields each hold a different value, so two swapped ones would show in the
        // packed text.
        req->board_data = "B";
        req->drop = "D";
        req->drop_block_prob = "P";
        req->gid = 31;
        req->map_param = "Q";
        req->mid = 2;
        req->moving = "V";
        req->road = "R";
        req->rotation = "T";
        req->type = "UP";
        return req;
    };
    // The two editor loads without a level id are the only cases that retry. Their reload twins
    // use the same address, add a gid and do not.
    const std::vector<BuilderCase> cases = {
        {"language", [] { return Read(NetRequestLanguage::Request("FR", nullptr)); }, "m_json_lang.php",
         R"("lang":"FR")", false},
        {"level start", [] { return Read(NetRequestLevelClearRateLog::RequestLevelStart(12)); }, "game_start",
         R"("gid":12)", false},
        {"level clear", [] { return Read(NetRequestLevelClearRateLog::RequestLevelClear(7)); }, "game_end",
         R"("gid":7)", false},
        {"table versions", [] { return Read(NetRequestLoadGameTable::RequestCheckTableVersion(nullptr)); },
         "game_data", R"("data_info":"","patch":1)", false},
        {"table reload", [] { return Read(NetRequestLoadGameTable::Request(nullptr, "\"coin,map\"")); },
         "game_data", R"("data_info":"\"coin,map\"","patch":0)", false},
        {"resume", [] { return Read(NetRequestResume::Request()); }, "resume", "", false},
        {"editor level load", [] { return Read(NetRequestLoadGameData::Request(nullptr)); },
         "load_game?is_mobile=m", R"("ab_test":"a")", true},
        {"editor level reload", [] { return Read(NetRequestLoadGameData::Request(5, nullptr)); },
         "load_game?is_mobile=m", R"("ab_test":"a","gid":5)", false},
        {"editor map load", [] { return Read(NetRequestLoadMapData::Request(nullptr)); }, "load_map?is_mobile=m",
         R"("ab_test":"a")", true},
        {"editor map reload", [] { return Read(NetRequestLoadMapData::Request(6, nullptr)); },
         "load_map?is_mobile=m", R"("ab_test":"a","gid":6)", false},
        {"editor level save", [&] { return Read(NetRequestSaveGameData::Request(saveGame(), nullptr)); },
         "save_game?is_mobile=m",
         R"("ab_test":"a","collect_data":"N1:10","game_mode":2,"gid":31,"map_count":2,"map_mode":"M",)"
         R"("move_count":25,"res_level":30,"res_star":60,"star_point_1":100,"star_point_2":200,)"
         R"("star_point_3":300,"type":"")",
         false},
        {"editor map save", [&] { return Read(NetRequestSaveMapData::Request(saveMap(), nullptr)); },
         "save_map?is_mobile=m",
         R"("ab_test":"a","board_data":"B","drop":"D","drop_block_prob":"P","gid":31,"map_param":"Q",)"
         R"("mid":2,"moving":"V","road":"R","rotation":"T","type":"UP")",
         false},
        {"editor clear all maps",
         [] {
             // Clearing goes through the address of the map save, with del set to 1 and a fixed
             // mid next to the level id 9.
             return Read(NetRequestSaveMapData::RequestClearAllMap(std::make_shared<ReqPacketClearAllMapData>(9),
                                                                   nullptr));
         },
         "save_map?is_mobile=m", R"("ab_test":"a","del":1,"gid":9,"mid":999999)", false},
    };
    // Keys rise by one per command starting at 1, so the thirteen cases get 1 to 13. A request
    // made outside the table before or during the loop would shift them.
    int expectedKey = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = c.build();
        EXPECT_EQ(b.url, std::string(kBase) + c.url);
        // Common() leaves its object open. Level start therefore ends in a comma, the gid field
        // and the brace, while resume adds just the brace.
        EXPECT_EQ(b.packed, Common() + (c.ownFields.empty() ? "" : ",") + c.ownFields + "}");
        EXPECT_EQ(b.retry, c.retry);
        EXPECT_FALSE(b.jsonBody);
        EXPECT_EQ(b.key, ++expectedKey);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetRequestTest, CommonFieldsFollowTheStoreTheTokenAndTheProfile) {
    // These four values feed device, access_token, device_id and userversion. The cleared token is
    // still sent, as an empty text, so the field list stays the same.
    GlobalSetting::storeMarket = StoreMarket::AmazonStore;
    FacebookManager::fbAccessToken.clear();
    PlayerDataManager::deviceID = "other";
    GlobalSetting::ConfigData.AppVersionNumber = 1100002;
    auto cmd = NetRequestLevelClearRateLog::RequestLevelStart(12);
    EXPECT_EQ(cmd->RequestString,
              R"({"device":"amazon","device_id":"other","userversion":"1100002","signed_key":"",)"
              R"("access_token":"","order":0,"zip":0,"gid":12})");
}

TEST_F(NetRequestTest, PushingNeverRunsTheHandlerAndLeavesTheManagerConnecting) {
    int calls = 0;
    NetRequestLoadGameTable::RequestCheckTableVersion(
        [&](std::shared_ptr<ResPacketCheckTableVersion>) { ++calls; });
    NetRequestLanguage::Request("EN", [&](std::shared_ptr<ResPacketLanguage>) { ++calls; });
    NetRequestLoadGameData::Request([&](std::shared_ptr<ResPacketLoadGameData>) { ++calls; });
    // Running frames gives a late call the chance to happen, so the zero below covers more than
    // the moment of pushing.
    engine::Engine::RunFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(NetworkManager::Instance()->IsConnecting);
}

TEST_F(NetRequestTest, AnEditorSaveOfALevelThatCannotBeWrittenReachesItsHandlerEmpty) {
    MapData level;
    level.gid = 40;
    level.moveCount = -3;  // outside what the level text holds
    auto req = std::make_shared<ReqPacketSaveGameData>(level);
    // The constructor records the failure in packError and still yields a record, so it is up to
    // Request to notice it.
    ASSERT_FALSE(req->packError.empty());
    // Drops whatever building the record logged, so the single error counted below belongs to
    // Request.
    errors.clear();

    int calls = 0;
    // Starts true so that only a handler called with null can turn it false.
    bool gotReply = true;
    auto cmd = NetRequestSaveGameData::Request(req, [&](std::shared_ptr<ResPacketSaveGameData> res) {
        ++calls;
        gotReply = res != nullptr;
    });
    // No frame has run since Request, so the handler must have been called inside it.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotReply);
    EXPECT_TRUE(cmd->RequestString.empty());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("save_game"));
}

}  // namespace
