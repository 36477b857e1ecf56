/*
 * Checks how resource paths turn into files, texts, sprites, sound clips and parsed templates. A
 * path is first brought to a normal form, then looked up in the data folder, exact names before
 * case-folded ones, and the answer is remembered until ForgetFiles or SetDataFolder is called.
 * Many tests therefore write a file, load it, change the folder and load again to see which answer
 * holds. Loads that fail return nothing and log one error each, which the fixture collects and the
 * tests count. The last test parses templates from strings alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

// The data folder and the log settings are global, so SetUp remembers or replaces them and
// TearDown puts them back.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives each test in the process a folder of its own, so a path remembered by an earlier
        // test cannot match a file of this one.
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("vex_res_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(root_);
        // The data folder sits one level below root_, which leaves room for a file just outside
        // it.
        fs::create_directories(root_ / "data");
        engine::Log::SetConsole(false);
        previous_ = Resources::DataFolder();
        Resources::SetDataFolder((root_ / "data").string());
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& t) {
            // Other levels are ignored, so the exact counts in the tests cover errors alone.
            if (level == engine::LogLevel::Error) errors_.push_back(t);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        Resources::SetDataFolder(previous_);
        engine::Log::SetConsole(true);
        fs::remove_all(root_);
    }
    // Creates the folders on the way and writes bytes unchanged. It goes past Resources, so
    // look-ups already remembered are not told of the change.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / "data" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path root_;
    std::string previous_;
    int listener_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(ResourcesTest, LoadsTextWithOrWithoutExtension) {
    Write("table/DaySign.csv", "a,b\n1,2\n");
    Write("config.json.android", "{\"v\":1}");
    Write("LocalizeCN.xml", "<language/>");
    // value_or turns a failed load into an empty string, which then shows up as a plain mismatch
    // instead of an exception or worse.
    EXPECT_EQ(Resources::LoadText("table/DaySign").value_or(""), "a,b\n1,2\n");
    EXPECT_EQ(Resources::LoadText("table/DaySign.csv").value_or(""), "a,b\n1,2\n");
    // The full name is tried as it stands, so an ending outside the usual ones works when it is
    // spelled out.
    EXPECT_EQ(Resources::LoadText("config.json.android").value_or(""), "{\"v\":1}");
    EXPECT_EQ(Resources::LoadText("LocalizeCN").value_or(""), "<language/>");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, PathsDifferingOnlyInCaseFindTheFile) {
    Write("table/StrIndex.xml", "<table/>");
    EXPECT_EQ(Resources::LoadText("Table/StrIndex").value_or(""), "<table/>");
    // Folder, file name and extension are each matched without regard to case.
    EXPECT_EQ(Resources::LoadText("TABLE/strindex.XML").value_or(""), "<table/>");
}

TEST_F(ResourcesTest, MissingResourceIsNullWithOneErrorLine) {
    EXPECT_FALSE(Resources::LoadText("table/Nothing").has_value());
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("UI/nothing"), nullptr);
    EXPECT_EQ(Resources::LoadAudioClip("Sound/nothing"), nullptr);
    EXPECT_EQ(errors_.size(), 4u);
    // Exists is a question, not a load: the error count stays at 4 after it.
    EXPECT_FALSE(Resources::Exists("table/Nothing"));
    EXPECT_EQ(errors_.size(), 4u);
}

TEST_F(ResourcesTest, PathsLeavingTheDataFolderAreRefused) {
    Write("inside.txt", "in");
    // The file really exists next to the data folder. A path that slipped through would return its
    // text, rather than fail for want of a file.
    std::ofstream(root_ / "secret.txt") << "secret";
    for (const char* bad : {"../secret.txt", "../secret", "/etc/passwd", "a/../../secret.txt",
                            "..\\secret.txt", "C:/secret.txt", ""}) {
        errors_.clear();
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
        // One line per refusal, the empty path included.
        EXPECT_EQ(errors_.size(), 1u) << bad;
    }
    // A "." segment stays inside the folder, so it is dropped and not refused.
    EXPECT_EQ(Resources::LoadText("./inside").value_or(""), "in");
    EXPECT_EQ(Resources::NormalizePath("a//b/./c").value_or(""), "a/b/c");
}

TEST(ResourcesPathTest, NormalFormJoinsSegmentsAndRefusesWaysOut) {
    struct Case {
        const char* path;
        const char* expected;  // nullptr: refused
    };
    // A ".." segment is refused even where the path would stay inside, as in "a/../b", while dots
    // within a name pass ("x..y", "..."). Backslashes count as separators, and a path with no
    // segment left, such as "./", is refused as well.
    const Case cases[] = {
        {"a/b/c", "a/b/c"},       {"a//b/./c", "a/b/c"},   {"a\\b\\c", "a/b/c"},
        {"./a/", "a"},            {"a/b/", "a/b"},         {"a/./", "a"},
        {"x..y/z", "x..y/z"},     {"a/...", "a/..."},      {"../a", nullptr},
        {"a/../b", nullptr},      {"a\\..\\b", nullptr}, {"/etc/passwd", nullptr},
        {"\\share\\x", nullptr}, {"~/x", nullptr},      {"C:/x", nullptr},
        {"", nullptr},            {".", nullptr},          {"/", nullptr},
        {"./", nullptr},          {"a", "a"},
    };
    for (const Case& c : cases) {
        auto got = Resources::NormalizePath(c.path);
        // The placeholder makes an unexpected refusal readable in the failure message.
        if (c.expected) EXPECT_EQ(got.value_or("<refused>"), c.expected) << c.path;
        else EXPECT_FALSE(got.has_value()) << c.path << " gave " << got.value_or("");
    }
    // The explicit length of 3 keeps the zero byte in the view; a plain literal would end after
    // "a". File functions stop at such a byte and would open another name than the one checked.
    EXPECT_FALSE(Resources::NormalizePath(std::string_view("a\0b", 3)).has_value());
}

// A sprite whose file was found is shared by later calls; one without a file is looked for
// again, and forgetting the look-ups lets a picture placed since then win.
TEST_F(ResourcesTest, NamedSpritesAreSharedOnceFoundAndFollowForgottenLookUps) {
    Write("UI/star.svg", "<svg/>");
    auto star = engine::Sprite::Named("UI/star");
    // Equal pointers: the second call hands out the same object, not an equal copy.
    EXPECT_EQ(engine::Sprite::Named("UI/star"), star);
    EXPECT_EQ(fs::path(star->file).filename(), "star.svg");

    // Named gives a sprite even without a file, with file left empty. That result is not kept as
    // final, so the next call finds the picture written in between.
    EXPECT_TRUE(engine::Sprite::Named("UI/late")->file.empty());
    Write("UI/late.svg", "<svg/>");  // not through Files: nothing is told
    EXPECT_EQ(fs::path(engine::Sprite::Named("UI/late")->file).filename(), "late.svg");

    Write("UI/star.png", "png");
    // Until this call the remembered answer would still be star.svg. The fresh look-up sees both
    // files, and the PNG is preferred.
    Resources::ForgetFiles();
    auto replaced = engine::Sprite::Named("UI/star");
    EXPECT_EQ(fs::path(replaced->file).filename(), "star.png");
    EXPECT_EQ(fs::path(star->file).filename(), "star.svg");  // a holder keeps what it got
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, SpritesAndClipsAreNamesWithOptionalFiles) {
    Write("UI/btn_ok.png", "png");
    Write("Atlas/b.png", "png");
    Write("Atlas/a.png", "png");
    Write("Atlas/readme.txt", "x");
    Write("Sound/click.ogg", "ogg");

    auto sprite = Resources::LoadSprite("UI/btn_ok");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "btn_ok");
    EXPECT_TRUE(fs::exists(sprite->file));
    // The path with its extension leads to the same cached sprite as the one without.
    EXPECT_EQ(Resources::LoadSprite("UI/btn_ok.png"), sprite);  // cached, one object

    // Unlike LoadSprite, which returns null and logs, Named accepts a name without a picture and
    // stays silent.
    auto named = engine::Sprite::Named("UI/no_image");
    EXPECT_EQ(named->name, "no_image");
    EXPECT_TRUE(named->file.empty());

    auto all = Resources::LoadAllSprites("Atlas");
    ASSERT_EQ(all.size(), 2u);
    // The result is sorted by name, although b.png was written first, and the text file is left
    // out.
    EXPECT_EQ(all[0]->name, "a");
    EXPECT_EQ(all[1]->name, "b");

    auto clip = Resources::LoadAudioClip("Sound/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "click");
    EXPECT_TRUE(engine::AudioClip::Named("Sound/silent")->file.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, TemplatesAreParsedOnceWhateverTheSpellingOfTheirPath) {
    Write("Prefabs/Panel.json", R"({"children": [{"name": "Frame"}]})");
    auto a = Resources::LoadTemplate("Prefabs/Panel");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->root().name, "Panel");  // the file name is the default root name
    ASSERT_EQ(a->root().children.size(), 1u);
    // Each spelling has the same normal form, so they share one parsed template; the pointers are
    // compared, not the contents.
    for (const char* spelling : {"Prefabs/Panel", "Prefabs/Panel.json", "./Prefabs//Panel", "Prefabs\\Panel"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(Resources::LoadTemplate(spelling), a);
    }
    EXPECT_TRUE(errors_.empty());
}

// A scene switch unloads unused assets: a parsed template stays, held or not, and is read
// again only once the file look-ups were forgotten (every change made through Files forgets
// them: FilesTest) and its path then names another file or a changed one. Sprites nobody
// holds still go.
TEST_F(ResourcesTest, TemplatesOutliveAnUnloadUntilTheirFileChanges) {
    // One change made between two loads of the same path, and the root name the second load must
    // give.
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* nameAfter;  // the root's name once loaded again; null: no template
    };
    const fs::path data = root_ / "data";
    // "Before" means the template parsed first is still used; other names mean it was read again.
    const std::vector<Case> cases = {
        {"nothing", [] {}, "Before"},
        {"look-ups forgotten, file unchanged", [] { Resources::ForgetFiles(); }, "Before"},
        {"another file written and look-ups forgotten",
         [this] {
             // Forgetting the look-ups must not be enough to parse again: the template's own file
             // is unchanged.
             Write("table/Other.json", "{}");
             Resources::ForgetFiles();
         },
         "Before"},
        {"rewritten, look-ups not forgotten", [this] { Write("prefabs/panel.json", R"({"name": "After"})"); },
         "Before"},
        {"rewritten and look-ups forgotten",
         [this] {
             Write("prefabs/panel.json", R"({"name": "After"})");
             Resources::ForgetFiles();
         },
         "After"},
        {"replaced by a file of the same size, as Files writes, and look-ups forgotten",
         [this, data] {
             // "Befor2" is as long as "Before", so comparing file sizes would not notice the
             // change. The rename swaps in a different file under the old name.
             Write("prefabs/panel.tmp", R"({"name": "Befor2"})");
             fs::rename(data / "prefabs/panel.tmp", data / "prefabs/panel.json");
             Resources::ForgetFiles();
         },
         "Befor2"},
        {"an exact name appears beside the case-folded one",
         [this] {
             // The request is for "Prefabs/panel", which until now matched the lower-case folder.
             // The exact spelling must win once the look-ups are forgotten.
             Write("Prefabs/panel.json", R"({"name": "Exact"})");
             Resources::ForgetFiles();
         },
         "Exact"},
        {"removed and look-ups forgotten",
         [data] {
             fs::remove(data / "prefabs/panel.json");
             Resources::ForgetFiles();
         },
         nullptr},
        {"the same data folder set again",
         [this, data] {
             Write("prefabs/panel.json", R"({"name": "After"})");
             // Setting a folder, even the same one, drops the remembered look-ups and also the
             // cached templates.
             Resources::SetDataFolder(data.string());
         },
         "After"},
    };
    // Run with and without a holder, since the cache has to keep the template by itself and not
    // thanks to the test's pointer.
    for (bool held : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (held ? ", held" : ", not held"));
            // Both spellings go, because an earlier case may have left the exact one, which would
            // win over the file written below.
            fs::remove_all(data / "Prefabs");
            fs::remove_all(data / "prefabs");
            Write("prefabs/panel.json", R"({"name": "Before"})");  // found without regard to case
            Write("UI/dot.svg", "<svg/>");
            // Clears what the previous case left remembered, so that the first load reads the new
            // file.
            Resources::ForgetFiles();
            auto first = Resources::LoadTemplate("Prefabs/panel");
            ASSERT_NE(first, nullptr);
            ASSERT_EQ(first->root().name, "Before");
            // Weak pointers watch the objects without keeping them alive.
            std::weak_ptr<const engine::Template> weak = first;
            std::weak_ptr<const engine::Sprite> sprite = Resources::LoadSprite("UI/dot");
            // The pointer LoadSprite returned is already gone, so the sprite lives here only
            // because the cache holds it.
            ASSERT_FALSE(sprite.expired());
            if (!held) first.reset();

            c.apply();
            Resources::UnloadUnusedAssets();
            EXPECT_TRUE(sprite.expired());
            const bool kept = c.nameAfter && std::string(c.nameAfter) == "Before";
            const bool folderSet = std::string(c.change) == "the same data folder set again";
            // Only setting the data folder lets go of a template, and it then dies only if nobody
            // holds it. In the other cases the old one outlasts the unload, even when the next
            // load will replace it.
            EXPECT_EQ(weak.expired(), !held && folderSet);

            errors_.clear();
            auto again = Resources::LoadTemplate("Prefabs/panel");
            if (!c.nameAfter) {
                EXPECT_EQ(again, nullptr);
                EXPECT_EQ(errors_.size(), 1u);
                continue;
            }
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->root().name, c.nameAfter);
            // Where the file was read again, weak.lock() gives the old template or null, and
            // neither can equal the new one.
            EXPECT_EQ(again == weak.lock(), kept);
            EXPECT_TRUE(errors_.empty());
        }
    }
}

TEST_F(ResourcesTest, TemplateThatDoesNotParseIsNullWithReason) {
    Write("Prefabs/Broken.json", "{\"name\": ");
    Write("Prefabs/BadKey.json", R"({"name": "X", "colour": 1})");
    // Valid JSON with a text where a number belongs, so the failure comes from reading the vector
    // and not from the JSON parser.
    Write("Prefabs/BadVec.json", R"({"transform": {"position": [1, "a", 0]}})");
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Broken"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/BadKey"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/BadVec"), nullptr);
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[1].find("colour"), std::string::npos);
    // The message gives the place in the tree, counted from the root node, which is what a reader
    // needs to find the bad value.
    EXPECT_NE(errors_[2].find("root.transform.position"), std::string::npos);
}

// Look-ups are remembered; each answer must stay what a fresh scan gives, asked once or
// again, and follow a switched data folder.
TEST_F(ResourcesTest, RememberedLookUpsAnswerLikeAFreshScan) {
    Write("UI/star.svg", "<svg/>");
    Write("UI/coin.svg", "<svg/>");
    Write("UI/coin.png", "png");
    // The second data folder lies inside the first and repeats some of its names, so an answer
    // carried over from the other folder would show.
    Write("Other/UI/star.png", "png");
    Write("Other/UI/gone.svg", "<svg/>");
    const fs::path first = root_ / "data";
    const fs::path second = root_ / "data" / "Other";

    struct Case {
        const char* path;
        fs::path folder;
        std::string expected;  // relative to the folder; empty: no file
    };
    // The order matters: "UI/star" is asked in the first folder, then the second, then the first
    // again, each time after a switch.
    const std::vector<Case> cases = {
        {"UI/star", first, "UI/star.svg"},
        {"ui/STAR", first, "UI/star.svg"},
        {"UI/coin.svg", first, "UI/coin.png"},  // a PNG beside the SVG wins
        {"UI/coin", first, "UI/coin.png"},
        {"UI/gone", first, ""},
        {"UI/star", second, "UI/star.png"},  // the switched folder answers, not the old one
        {"UI/gone", second, "UI/gone.svg"},
        {"UI/coin", second, ""},
        {"UI/star", first, "UI/star.svg"},  // and back
    };
    for (const Case& c : cases) {
        Resources::SetDataFolder(c.folder.string());
        std::string want = c.expected.empty() ? "" : (c.folder / c.expected).string();
        // The first round may scan the folder, the second can answer from memory; both must agree.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(c.path) + " in " + c.folder.string() + " round " + std::to_string(round));
            EXPECT_EQ(engine::Sprite::Named(c.path)->file, want);
            auto loaded = Resources::LoadSprite(c.path);
            EXPECT_EQ(loaded ? loaded->file : "", want);
        }
    }

    // Two rows have no file, UI/gone in the first folder and UI/coin in the second, each loaded in
    // two rounds: 2 x 2 = 4. Named adds none.
    EXPECT_EQ(errors_.size(), 4u);  // each missing sprite load still says so, asked again too
}

TEST_F(ResourcesTest, ExactNamesWinOverCaseFoldedOnesWhateverWasRememberedBefore) {
    Write("Board/Piece.json", "{}");
    // Two files compete for one request: "Piece.json" matches its case but needs the extension,
    // "piece" needs none but differs in case.
    Write("Board/piece", "bare");  // the bare name, in another case
    Write("Board/Tile.json", "{}");
    Write("board2/deep/Cell.svg", "<svg/>");
    const fs::path data = root_ / "data";
    const std::vector<std::string> json{".json"};
    struct Case {
        const char* path;
        std::vector<std::string> extensions;
        std::string expected;  // relative to the data folder; empty: no file
    };
    // In this order: the first case leaves a case-folded answer remembered for the second.
    const std::vector<Case> cases = {
        {"Board/Piece", {}, "Board/piece"},            // only the case-folded bare name fits
        {"Board/Piece", json, "Board/Piece.json"},     // the exact name with its extension wins
        {"BOARD/PIECE", json, "Board/piece"},          // nothing exact: folded, bare name first
        {"Board/Tile", json, "Board/Tile.json"},
        {"board/tile", json, "Board/Tile.json"},
        {"Board2/Deep/cell", {".png", ".svg"}, "board2/deep/Cell.svg"},
        {"Board/Missing", json, ""},
    };
    // The first pass meets answers remembered from one case to the next, and the second starts
    // with none, so the order of requests cannot be what makes them right.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) Resources::ForgetFiles();  // a fresh scan answers the same
        for (const Case& c : cases) {
            std::string want = c.expected.empty() ? "" : (data / c.expected).string();
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(c.path) + " pass " + std::to_string(pass) + " round " +
                             std::to_string(round));
                EXPECT_EQ(Resources::FindFile(c.path, c.extensions), want);
            }
        }
    }
    // A miss is not remembered: a file that appears later, by other means, is found.
    Write("Board/Missing.json", "{}");
    // Two passes have already asked for this path and got nothing. Remembering that miss would
    // hide the new file until the next ForgetFiles.
    EXPECT_EQ(Resources::FindFile("Board/Missing", json), (data / "Board/Missing.json").string());
}

TEST(TemplateParseTest, ReadsNodesPlacementsComponentsAndScenes) {
    std::string error;
    // One node with each kind of entry: flags, placement, a component and a child that refers to
    // another template.
    auto t = engine::Template::Parse(R"({
        "name": "Popup", "active": false, "layer": 5, "tag": "UI",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [1, 2],
                 "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "enabled": false, "color": "#ff0000"}],
        "children": [{"name": "Booster", "template": "Prefabs/ButtonBooster"}]
    })", "Prefabs/Popup", &error);
    ASSERT_NE(t, nullptr) << error;
    const auto& root = t->root();
    EXPECT_EQ(root.name, "Popup");
    EXPECT_FALSE(root.active);
    EXPECT_EQ(root.layer, 5);
    // Placement comes as either "rect" or "transform", and the key used decides this flag.
    EXPECT_TRUE(root.isRect);
    EXPECT_EQ(root.anchorMax[0], 1.0f);
    EXPECT_EQ(root.anchoredPosition[1], 2.0f);
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_FALSE(root.components[0].enabled);
    EXPECT_EQ(root.components[0].fields["color"], "#ff0000");
    // The type is taken out of the fields, so what remains is the component's own data, such as
    // the color.
    EXPECT_FALSE(root.components[0].fields.contains("type"));
    // The nested template is kept as a path in the child node.
    EXPECT_EQ(root.children[0].templatePath, "Prefabs/ButtonBooster");

    auto scene = engine::Template::ParseScene(R"({"roots": [{"name": "A"}, {"name": "B"}]})",
                                              "Scenes/Lobby", &error);
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_TRUE(scene->isScene());
    // A scene may have several roots, where a template has a single one.
    EXPECT_EQ(scene->roots().size(), 2u);

    // A node cannot have both placements, so having the two keys is an error even when they are
    // empty.
    EXPECT_EQ(engine::Template::Parse(R"({"transform": {}, "rect": {}})", "x", &error), nullptr);
    EXPECT_EQ(engine::Template::Parse(R"({"components": [{"enabled": true}]})", "x", &error),
              nullptr);
    // The reason names the key that the component lacks.
    EXPECT_NE(error.find("type"), std::string::npos);
    // A node that stands for another template may not list children of its own; the parse is
    // refused rather than dropping one of the two.
    EXPECT_EQ(engine::Template::Parse(
                  R"({"template": "Prefabs/A", "children": [{"name": "x"}]})", "x", &error),
              nullptr);
}

}  // namespace
