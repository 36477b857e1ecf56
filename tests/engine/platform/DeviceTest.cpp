/*
 * Checks what the program learns about its device: a lasting id, the user's language, application
 * facts, screen size and reachability. The id belongs to the persistent data folder, so the tests
 * switch folders and also ask a forked process to see what a later run would find. Language and
 * application facts come from the settings, with the language falling back to the environment. All
 * of this is state of the whole process, so each test or the fixture puts back what it changed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "PlatformTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

using engine::Device;
using engine::SystemLanguage;
using platform_test::TempFolder;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = engine::Paths::PersistentDataPath(); }
    // Reloading the settings drops the values a test set in memory, so they do not reach the next
    // test.
    void TearDown() override {
        engine::Paths::SetPersistentDataPath(previous_);
        engine::Settings::Load();
    }
    std::string previous_;
};

// The device id a fresh process finds on the folder.
std::string IdInChildProcess(const std::string& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    pid_t pid = ::fork();
    // The child answers only through the pipe and leaves with _exit, so it runs neither the
    // remaining tests nor the exit handlers inherited from the parent.
    if (pid == 0) {
        ::close(fds[0]);
        engine::Paths::SetPersistentDataPath(folder);
        std::string id = Device::UniqueDeviceId();
        ssize_t n = ::write(fds[1], id.data(), id.size());
        ::_exit(n == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    // The read loop ends only when no write end is open, which is why the parent closes its own
    // copy first.
    std::string out;
    char buf[128];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    // Waiting reaps the child. The caller judges by the returned text, which is empty if the child
    // wrote nothing.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

}  // namespace

TEST_F(DeviceTest, TheDeviceIdIsMadeOnceAndKeptInTheFolder) {
    TempFolder a, b;
    engine::Paths::SetPersistentDataPath(a.path());
    std::string id = Device::UniqueDeviceId();
    // The form of a random UUID: the third group starts with 4 and the fourth with 8, 9, a or b,
    // all in lower case.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(Device::UniqueDeviceId(), id);
    EXPECT_EQ(engine::Files::ReadText(a / "device.id").value_or(""), id);

    engine::Paths::SetPersistentDataPath(b.path());
    std::string other = Device::UniqueDeviceId();
    EXPECT_NE(other, id) << "another folder is another install";

    // Going back must give the first folder's own id, not the one last handed out for the other
    // folder.
    engine::Paths::SetPersistentDataPath(a.path());
    EXPECT_EQ(Device::UniqueDeviceId(), id) << "read back from the folder";
    EXPECT_EQ(IdInChildProcess(a.path()), id) << "the next run finds the same id";
    EXPECT_EQ(IdInChildProcess(b.path()), other);
}

TEST_F(DeviceTest, AnUnreadableStoredIdIsReplaced) {
    TempFolder a;
    // Written before the folder is selected, so the first request for an id meets the bad text.
    engine::Files::WriteText(a / "device.id", "not/an id");
    platform_test::ErrorLog errors;
    engine::Paths::SetPersistentDataPath(a.path());
    std::string id = Device::UniqueDeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(engine::Files::ReadText(a / "device.id").value_or(""), id);
    EXPECT_EQ(errors.Count(), 1u);
}

TEST_F(DeviceTest, LanguagesFromNamesCodesAndLocales) {
    struct Case {
        const char* text;
        SystemLanguage language;
        const char* name;
    };
    // The codeset after a dot and the modifier after an at sign do not affect the result. For
    // Chinese, the region or script decides between simplified and traditional, and the C and
    // POSIX locales count as English.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English, "English"},
        {"English", SystemLanguage::English, "English"},
        {"fr", SystemLanguage::French, "French"},
        {"de_DE@euro", SystemLanguage::German, "German"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "ChineseSimplified"},
        {"zh_TW", SystemLanguage::ChineseTraditional, "ChineseTraditional"},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional, "ChineseTraditional"},
        {"ja_JP", SystemLanguage::Japanese, "Japanese"},
        {"ko", SystemLanguage::Korean, "Korean"},
        {"pt_BR", SystemLanguage::Portuguese, "Portuguese"},
        {"nb_NO", SystemLanguage::Norwegian, "Norwegian"},
        {"C.UTF-8", SystemLanguage::English, "English"},
        {"POSIX", SystemLanguage::English, "English"},
        {"xx_YY", SystemLanguage::Unknown, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Device::ParseLanguage(c.text), c.language);
        EXPECT_EQ(Device::LanguageName(c.language), c.name);
    }
    // Pins the numeric values, so inserting or reordering languages in the enum fails here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Spanish), 34);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
}

TEST_F(DeviceTest, SystemLanguageFromSettingsElseTheEnvironment) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // Kept apart from the text, because a variable that was unset must be unset again and not left
    // empty.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    // An empty setting counts as none, which leaves the choice to the environment.
    engine::Settings::Set("device.systemLanguage", "");
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::French);
    EXPECT_EQ(Device::SystemLanguageCode(), "fr");
    EXPECT_EQ(Device::SystemLanguageName(), "French");
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguageCode(), "ja") << "LC_ALL comes before LANG";
    // LC_ALL still says Japanese at this point, so the result shows that the setting wins over the
    // environment.
    engine::Settings::Set("device.systemLanguage", "zh_CN");
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Device::SystemLanguageCode(), "zh");
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    // With neither a setting nor a locale variable, English is the fallback.
    engine::Settings::Set("device.systemLanguage", "");
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::English);
    ::setenv("LANG", "xx_YY", 1);
    // The code is taken from the locale even when the language itself is not a known one.
    EXPECT_EQ(Device::SystemLanguageCode(), "xx");
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST_F(DeviceTest, FactsFromSettingsScreenAndReachability) {
    engine::Settings::Set("device.appId", "com.example.app");
    engine::Settings::Set("device.version", "2.3.4");
    engine::Settings::Set("device.platform", "Desktop");
    engine::Settings::Set("device.advertisingId", "ad-1");
    EXPECT_EQ(Device::AppId(), "com.example.app");
    EXPECT_EQ(Device::AppVersion(), "2.3.4");
    EXPECT_EQ(Device::PlatformName(), "Desktop");
    EXPECT_EQ(Device::AdvertisingId(), "ad-1");
    engine::Settings::Load();
    EXPECT_EQ(Device::AdvertisingId(), "");

    EXPECT_EQ(Device::ScreenWidth(), 640);
    EXPECT_EQ(Device::ScreenHeight(), 1136);
    Device::SetScreenSize(1080, 1920);
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    // A zero width refuses the whole call, so the height of 5 is not taken either.
    Device::SetScreenSize(0, 5);
    EXPECT_EQ(Device::ScreenHeight(), 1920) << "refused";
    // The fixture does not restore the screen size, so the test does it here for those that
    // follow.
    Device::SetScreenSize(640, 1136);

    EXPECT_EQ(Device::InternetReachability(), engine::Reachability::ViaLocalNetwork);
    Device::SetInternetReachability(engine::Reachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), engine::Reachability::NotReachable);
    Device::SetInternetReachability(engine::Reachability::ViaLocalNetwork);
}
