// The prize-centre store on reply fixtures: what each reply keeps, fills and raises, and the
// malformed replies that stop a reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "redpacket/PrizeCenterMgr.h"

namespace {

using engine::Json;

// Feeds JSON replies straight into the store's Analysis methods, with no server and no view, and
// reads back what the store kept and which events it raised. SetUp subscribes to the store's
// events, and each handler appends one line of text to raised. Comparing that list with the
// expected one checks the events, their arguments and their order together. The handlers capture
// the fixture, so they must not be called after it is gone.
class PrizeCenterStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        PrizeCenterMgr& s = PrizeCenterMgr::getInstance();
        s.OnRefreshBubbleAction.Add([this](int type, float count) { raised.push_back("bubble " + std::to_string(type) + " " + Num(count)); });
        s.OnRefreshMyPrizeAction.Add([this] { raised.push_back("my prize"); });
        s.OnRefreshPhoneWheelAction.Add([this](int id, float count) { raised.push_back("wheel " + std::to_string(id) + " " + Num(count)); });
        s.OnRefreshRedeemPieceAction.Add([this](int type) { raised.push_back("redeem " + std::to_string(type)); });
        s.AddOnDataBack([this] { raised.push_back("data back"); });
    }
    void TearDown() override { engine::Engine::Reset(); }
    static std::string Num(float v) {
        // to_string writes six decimals, so a dot always stops the stripping: 0.5 goes from
        // "0.500000" to "0.5", and 10 from "10.000000" to "10." and then "10".
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    }
    static ReplyMap Reply(const char* text) {
        Json body = Json::parse(text);
        // Added to every body, so a case spells out only the keys it is about. The text must be a
        // JSON object for this to work.
        body["result"] = "success";
        return ReplyMap(std::move(body));
    }
    // Bound when the fixture is constructed, before SetUp resets the engine, so getInstance must
    // answer the same object across a reset.
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    std::vector<std::string> raised;
};

TEST_F(PrizeCenterStoreTest, BeforeAnyReplyEverythingIsEmpty) {
    // An unknown type gives a default item, not a failure, so callers can read its fields without
    // a check.
    EXPECT_EQ(store.GetPrizeTypeItem(1).typeId, 0);
    EXPECT_EQ(store.GetPrizeTypeItem(1).descr, "");
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(1), 0);
    EXPECT_TRUE(store.GetPiecePoolList().empty());
    EXPECT_EQ(store.GetPiecePoolItem(1).typeId, 0);
    EXPECT_FALSE(store.isDataBack);
}

TEST_F(PrizeCenterStoreTest, PieceEntriesKeepFractionsAndDefaults) {
    store.AnalysisGetPrizeData(Reply(R"({"activityStatus": 1, "piecePoolList": [{"poolId": 4, "type": 3, "count": 2}, {"poolId": 5}],
        "pieceList": [{"type": 2, "count": "0.5"}, {"count": 7}, {"type": 3}]})"));
    struct Case {
        int type;
        float count;
    };
    // A count written as a string still reads as 0.5, an entry without a type is filed under -1,
    // one without a count holds 0, and the unlisted type 9 also answers 0.
    for (Case c : {Case{2, 0.5f}, Case{-1, 7}, Case{3, 0}, Case{9, 0}}) EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(c.type), c.count) << c.type;
    EXPECT_EQ(store.GetPiecePoolItem(4).typeId, 3);
    EXPECT_EQ(store.GetPiecePoolItem(5).count, 0) << "a pool entry without its keys";
    EXPECT_EQ(store.GetPiecePoolItem(6).typeId, 0) << "an unlisted pool";
    EXPECT_EQ(raised, (std::vector<std::string>{"data back"}));
}

TEST_F(PrizeCenterStoreTest, EachReplyRaisesItsEventsInOrder) {
    // Sets the two things the final checks expect untouched: the running flag and a merge count of
    // 10 for type 1.
    store.AnalysisGetPrizeData(Reply(R"({"activityStatus": 1, "pieceTypeList": [{"type": 1, "mergeRequired": 10}]})"));
    raised.clear();
    struct Case {
        const char* what;
        std::function<void()> reply;
        std::vector<std::string> raised;
        float pieces;  // of type 1 afterwards
    };
    // The cases run in order on one store, and each changes the count of type 1, so a list that
    // was not taken would show the previous number. The pieces are stored before type and count
    // are read: "pool without type" keeps 3 but raises nothing. A repeated piece type keeps its
    // first entry, 7 and not 9, and also stops the reader before its events, even though type and
    // count are there.
    const Case cases[] = {
        {"pool", [&] { store.AnalysisGetPieceFromPool(Reply(R"({"pieceList": [{"type": 1, "count": 1.5}], "type": 1, "count": 0.5})")); },
         {"bubble 1 0.5", "my prize"}, 1.5f},
        {"wheel", [&] { store.AnalysisRotateCollectWheel(Reply(R"({"pieceList": [{"type": 1, "count": 2.5}], "type": 10, "count": 1})")); },
         {"wheel 10 1"}, 2.5f},
        // The type asked for, whatever the reply holds.
        {"redeem", [&] { store.AnalysisRedeemPiecePrize(Reply(R"({"type": 4, "pieceList": [{"type": 1, "count": 0}]})"), 1); },
         {"redeem 1"}, 0},
        {"pool without type", [&] { store.AnalysisGetPieceFromPool(Reply(R"({"pieceList": [{"type": 1, "count": 3}], "count": 1})")); }, {}, 3},
        {"pool without count", [&] { store.AnalysisGetPieceFromPool(Reply(R"({"pieceList": [{"type": 1, "count": 4}], "type": 1})")); }, {}, 4},
        {"wheel without count", [&] { store.AnalysisRotateCollectWheel(Reply(R"({"pieceList": [{"type": 1, "count": 5}], "type": 1})")); }, {}, 5},
        {"wheel without type", [&] { store.AnalysisRotateCollectWheel(Reply(R"({"pieceList": [{"type": 1, "count": 6}], "count": 1})")); }, {}, 6},
        {"pool repeating a piece type",
         [&] { store.AnalysisGetPieceFromPool(Reply(R"({"pieceList": [{"type": 1, "count": 7}, {"type": 1, "count": 9}], "type": 1, "count": 1})")); },
         {}, 7},
        {"redeem repeating a piece type",
         [&] { store.AnalysisRedeemPiecePrize(Reply(R"({"pieceList": [{"type": 1, "count": 8}, {"type": 1, "count": 9}]})"), 1); }, {}, 8},
    };
    for (const Case& c : cases) {
        // Drops the previous case's events, and for the first one whatever is left from the setup.
        raised.clear();
        c.reply();
        EXPECT_EQ(raised, c.raised) << c.what;
        EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(1), c.pieces) << c.what;
    }
    EXPECT_TRUE(store.isDataBack) << "no reply but the collect data moves the running flag";
    EXPECT_EQ(store.GetPrizeTypeItem(1).mergeRequired, 10) << "nor the prize types";
}

TEST_F(PrizeCenterStoreTest, APoolReplyRefillsTheListsItCarriesOnly) {
    store.AnalysisGetPrizeData(Reply(R"({"activityStatus": 1, "beginTime": "a", "endTime": "b",
        "piecePoolList": [{"poolId": 1, "type": 2, "count": 3}], "pieceTypeList": [{"type": 2, "mergeRequired": 4}]})"));
    // Without beginTime and pieceTypeList, so "a" and the one prize type stay, while the end time
    // goes from "b" to "c" and the pool count from 3 to 2.
    store.AnalysisGetPieceFromPool(Reply(R"({"endTime": "c", "piecePoolList": [{"poolId": 1, "type": 2, "count": 2}], "type": 2, "count": 1})"));
    EXPECT_EQ(store.GetBeginTime(), "a");
    EXPECT_EQ(store.GetEndTime(), "c");
    EXPECT_EQ(store.GetPiecePoolItem(1).count, 2);
    EXPECT_EQ(store.GetPrizeTypeList().size(), 1u);
    // Status 0 turns the running flag off but does not empty the store.
    store.AnalysisGetPrizeData(Reply(R"({"activityStatus": 0})"));
    EXPECT_FALSE(store.isDataBack);
    EXPECT_EQ(store.GetPiecePoolItem(1).count, 2) << "a reply without lists keeps them";
}

}  // namespace
