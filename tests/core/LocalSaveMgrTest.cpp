/*
 * Drives the first-login reward flag through PlayerPrefs and the in-memory isDataBack flag, then
 * spot-checks the table of stored key names. The reward counts as pending only while the stored
 * value is 1 and isDataBack is set; finishing it leaves a 2. Because isDataBack is static, the
 * fixture clears it before and after every test.
 */
#include "core/LocalSaveMgr.h"

#include "core/GameSaveKey.h"
#include "core/LocalDataString.h"
#include "tests/core/StoreFixture.h"

using engine::PlayerPrefs;

namespace {

class LocalSaveMgrTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LocalSaveMgr::isDataBack = false;
    }
    void TearDown() override {
        LocalSaveMgr::isDataBack = false;
        StoreTest::TearDown();
    }
};

TEST_F(LocalSaveMgrTest, FirstLoginRewardStaysPendingUntilFinished) {
    struct Case {
        int stored;  // -1: none
        bool isFirstLogin;
        int after;
    };
    // With isFirstLogin false only a stored 1 survives: no key, 0 and 2 all end as 2. With true
    // the result is 1, even over a stored 2.
    for (Case c : {Case{-1, false, 2}, Case{0, false, 2}, Case{1, false, 1}, Case{2, false, 2}, Case{-1, true, 1},
                   Case{2, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.isFirstLogin ? " first" : " later"));
        // Without this the fifth case, meant to start with no key, would begin from the 2 that the
        // fourth one left.
        PlayerPrefs::DeleteKey("IS_FIRST_LOGIN");
        if (c.stored >= 0) PlayerPrefs::SetInt("IS_FIRST_LOGIN", c.stored);
        LocalSaveMgr::isDataBack = false;
        LocalSaveMgr::UpdateFirstLogin(c.isFirstLogin);
        EXPECT_TRUE(LocalSaveMgr::isDataBack);
        EXPECT_EQ(PlayerPrefs::GetInt("IS_FIRST_LOGIN"), c.after);
        EXPECT_EQ(LocalSaveMgr::IsFirstLogin(), c.after == 1);
    }
}

TEST_F(LocalSaveMgrTest, PendingRewardNeedsTheDataBack) {
    PlayerPrefs::SetInt("IS_FIRST_LOGIN", 1);
    EXPECT_FALSE(LocalSaveMgr::IsFirstLogin());
    LocalSaveMgr::isDataBack = true;
    EXPECT_TRUE(LocalSaveMgr::IsFirstLogin());
    LocalSaveMgr::FinishFirstLogin();
    EXPECT_FALSE(LocalSaveMgr::IsFirstLogin());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("IS_FIRST_LOGIN"), 2);
}

TEST_F(LocalSaveMgrTest, KeyNameTables) {
    EXPECT_EQ(LocalDataString::GetString(StringIndex::OCCTokenCount), "OCC_TokenCount");
    EXPECT_EQ(LocalDataString::GetString(StringIndex::OCCID), "OCC_ID");
    EXPECT_EQ(LocalDataString::GetString(StringIndex::OCCMidRewardFailedCount), "OCC_MidRewardFailedCount");
    EXPECT_EQ(LocalDataString::GetString(StringIndex::AbnormalTermination), "AbnormalTermination");
    EXPECT_EQ(LocalDataString::GetString(StringIndex::IsDecreasingLife), "IsDecreasingLife");
    EXPECT_EQ(LocalDataString::GetString(StringIndex::LastResetQuestCountTime), "LastResetQuestCountTime");
    // Indexes start at 0, so 26 here and a size of 27 below together pin this entry as the last of
    // the table.
    EXPECT_EQ(static_cast<int>(StringIndex::LastResetQuestCountTime), 26);
    EXPECT_EQ(LocalDataString::table.size(), 27u);
    EXPECT_STREQ(GameSaveKey::_DAY_2_VIDEO, "_DAY_2_VIDEO");
}

}  // namespace
