// Every sound the game asks for has a file to play: each clip of the SFX table, each clip and
// music set the code plays by name, and the sets and clips the game's screens name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "core/SoundSFX.h"
#include "engine/platform/SoundManager.h"
#include "tests/core/StoreFixture.h"

namespace {

// The names the sources play by literal: SoundSFX::Play("..."), PlaySFX*("..."),
// PlayCappedSFX("..."), PlayMusic("...").
std::set<std::string> NamesPlayedInTheSources() {
    std::set<std::string> names;
    const std::regex call(R"re((?:SoundSFX::Play|SoundManager::PlaySFX\w*|PlayCappedSFX|SoundManager::PlayMusic)\(\s*"([^"]+)")re");
    for (const char* dir : {"core", "board", "ui", "screens", "monetization", "redpacket", "activities", "maptool", "app"}) {
        const std::filesystem::path root = std::filesystem::path(VEX_SOURCE_DIR) / dir;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) names.insert((*m)[1]);
        }
    }
    return names;
}

bool Playable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    const std::string magic(head, 4);
    return in && (magic == "RIFF" || magic == "OggS") && std::filesystem::file_size(file) > 1000;
}

class SoundClipFilesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::SoundManager::Reset();
    }
    void TearDown() override {
        engine::SoundManager::Reset();
        StoreTest::TearDown();
    }
};

}  // namespace

TEST_F(SoundClipFilesTest, EverySoundTheGameAsksForHasAPlayableFile) {
    std::set<std::string> names;
    for (const auto& [index, clip] : SoundSFX::dicString) names.insert(clip);
    EXPECT_EQ(names.size(), 86u) << "93 indices, the eight goal starts share one clip";
    const std::set<std::string> byName = NamesPlayedInTheSources();
    EXPECT_TRUE(byName.count("Lobby")) << "the lobby's music set is played by name";
    names.insert(byName.begin(), byName.end());
    // The lucky wheel's clips and the level's music set ("BGM").
    for (const char* n : {"QM_Lobby_wheel_loop", "QM_Lobby_wheel_end", "Lobby", "BGM"}) names.insert(n);
    for (const std::string& name : names) {
        const std::string file = engine::SoundManager::ClipFile(name);
        EXPECT_FALSE(file.empty()) << name << " has no file";
        if (!file.empty()) {
            EXPECT_TRUE(Playable(file)) << name << ": " << file;
        }
    }
}
