// The local reward server's points-wheel settings: the prizes, the daily limit, the draw's
// seed and the check key, each refused with a clear reason when malformed.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

json Prize(int id, int weight = 1) { return {{"prizeId", id}, {"descr", "p"}, {"prize", 100}, {"weight", weight}}; }

// A valid list with ids 1 to 6, which the cases below spoil in one place each.
json SixPrizes() {
    json list = json::array();
    for (int id = 1; id <= 6; ++id) list.push_back(Prize(id));
    return list;
}

TEST(WheelSettingsTest, TheWheelKeysAreReadAndMalformedOnesAreRefused) {
    std::string error;
    // Without a rewardServer section the defaults apply: six prizes, a limit of 20 and no check
    // key.
    auto shipped = rewardserver::ParseServerSettings({{"reward", {{"encryptPassword", "x"}}}}, error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->wheelPrizes.size(), 6u);
    EXPECT_EQ(shipped->wheelDailyLimit, 20);
    EXPECT_TRUE(shipped->wheelSecKey.empty());
    bool top = false;
    for (const auto& p : shipped->wheelPrizes) top = top || p.prizeId == 70000;
    EXPECT_TRUE(top) << "the hub's top prize is on the wheel";

    // The check key is read from the reward section, the other wheel keys from rewardServer. A
    // negative seed is accepted, though a negative daily limit is not.
    auto set = rewardserver::ParseServerSettings(
        {{"reward", {{"encryptPassword", "x"}, {"wheelSecKey", "k"}}},
         {"rewardServer", {{"wheelPrizes", SixPrizes()}, {"wheelDailyLimit", 3}, {"wheelSeed", -7}}}},
        error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->wheelSecKey, "k");
    EXPECT_EQ(set->wheelDailyLimit, 3);
    EXPECT_EQ(set->wheelSeed, -7);
    EXPECT_EQ(set->wheelPrizes[5].prizeId, 6);

    json duplicate = SixPrizes();
    // The ids become 1, 2, 3, 4, 5, 1: still six prizes, so the repeated id is the only fault.
    duplicate[5]["prizeId"] = 1;
    json noWeight = SixPrizes();
    noWeight[2]["weight"] = 0;
    json five = SixPrizes();
    five.erase(5);
    // The second member is the full key name that the error must mention.
    const std::pair<json, const char*> bad[] = {
        {{{"wheelPrizes", five}}, "rewardServer.wheelPrizes"},
        {{{"wheelPrizes", duplicate}}, "rewardServer.wheelPrizes"},
        {{{"wheelPrizes", noWeight}}, "rewardServer.wheelPrizes"},
        {{{"wheelDailyLimit", -1}}, "rewardServer.wheelDailyLimit"},
        {{{"wheelDailyLimit", "ten"}}, "rewardServer.wheelDailyLimit"},
    };
    for (const auto& [server, key] : bad) {
        // Cleared for each case, so that the message of the case before cannot satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(rewardserver::ParseServerSettings({{"reward", {{"encryptPassword", "x"}}}, {"rewardServer", server}}, error))
            << server.dump();
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rstest
