/*
 * Checks how the JSON list of content packs is parsed into names, hashes and dependencies. A
 * well-formed text is queried through the getters, a faulty entry is dropped with one logged error
 * while its neighbours stay, and a text without a usable bundles object gives no manifest at all.
 * The error list comes from the fixture and shows how many entries were refused.
 */
#include <string>
#include <vector>

#include "CoreEngineFixture.h"
#include "core/AssetBundleManifest.h"

namespace {

// A well-formed hash is 64 characters long; the cases below show that a short one and one in
// capitals are refused.
const std::string kHash(64, 'a');

class AssetBundleManifestTest : public CoreEngineTest {};

TEST_F(AssetBundleManifestTest, PacksHashesAndDependenciesAreReadInOrder) {
    auto manifest = AssetBundleManifest::Parse(R"({"bundles": {
        "episode2": {"hash": ")" + kHash + R"(", "dependencies": ["fx", "common"]},
        "common": {"hash": ")" + std::string(64, '0') + R"("},
        "ui.hd": {"hash": ")" + kHash + R"(", "dependencies": []}}})");
    ASSERT_TRUE(manifest);
    // The order is that of the text, not alphabetical: episode2 stays before common. A dot in the
    // name marks a variant.
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"episode2", "common", "ui.hd"}));
    EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(), std::vector<std::string>{"ui.hd"});
    EXPECT_EQ(manifest->GetAllDependencies("episode2"), (std::vector<std::string>{"fx", "common"}));
    EXPECT_TRUE(manifest->GetAllDependencies("common").empty());
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
    EXPECT_EQ(manifest->GetAssetBundleHash("common"), std::string(64, '0'));
    EXPECT_EQ(manifest->GetAssetBundleHash("unknown"), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetBundleManifestTest, EntriesThatCouldChangeAnAddressOrAreMalformedAreLeftOut) {
    const std::vector<std::string> bad = {
        R"("../secret": {"hash": "H"})",
        R"("a/b": {"hash": "H"})",
        R"(".hidden": {"hash": "H"})",
        R"("a?x=1": {"hash": "H"})",
        R"("short": {"hash": "abc"})",
        R"("upper": {"hash": ")" + std::string(64, 'A') + R"("})",
        R"("nohash": {})",
        R"("deps": {"hash": "H", "dependencies": "common"})",
        R"("baddep": {"hash": "H", "dependencies": ["../x"]})",
        R"("self": {"hash": "H", "dependencies": ["self"]})",
        R"("notobject": 5)",
    };
    for (std::string entry : bad) {
        SCOPED_TRACE(entry);
        // "H" stands in for a valid hash and is filled in here, so each entry is refused for the
        // one fault it shows and not for its hash.
        for (size_t at; (at = entry.find("\"H\"")) != std::string::npos;) entry.replace(at, 3, "\"" + kHash + "\"");
        errors.clear();
        // The good entry comes after the bad one, which proves that parsing carries on past a
        // refused entry.
        auto manifest = AssetBundleManifest::Parse("{\"bundles\": {" + entry + ", \"good\": {\"hash\": \"" + kHash +
                                                   "\"}}}");
        ASSERT_TRUE(manifest);
        EXPECT_EQ(manifest->GetAllAssetBundles(), std::vector<std::string>{"good"});
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(AssetBundleManifestTest, TextThatIsNoManifestGivesNone) {
    for (const char* text : {"", "[]", "{\"bundles\": []}", "{\"other\": {}}", "{"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AssetBundleManifest::Parse(text), nullptr);
    }
}

}  // namespace
