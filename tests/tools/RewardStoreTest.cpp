/*
 * Exercises the player store directly, with no server in between: players found or created by
 * device id, the current session, named text values per player, and transactions. Tests that need
 * no file open a new in-memory database through OpenMemory, so no rows pass from one test to
 * another. The two that need a real path, one to read the raw bytes and one to fail on opening,
 * use a temporary folder.
 */
#include <stdexcept>

#include "tests/tools/RewardServerTestSupport.h"
#include "tools/reward-server/RewardStore.h"

namespace rstest {
namespace {

using rewardserver::RewardStore;

// A failed open marks the test as failed, but the null store is still returned, because
// EXPECT_TRUE does not stop the caller.
std::unique_ptr<RewardStore> OpenMemory() {
    std::string error;
    auto store = RewardStore::Open(":memory:", error);
    EXPECT_TRUE(store) << error;
    return store;
}

TEST(RewardStoreTest, DeviceIdsAreDataNotSql) {
    auto store = OpenMemory();
    // The first id would end a quoted SQL literal if it were pasted into a statement. The empty id
    // and the non-ASCII bytes must work as ids like any other.
    const char* ids[] = {"dev'); DROP TABLE players; --", "dev\"1", "", "\xE7\xBA\xA2"};
    int64_t last = 0;
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto p = store->FindOrCreate(id, 10, 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->deviceId, id);
        // Rising ids from above 0 prove that the four devices got four different players.
        EXPECT_GT(p->playerId, last);
        last = p->playerId;
        // The second call offers 99 as the score; the check after the loop still finds the 10
        // given at creation.
        EXPECT_EQ(store->FindOrCreate(id, 99, 2)->playerId, p->playerId) << "found again, not created";
    }
    EXPECT_EQ(store->FindByDevice(ids[0])->score, 10);
}

TEST(RewardStoreTest, SessionIsReplacedByTheNextLogin) {
    auto store = OpenMemory();
    auto p = store->FindOrCreate("dev-1", 0, 1);
    // Without a session even the empty id must not match, or a blank sid would pass for a login.
    EXPECT_FALSE(store->SessionMatches(p->playerId, "")) << "no session yet";
    ASSERT_TRUE(store->BeginSession(p->playerId, "AAAA", 2));
    EXPECT_TRUE(store->SessionMatches(p->playerId, "AAAA"));
    EXPECT_FALSE(store->SessionMatches(p->playerId, "aaaa"));
    ASSERT_TRUE(store->BeginSession(p->playerId, "BBBB", 3));
    EXPECT_FALSE(store->SessionMatches(p->playerId, "AAAA"));
    EXPECT_TRUE(store->SessionMatches(p->playerId, "BBBB"));
    EXPECT_EQ(store->FindById(p->playerId)->loginCount, 2);
    // Only one player exists, so the next id names nobody and no session may begin.
    EXPECT_FALSE(store->BeginSession(p->playerId + 1, "CCCC", 4));
}

TEST(RewardStoreTest, SessionIdIsNotStoredInTheClear) {
    TempFolder folder;
    std::string path = (folder.Path() / "players.db").string();
    const std::string sid = "5F3C9A0B7E2D4C6A8B1F0E9D7C5B3A21";
    {
        // The store lives only inside this block, so it is destroyed before the file is read
        // below.
        std::string error;
        auto store = RewardStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        auto p = store->FindOrCreate("dev-1", 0, 1);
        ASSERT_TRUE(store->BeginSession(p->playerId, sid, 2));
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(sid), std::string::npos);
    // Finding the device id proves that the row reached the file, so the absent session id is not
    // just the result of an empty file.
    EXPECT_NE(bytes.find("dev-1"), std::string::npos);
}

TEST(RewardStoreTest, ValuesPerPlayer) {
    auto store = OpenMemory();
    int64_t a = store->FindOrCreate("dev-a", 0, 1)->playerId;
    int64_t b = store->FindOrCreate("dev-b", 0, 1)->playerId;
    EXPECT_FALSE(store->GetValue(a, "tasks"));
    ASSERT_TRUE(store->SetValue(a, "tasks", "{\"1001\":2}"));
    // An empty text is a stored value: it reads back as "", while a key that was never set or was
    // deleted gives no value.
    ASSERT_TRUE(store->SetValue(b, "tasks", ""));
    EXPECT_EQ(store->GetValue(a, "tasks"), "{\"1001\":2}");
    EXPECT_EQ(store->GetValue(b, "tasks"), "");
    ASSERT_TRUE(store->SetValue(a, "tasks", "replaced"));
    EXPECT_EQ(store->GetValue(a, "tasks"), "replaced");
    ASSERT_TRUE(store->DeleteValue(a, "tasks"));
    EXPECT_FALSE(store->GetValue(a, "tasks"));
    EXPECT_FALSE(store->SetValue(b + 100, "tasks", "x")) << "no such player";
}

TEST(RewardStoreTest, TransactionIsAllOrNothing) {
    auto store = OpenMemory();
    int64_t id = store->FindOrCreate("dev-1", 100, 1)->playerId;

    // Returning false undoes both writes.
    EXPECT_FALSE(store->Transaction([&] {
        store->ChangeScore(id, 50);
        store->SetValue(id, "claimed", "1");
        return false;
    }));
    // An exception undoes the write too, and still reaches the caller.
    EXPECT_THROW(store->Transaction([&]() -> bool {
        store->ChangeScore(id, 50);
        throw std::runtime_error("handler failed");
    }),
                 std::runtime_error);
    auto p = store->FindById(id);
    EXPECT_EQ(p->score, 100);
    EXPECT_EQ(p->msgId, 0);
    EXPECT_FALSE(store->GetValue(id, "claimed"));

    // The lambda returns whether both writes worked, so one failing would undo the other. Here 100
    // + 50 is kept as 150.
    EXPECT_TRUE(store->Transaction(
        [&] { return store->ChangeScore(id, 50) && store->SetValue(id, "claimed", "1"); }));
    EXPECT_EQ(store->FindById(id)->score, 150);
    EXPECT_EQ(store->GetValue(id, "claimed"), "1");
}

TEST(RewardStoreTest, UnopenableFileIsReported) {
    TempFolder folder;
    std::string error;
    // The parent folder does not exist, and opening is expected to fail rather than create it.
    EXPECT_FALSE(RewardStore::Open((folder.Path() / "missing" / "players.db").string(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rstest
