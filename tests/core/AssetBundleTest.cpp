/*
 * Checks the content pack format by building packs in memory and reading them back, and by feeding
 * the loader damaged bytes. A pack is a header line followed, for each asset, by a name line, a
 * size line and exactly that many bytes. Loading gives either a whole pack or null with an error
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AssetBundle.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(AssetBundleTest, APackKeepsItsAssetsByteForByteInOrder) {
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. Line breaks inside an asset must survive too, as the size alone marks its end.
    const std::string binary("\x00\n\xFF\r\n", 5);
    auto file = AssetBundle::Build({{"b.png", binary}, {"a.txt", "hello"}, {"empty", ""}});
    std::string error;
    auto pack = AssetBundle::LoadFromMemory(file, "episode1", &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->name(), "episode1");
    EXPECT_EQ(pack->GetAllAssetNames(), (std::vector<std::string>{"b.png", "a.txt", "empty"}));
    EXPECT_EQ(pack->LoadText("b.png"), binary);
    EXPECT_EQ(pack->LoadText("a.txt"), "hello");
    ASSERT_TRUE(pack->LoadAsset("empty"));
    EXPECT_TRUE(pack->LoadAsset("empty")->empty());
    EXPECT_EQ(pack->LoadAsset("c"), nullptr);
}

TEST(AssetBundleTest, BytesThatAreNoPackAreRefused) {
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a content pack"},
        {"other file", "PNG....", "not a content pack"},
        {"cut short", "VEXPACK 1\na\n10\nabc", "cut short"},
        {"no size", "VEXPACK 1\na\n", "no size"},
        {"size not a number", "VEXPACK 1\na\n-3\nabc", "no size"},
        {"huge size", "VEXPACK 1\na\n99999999999999999999\n", "no size"},
        {"no name", "VEXPACK 1\n\n1\nx", "no name"},
        {"twice", "VEXPACK 1\na\n1\nxa\n1\ny", "twice"},
        {"trailing bytes", "VEXPACK 1\na\n1\nxjunk", "no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(AssetBundle::LoadFromMemory(Bytes(c.bytes), "p", &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AssetBundleTest, AnAssetTakenBeforeUnloadingStaysReadable) {
    auto pack = AssetBundle::LoadFromMemory(AssetBundle::Build({{"a", "kept"}}), "p");
    ASSERT_TRUE(pack);
    // The handle keeps the bytes alive by itself: after Unload the pack gives out nothing more,
    // but this one stays readable.
    auto taken = pack->LoadAsset("a");
    pack->Unload(false);
    EXPECT_TRUE(pack->isUnloaded());
    EXPECT_EQ(pack->LoadAsset("a"), nullptr);
    ASSERT_TRUE(taken);
    EXPECT_EQ(std::string(taken->begin(), taken->end()), "kept");
}

}  // namespace
