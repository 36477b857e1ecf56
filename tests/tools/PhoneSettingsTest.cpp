// The local reward server's phone-dial prizes: the eight of the dial by default, a list of the
// setting, and each malformed list refused with a reason naming the setting.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

// Builds a valid entry, so that a test can spoil one value and know what the refusal is about.
json PhonePrize(int id, int weight = 1) {
    return {{"prizeId", id}, {"name", "n"}, {"descr", "d"}, {"count", 2}, {"weight", weight}};
}

// Index i holds prizeId i + 1, all different and each with weight 1.
json EightPhonePrizes() {
    json list = json::array();
    for (int id = 1; id <= 8; ++id) list.push_back(PhonePrize(id));
    return list;
}

TEST(PhoneSettingsTest, TheDialsPrizesAreReadAndMalformedListsAreRefused) {
    std::string error;
    auto shipped = rewardserver::ParseServerSettings({{"reward", {{"encryptPassword", "x"}}}}, error);
    ASSERT_TRUE(shipped) << error;
    std::vector<int> ids;
    for (const auto& p : shipped->phonePrizes) ids.push_back(p.prizeId);
    // Comparing vectors checks the order too: 71120 has to stand between 71111 and 71112, so a
    // list sorted by id would fail.
    EXPECT_EQ(ids, (std::vector<int>{71110, 71111, 71120, 71112, 71121, 71113, 71122, 71130})) << "the dial's cells in order";

    json list = EightPhonePrizes();
    list[3]["weight"] = 0;  // never drawn, still on the dial
    auto set = rewardserver::ParseServerSettings(
        {{"reward", {{"encryptPassword", "x"}}}, {"rewardServer", {{"phonePrizes", list}}}}, error);
    ASSERT_TRUE(set) << error;
    ASSERT_EQ(set->phonePrizes.size(), 8u);
    EXPECT_EQ(set->phonePrizes[3].weight, 0);
    EXPECT_EQ(set->phonePrizes[7].count, 2);

    json seven = EightPhonePrizes();
    // Takes out index 7, the last entry, leaving seven prizes where the dial needs eight.
    seven.erase(7);
    json duplicate = EightPhonePrizes();
    // Index 7 held id 8; now it repeats the id 1 of index 0.
    duplicate[7]["prizeId"] = 1;
    json noneDrawn = EightPhonePrizes();
    // A single weight of 0 was accepted above. With all eight at 0 there is no prize left to draw,
    // so the list is refused.
    for (json& p : noneDrawn) p["weight"] = 0;
    json negative = EightPhonePrizes();
    negative[0]["count"] = -1;
    json noText = EightPhonePrizes();
    noText[2].erase("descr");
    for (const json& bad : {seven, duplicate, noneDrawn, negative, noText, json("eight")}) {
        // Cleared for each list, so the reason checked below cannot be left over from the one
        // before.
        error.clear();
        EXPECT_FALSE(rewardserver::ParseServerSettings(
            {{"reward", {{"encryptPassword", "x"}}}, {"rewardServer", {{"phonePrizes", bad}}}}, error))
            << bad.dump();
        EXPECT_NE(error.find("rewardServer.phonePrizes"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rstest
