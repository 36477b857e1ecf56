/*
 * Checks how the build's revision, revision date, build version and commit hash are read from text
 * resources and then kept. A test writes the resources with WriteData and asks the getters, which
 * read on demand. The values are static and outlive a test, so the fixture empties them before and
 * after it; otherwise a value kept by one test would answer in the next.
 */
#include <string>

#include "StoreFixture.h"
#include "core/BuildNumber.h"

namespace {

class BuildNumberTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        DataFolder();
        Clear();
    }
    void TearDown() override {
        Clear();
        StoreTest::TearDown();
    }
    static void Clear() {
        BuildNumber::svnVersion.clear();
        BuildNumber::svnBuildDate.clear();
        BuildNumber::jenkinsBuildVersion.clear();
        BuildNumber::gitLastHash.clear();
    }
};

TEST_F(BuildNumberTest, ValuesAreReadFromTheirResourcesOnceAndThenKept) {
    WriteData("revision.txt",
              "Path: .\r\nLast Changed Rev: 4711\r\nLast Changed Date: 2024-02-01 09:30:05 +0900 (Thu, 01 Feb 2024)\r\n");
    WriteData("buildversion.txt", "build-88\r\n");
    WriteData("gitlasthash.txt", "a1b2c3\n");
    EXPECT_EQ(BuildNumber::GetSVNRevision(), "4711");
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "2024-02-01 09:30:05");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "build-88");
    EXPECT_EQ(BuildNumber::GetGitLashHash(), "a1b2c3");

    // The changed resource must not show, because a non-empty value is already held.
    WriteData("buildversion.txt", "build-99");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "build-88");
    EXPECT_TRUE(errors.empty());
}

TEST_F(BuildNumberTest, AMissingResourceLeavesTheValueEmptyUntilItAppears) {
    EXPECT_EQ(BuildNumber::GetSVNRevision(), "");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "");
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "");
    EXPECT_TRUE(errors.empty());
    WriteData("buildversion.txt", "build-7");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "build-7");
}

// Unlike a missing resource, which gives an empty date, a date line that cannot be parsed gives
// the fixture's clock.
TEST_F(BuildNumberTest, AnUnreadableRevisionDateIsNow) {
    WriteData("revision.txt", "Last Changed Date: someday +0000\n");
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "2024-03-07 10:00:00");
}

}  // namespace
