// The local server's dividend mine: the state a new device starts from, the daily and the
// point claims once a day (a second answers success and pays nothing), the merge of six of
// each kind, the withdrawal to a bound account of the amount of its type, the ranking of the
// settings' rows and the device, the test switch, the settings' checks and a restart.
#include "tests/tools/RewardServerTestSupport.h"
#include "tools/reward-server/Endpoints.h"

namespace rstest {
namespace {

// All tests play the one device dev-1. Call sends its session and keeps the whole reply, and a
// test must call LogIn before it, or before Player.
class ProfitEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        StartServer(ProfitSettings());
    }
    void TearDown() override {
        // Done here and not at the end of a test, so the shift is undone even when an ASSERT stops
        // the test early.
        clockShiftSeconds = 0;
        RewardServerFixture::TearDown();
    }
    static rewardserver::ServerSettings ProfitSettings() {
        rewardserver::ServerSettings s = TestSettings();
        s.profit.progress = 0.5;
        // Kind 1 starts with 2 fragments and kinds 2 to 5 with 1 each, so the daily claim has a
        // tie to settle and no kind has the six a merge needs.
        s.profit.pieces = {{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        s.profit.gainsPerPoint = 0.25;
        // The scores 9, 3 and 1 leave room for the device to be placed between two rows.
        s.profit.ranking = {{501, "甲", "head/1.png", 9}, {502, "乙", "", 3}, {503, "丙", "", 1}};
        return s;
    }
    // Returns only the body; the HTTP status and the raw text stay in last_ until the next Call
    // overwrites them.
    json Call(const std::string& endpoint, json extra = json::object()) {
        json body = SessionBody("dev-1", sid_);
        for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
        last_ = Post("/" + endpoint, body);
        return last_.body;
    }
    void LogIn() { sid_ = Login("dev-1")["sid"]; }
    // Takes the player without checking that it was found, so the device must have logged in on
    // the running server first.
    int64_t Player() { return server_->Store()->FindByDevice("dev-1")->playerId; }
    // Turns the list into a map by kind, so the order of the reply does not matter. Indexing the
    // result with a kind that is absent gives 0; comparing whole maps tells the two apart.
    static std::map<int, int> Pieces(const json& reply) {
        std::map<int, int> out;
        for (const json& e : reply["pieceList"]) out[e["type"].get<int>()] = e["count"].get<int>();
        return out;
    }
    // Sets progress and fragments through the admin switch. The kinds become text because JSON
    // object keys are strings. A failed ASSERT in here ends only this helper, and the calling test
    // runs on.
    void Seed(double progress, std::map<int, int> pieces) {
        ASSERT_EQ(Admin("profitState", {{"progress", progress}, {"pieces", [&] {
                                             json p = json::object();
                                             for (auto [k, c] : pieces) p[std::to_string(k)] = c;
                                             return p;
                                         }()}})
                      .status,
                  200);
    }
    std::string sid_;
    HttpReply last_;
};

TEST_F(ProfitEndpointsTest, ANewDeviceStartsFromTheSettingsAndClaimsItsDailyFragmentOnce) {
    LogIn();
    json data = Call("getbonusdata.php");
    ASSERT_EQ(data["result"], "success") << last_.text;
    EXPECT_EQ(data["activeProgress"], 0.5);
    EXPECT_EQ(data["gainsPerPoint"], 0.25);
    EXPECT_EQ(data["isPointClaimed"], false);
    EXPECT_EQ(data["totalPoint"], 0);
    EXPECT_EQ(data["requestClaimDailyBonusPrize"], true);
    EXPECT_EQ(Pieces(data), (std::map<int, int>{{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));

    json claim = Call("claimdailybonusprize.php");
    ASSERT_EQ(claim["result"], "success");
    // Kinds 2 to 5 all hold one fragment, and the tie goes to the lowest kind. Kind 2 therefore
    // goes from 1 to 2.
    EXPECT_EQ(Pieces(claim)[2], 2) << "one fragment of the kind held fewest";
    EXPECT_EQ(claim["requestClaimDailyBonusPrize"], false);
    json again = Call("claimdailybonusprize.php");
    EXPECT_EQ(again["result"], "success");
    EXPECT_EQ(Pieces(again), Pieces(claim)) << "the second pays nothing";

    clockShiftSeconds = 86400;
    EXPECT_EQ(Call("getbonusdata.php")["requestClaimDailyBonusPrize"], true) << "a new day";
    // Kind 2 now holds 2, so the lowest of the kinds still at 1 is kind 3, which gets the next
    // day's fragment.
    EXPECT_EQ(Pieces(Call("claimdailybonusprize.php"))[3], 2);
}

TEST_F(ProfitEndpointsTest, ThePointIsPaidAtFullProgressOnceADay) {
    LogIn();
    // The device starts at the 0.5 progress of the settings, so the claim is an error with a
    // message, and the total stays 0.
    json refused = Call("claimpoint.php");
    EXPECT_EQ(refused["result"], "error");
    EXPECT_FALSE(refused.value("retMsg", "").empty());
    EXPECT_EQ(Call("getbonusdata.php")["totalPoint"], 0);

    Seed(1.0, {});
    json paid = Call("claimpoint.php");
    ASSERT_EQ(paid["result"], "success") << last_.text;
    EXPECT_EQ(paid["totalPoint"], 1);
    EXPECT_EQ(paid["todayProduceCount"], 1);
    EXPECT_EQ(paid["isPointClaimed"], true);
    // Unlike the claim below full progress, a repeated claim answers success; the unchanged total
    // shows that it paid nothing.
    json again = Call("claimpoint.php");
    EXPECT_EQ(again["result"], "success");
    EXPECT_EQ(again["totalPoint"], 1);

    clockShiftSeconds = 86400;
    json next = Call("getbonusdata.php");
    EXPECT_EQ(next["isPointClaimed"], false);
    // On the new day the point made yesterday moves from todayProduceCount to preProduceCount, and
    // the claim opens again.
    EXPECT_EQ(next["todayProduceCount"], 0);
    EXPECT_EQ(next["preProduceCount"], 1);
    // Progress was not seeded again, so the full progress of the day before still counts, and the
    // total goes from 1 to 2.
    EXPECT_EQ(Call("claimpoint.php")["totalPoint"], 2);
}

TEST_F(ProfitEndpointsTest, TheMergeTakesSixOfEachOfFiveKinds) {
    LogIn();
    // The settings give 2, 1, 1, 1 and 1 fragments, all short of six.
    json short_ = Call("createbonuspiece.php", {{"createPiece", false}});
    EXPECT_EQ(short_["result"], "error");
    EXPECT_EQ(short_["retMsg"], "每种五福矿需要6个才能合成分红矿");
    EXPECT_EQ(Pieces(Call("getbonusdata.php"))[1], 2) << "nothing taken";

    // Every kind has at least six, in uneven amounts, so the leftovers show that exactly six of
    // each are taken: 12, 6, 6, 7 and 13 become 6, 0, 0, 1 and 7. Progress is 0, so the merge does
    // not depend on it.
    Seed(0, {{1, 12}, {2, 6}, {3, 6}, {4, 7}, {5, 13}});
    json first = Call("createbonuspiece.php", {{"createPiece", false}});
    ASSERT_EQ(first["result"], "success") << last_.text;
    EXPECT_EQ(Pieces(first), (std::map<int, int>{{1, 6}, {2, 0}, {3, 0}, {4, 1}, {5, 7}}));
    EXPECT_EQ(first["totalPoint"], 1);
    EXPECT_EQ(first["type"], 1);
    // Kinds 1 and 5 still have six or more, but one kind short is enough for a refusal.
    EXPECT_EQ(Call("createbonuspiece.php", {{"createPiece", false}})["result"], "error") << "kind 2 is out";
    EXPECT_EQ(Post("/createbonuspiece.php", [&] {
                  json b = SessionBody("dev-1", sid_);
                  b["createPiece"] = "no";
                  return b;
              }())
                  .status,
              400);
}

TEST_F(ProfitEndpointsTest, AWithdrawalNeedsABoundAccountAndTheAmountOfItsType) {
    LogIn();
    // Written straight into the store as text, to give a known balance without earning it.
    ASSERT_TRUE(server_->Store()->SetValue(Player(), "profit.amount", "45"));
    json unbound = Call("redeembonus.php", {{"type", 1}});
    EXPECT_EQ(unbound["result"], "error");
    EXPECT_FALSE(unbound.value("retMsg", "").empty());
    ASSERT_TRUE(rewardserver::BindWechatAccount(*server_->Store(), Player(), {"u-1", "Ann", "", "o-1"}));

    struct Case {
        json type;
        int status;
        const char* result;
        double amountAfter;
    };
    // The cases run in order on one balance. Types 0, 5 and "1" are malformed and get 400. Type 3
    // is understood but costs too much, so it gets 200 with an error. Type 2 takes 30 and leaves
    // 45 - 30 = 15, and type 1 is then refused on those 15.
    const Case cases[] = {{0, 400, "error", 45}, {5, 400, "error", 45}, {"1", 400, "error", 45},
                          {3, 200, "error", 45},  // 50 is more than 45
                          {2, 200, "success", 15}, {1, 200, "error", 15}};
    for (const Case& c : cases) {
        json reply = Call("redeembonus.php", {{"type", c.type}});
        // Has to be checked before the getbonusdata.php call below, which overwrites last_.
        EXPECT_EQ(last_.status, c.status) << c.type;
        EXPECT_EQ(reply.value("result", ""), c.result) << c.type;
        EXPECT_EQ(Call("getbonusdata.php")["amount"], c.amountAfter) << c.type;
    }
    const auto records = server_->Store()->RedeemRecords(Player());
    // Just the one successful withdrawal leaves a record, with the 30 it took.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].amount, 30);
}

TEST_F(ProfitEndpointsTest, TheRankingListsTheSettingsRowsAndTheDeviceByScore) {
    LogIn();
    Seed(1.0, {});
    Call("claimpoint.php");
    // Raises the device's total to 5, which puts it between the rows with 9 and 3, so its rank is
    // 2.
    ASSERT_TRUE(server_->Store()->SetValue(Player(), "profit.totalPoint", "5"));
    json top = Call("getrankinglist.php", {{"rankingType", 1}, {"start", 0}, {"stop", 29}, {"reverse", true}});
    ASSERT_EQ(top["result"], "success") << last_.text;
    EXPECT_EQ(top["myRanking"], 2);
    EXPECT_EQ(top["myScore"], 5);
    // Three rows of the settings and the device make 4. A stop of 29 lies past the end and simply
    // gives what there is.
    ASSERT_EQ(top["rankingList"].size(), 4u);
    EXPECT_EQ(top["rankingList"][0]["nickname"], "甲");
    EXPECT_EQ(top["rankingList"][0]["headImgUrl"], "head/1.png");
    EXPECT_EQ(top["rankingList"][1]["playerId"], Player());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top["rankingList"][i]["ranking"], i + 1);

    // Both ends are included, so 1 to 2 gives two rows. Their ranking is the place in the whole
    // list: the first row of this slice is 2, not 1.
    json slice = Call("getrankinglist.php", {{"rankingType", 1}, {"start", 1}, {"stop", 2}, {"reverse", true}});
    ASSERT_EQ(slice["rankingList"].size(), 2u);
    EXPECT_EQ(slice["rankingList"][0]["ranking"], 2);
    // With reverse false the lowest score comes first, but it keeps its rank counted from the top,
    // 4 of 4.
    json lowest = Call("getrankinglist.php", {{"rankingType", 1}, {"start", 0}, {"stop", 0}, {"reverse", false}});
    EXPECT_EQ(lowest["rankingList"][0]["ranking"], 4);
    EXPECT_EQ(Call("getrankinglist.php", {{"rankingType", 3}, {"start", 0}, {"stop", 49}, {"reverse", true}})["rankingList"].size(),
              0u);
    // In order: a stop before the start, no reverse, and a rankingType given as text.
    for (const json& bad : {json{{"rankingType", 1}, {"start", 2}, {"stop", 1}, {"reverse", true}},
                            json{{"rankingType", 1}, {"start", 0}, {"stop", 1}},
                            json{{"rankingType", "1"}, {"start", 0}, {"stop", 1}, {"reverse", true}}}) {
        Call("getrankinglist.php", bad);
        EXPECT_EQ(last_.status, 400) << bad.dump();
    }
}

TEST_F(ProfitEndpointsTest, TheStateSurvivesARestartOnTheSameFile) {
    TempFolder folder;
    const std::string db = (folder.Path() / "players.db").string();
    // Replaces the server from SetUp with one on a file, so that there is something to start again
    // from.
    StartServer(ProfitSettings(), db);
    LogIn();
    // Full progress and six of each kind let both ways of earning pay: the claim brings the total
    // to 1 and the merge to 2.
    Seed(1.0, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}});
    ASSERT_EQ(Call("claimpoint.php")["totalPoint"], 1);
    ASSERT_EQ(Call("createbonuspiece.php", {{"createPiece", false}})["totalPoint"], 2);
    StartServer(ProfitSettings(), db);
    LogIn();
    json data = Call("getbonusdata.php");
    EXPECT_EQ(data["totalPoint"], 2);
    EXPECT_EQ(data["isPointClaimed"], true);
    // 1.0 is the stored progress. The settings' 0.5 is for new devices and must not overwrite it
    // on a restart.
    EXPECT_EQ(data["activeProgress"], 1.0);
    EXPECT_EQ(Pieces(data)[5], 0);
    // The claim of the day is remembered as well, so the total stays 2.
    EXPECT_EQ(Call("claimpoint.php")["totalPoint"], 2);
}

TEST(ProfitSettingsTest, BadShapesAreRefusedWithAReason) {
    // In order: not an object, a progress above 1, an amount given as text, a kind outside 1 to 5,
    // a negative count, and a ranking row with nothing but its playerId.
    const char* bad[] = {
        R"({"rewardServer":{"profit":7}})",
        R"({"rewardServer":{"profit":{"progress":1.5}}})",
        R"({"rewardServer":{"profit":{"amount":"9"}}})",
        R"({"rewardServer":{"profit":{"pieces":{"6":1}}}})",
        R"({"rewardServer":{"profit":{"pieces":{"1":-1}}}})",
        R"({"rewardServer":{"profit":{"ranking":[{"playerId":1}]}}})",
    };
    for (const char* text : bad) {
        rewardserver::ProfitSettings out;
        std::string error;
        EXPECT_FALSE(rewardserver::ReadProfitSettings(json::parse(text), out, error)) << text;
        EXPECT_NE(error.find("rewardServer.profit"), std::string::npos) << text;
    }
    rewardserver::ProfitSettings out;
    std::string error;
    ASSERT_TRUE(rewardserver::ReadProfitSettings(
        json::parse(R"({"rewardServer":{"profit":{"progress":0.3,"pieces":{"2":4},"ranking":[{"playerId":9,"score":4,"nickname":"x"}]}}})"),
        out, error))
        << error;
    EXPECT_EQ(out.progress, 0.3);
    EXPECT_EQ(out.pieces, (std::map<int, int>{{2, 4}}));
    ASSERT_EQ(out.ranking.size(), 1u);
    EXPECT_EQ(out.ranking[0].nickname, "x");
    EXPECT_TRUE(rewardserver::ReadProfitSettings(json::parse("{}"), out, error)) << "left out: the defaults";
}

TEST(ProfitSwitchTest, TheProfitStateSwitchTakesAProgressAndPieces) {
    rewardserver::TestSwitches switches;
    std::string error;
    // Uses the limits of what is allowed: progress 1 is the highest, and 1 and 5 are the first and
    // last kinds.
    EXPECT_TRUE(switches.Apply("profitState", {{"progress", 1}, {"pieces", {{"1", 6}, {"5", 2}}}}, error)) << error;
    auto state = switches.TakeProfitState();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->progress, 1);
    EXPECT_EQ(state->pieces, (std::map<int, int>{{1, 6}, {5, 2}}));
    // Taking the state also clears it, so one use of the switch is handed over a single time.
    EXPECT_FALSE(switches.TakeProfitState().has_value()) << "taken once";
    // In order: a progress above 1, a kind that does not exist, a negative count, and pieces that
    // are not an object.
    for (const json& args : {json{{"progress", 2}}, json{{"pieces", {{"9", 1}}}}, json{{"pieces", {{"1", -3}}}},
                             json{{"pieces", 4}}})
        EXPECT_FALSE(switches.Apply("profitState", args, error)) << args.dump();
}

}  // namespace
}  // namespace rstest
