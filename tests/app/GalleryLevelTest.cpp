// The gallery's "level:N": any shipped level opens by its number as --level opens it; a name
// that is not of that form is no level, and a number past the tables is refused by name.
#include <gtest/gtest.h>

#include <string>

#include "app/LeanBoot.h"
#include "board/level/MapData.h"
#include "engine/Engine.h"
#include "tests/core/StoreFixture.h"

namespace {

class GalleryLevelTest : public StoreTest {};

TEST_F(GalleryLevelTest, TheNumberOfALevelName) {
    struct Case {
        const char* name;
        int level;
    } cases[] = {
        {"level:640", 640}, {"level:1", 1},   {"level:0", 0},        {"level:", 0},      {"level:12a", 0},
        {"level:-3", 0},    {"level:12345", 0}, {"lobby:695", 0},    {"Level:5", 0},     {"level:flight", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(app::GalleryLevelNumber(c.name), c.level) << c.name;
}

TEST_F(GalleryLevelTest, AShippedLevelOpensAndOnePastTheTablesIsRefused) {
    std::string error;
    ASSERT_TRUE(app::ShowGalleryEntry("level:640", error)) << error;
    engine::Engine::RunFor(1.0, 50.0);
    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(MapData::main->gid, 640);

    engine::Engine::Reset();
    error.clear();
    EXPECT_FALSE(app::ShowGalleryEntry("level:701", error));
    EXPECT_NE(error.find("level 701"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(app::ShowGalleryEntry("level:x", error));
    EXPECT_NE(error.find("no gallery entry"), std::string::npos) << error;
}

}  // namespace
