#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "core/DataManager.h"
#include "core/IRVManager.h"
#include "core/InternetSyn.h"
#include "core/RuntimeHelper.h"
#include "core/TimeManager.h"
#include "engine/GameObject.h"
#include "engine/platform/Device.h"
#include "tests/support/LoopbackPort.h"

namespace {

// A daytime server on a loopback port: every connection gets the reply and is closed, or,
// when silent, is held open without a byte until the server stops.
class DaytimeServer {
public:
    explicit DaytimeServer(std::string reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
        fd_ = testsupport::ListenOnLoopback(16, &port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~DaytimeServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(fd_);
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) != 1) continue;
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            if (silent_) {
                held_.push_back(client);
                continue;
            }
            (void)!::write(client, reply_.data(), reply_.size());
            ::close(client);
        }
    }

    std::string reply_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<int> held_;
    std::thread thread_;
};

using testsupport::ClosedLoopbackPort;

const char* kNistLine = "\n61391 26-12-17 08:05:09 50 0 0 616.8 UTC(NIST) * \n";

class InternetSynTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        listener_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
        RuntimeHelper::Init();
        engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        engine::Settings::Set("networkTime.connectTimeoutMs", 500);
        engine::Settings::Set("networkTime.receiveTimeoutMs", 300);
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::Settings::Load();
        StoreTest::TearDown();
    }

    static void Servers(std::vector<std::string> hosts, int port) {
        engine::Settings::Set("networkTime.hosts", engine::Json(hosts));
        engine::Settings::Set("networkTime.port", port);
    }
    // Frames of no game time until the condition holds (bounded real time, with room for a
    // loaded machine: only a fault reaches the bound).
    static bool Wait(const std::function<bool()>& done, double realSeconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::RunFrame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Engine::RunFrames(2, 0.0);
        return true;
    }
    // Frames of 1/50 s of game time until the condition holds (bounded real time): a retry
    // comes whenever the worker's outcome was handed over, however late on a loaded machine.
    static bool RunUntil(const std::function<bool()>& done, double realSeconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::RunFrame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Engine::RunFrames(2, 0.0);
        return true;
    }
    int LinesWith(const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

}  // namespace

TEST(InternetSynReply, DateAndTimeComeFromTheSecondAndThirdParts) {
    struct Case {
        const char* reply;
        const char* expected;  // null: no result
    } cases[] = {
        {"\n61391 26-12-17 08:05:09 50 0 0 616.8 UTC(NIST) * \n", "2026-12-17 08:05:09"},
        {"x 2026-12-17 08:05:09", "2026-12-17 08:05:09"},
        {"x 20-01-02 03:04:05\r\n", "2020-01-02 03:04:05"},
        {"x 26-12-17 23:59:59 extra", "2026-12-17 23:59:59"},
        {"only two", nullptr},
        {"x 26-12-17", nullptr},
        {"Thu Dec 17 08:05:09 2026", nullptr},
        {"x 26-13-40 08:05:09", nullptr},
        {"x  26-12-17 08:05:09", nullptr},  // a double space makes an empty part
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<engine::DateTime> when = InternetSyn::ParseDaytimeReply(c.reply);
        if (!c.expected) {
            EXPECT_FALSE(when) << c.reply;
            continue;
        }
        ASSERT_TRUE(when) << c.reply;
        EXPECT_EQ(when->ToString(), c.expected);
    }
}

TEST_F(InternetSynTest, FirstSyncStoresTheFirstInternetTimeLaterOnesMoveThePassTime) {
    {
        DaytimeServer server(kNistLine);
        Servers({"127.0.0.1"}, server.Port());
        InternetSyn sync;
        sync.synTimeLegal();
        ASSERT_TRUE(Wait([] { return DataManager::IsInternetTimeInit(); }));
        EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::InternetFirstSaveTimeKey), "2026-12-17 08:05:09");
        EXPECT_EQ(LinesWith(" InternetSyn 2026-12-17 08:05:09"), 1);
        EXPECT_EQ(LinesWith(" host = 127.0.0.1"), 1);
        EXPECT_EQ(server.Connections(), 1);
    }
    DaytimeServer later("\n61391 26-12-17 08:05:19 50 0 0 616.8 UTC(NIST) * \n");
    Servers({"127.0.0.1"}, later.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    ASSERT_TRUE(Wait([&] { return LinesWith(" InternetSyn 2026-12-17 08:05:19") == 1 && !sync.IsRunning(); }));
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::InternetFirstSaveTimeKey), "2026-12-17 08:05:09");
    // The subscription clock: the first login time plus the internet time passed since.
    EXPECT_EQ(DataManager::subscribeTime.ToString(), "2024-03-07 10:00:10");
}

TEST_F(InternetSynTest, AnUnresolvableServerIsSkippedWithinTheRound) {
    DaytimeServer server(kNistLine);
    Servers({"", "127.0.0.1"}, server.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    ASSERT_TRUE(Wait([] { return DataManager::IsInternetTimeInit(); }));
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(LinesWith("Time server connection failed!"), 0);
}

TEST_F(InternetSynTest, WithoutAnyServerTheSyncFailsFastAndStartsAgainFiveSecondsLater) {
    Servers({"127.0.0.1"}, ClosedLoopbackPort());
    // A refused connection ends the round at once: a sync that waited for the connect limit
    // instead would take its five rounds of ten minutes.
    engine::Settings::Set("networkTime.connectTimeoutMs", 600'000);
    InternetSyn sync;
    sync.synTimeLegal();
    ASSERT_TRUE(Wait([&] { return !sync.IsRunning(); }));
    // One line for the whole failed sync, not one per round.
    EXPECT_EQ(LinesWith("Time server connection failed! "), 1);
    EXPECT_EQ(LinesWith("network-time sync started"), 1);
    engine::Engine::RunFor(4.9);
    ASSERT_FALSE(Wait([&] { return LinesWith("Time server connection failed! ") == 2; }, 0.2));
    engine::Engine::RunFor(0.2);
    ASSERT_TRUE(Wait([&] { return LinesWith("Time server connection failed! ") == 2; }));
    EXPECT_FALSE(DataManager::IsInternetTimeInit());
}

// A time server that never answers: the failure is logged at a falling rate (1st, 2nd, 4th,
// 8th sync, ...) and the game says once that it is offline; an answer ends the outage.
TEST_F(InternetSynTest, ARepeatingFailureIsLoggedAtAFallingRateAndOfflineOnce) {
    DaytimeServer bad("two parts");
    Servers({"127.0.0.1"}, bad.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    const int rounds = InternetSyn::MaxRounds;
    // The first sync's worker ends after handing its outcome over.
    ASSERT_TRUE(Wait([&] { return !sync.IsRunning(); }));
    ASSERT_EQ(bad.Connections(), rounds);
    ASSERT_EQ(LinesWith("network time is offline"), 1);
    for (int syncs = 2; syncs <= 12; ++syncs) {
        // Each retry comes 5 s of game time after the outcome of the sync before it.
        ASSERT_TRUE(RunUntil([&] { return bad.Connections() == syncs * rounds; }));
        ASSERT_EQ(LinesWith("network time is offline"), 1);
    }
    // 12 failed syncs: logged at the 1st, 2nd, 4th and 8th.
    EXPECT_EQ(LinesWith("reply is unreadable"), 4);
    EXPECT_EQ(LinesWith("reply is unreadable (8 times in a row)"), 1);
    EXPECT_EQ(LinesWith("network time is offline"), 1);
    EXPECT_EQ(LinesWith("network-time sync started"), 1);

    DaytimeServer good("60000 26-12-17 08:05:09 00 0 0 0.0 UTC(NIST) *");
    Servers({"127.0.0.1"}, good.Port());
    ASSERT_TRUE(RunUntil([] { return DataManager::IsInternetTimeInit(); }));
    EXPECT_EQ(LinesWith("network time is back"), 1);
}

TEST_F(InternetSynTest, ShortRepliesGiveNoResultAndTheSyncIsRepeated) {
    DaytimeServer server("two parts");
    Servers({"127.0.0.1"}, server.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    ASSERT_TRUE(Wait([&] { return !sync.IsRunning(); }));
    EXPECT_EQ(server.Connections(), InternetSyn::MaxRounds);
    EXPECT_EQ(LinesWith("reply is unreadable"), 1);
    engine::Engine::RunFor(5.02);
    ASSERT_TRUE(Wait([&] { return server.Connections() == 2 * InternetSyn::MaxRounds; }));
}

TEST_F(InternetSynTest, ASilentServerNeverBlocksTheMainThread) {
    DaytimeServer server("", true);
    Servers({"127.0.0.1"}, server.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    // Back while its worker still waits for the silent server.
    EXPECT_TRUE(sync.IsRunning());
    ASSERT_TRUE(Wait([&] { return !sync.IsRunning(); }));
    EXPECT_EQ(server.Connections(), InternetSyn::MaxRounds);
    EXPECT_EQ(LinesWith("receiving failed"), 1);  // one line for the failed sync
}

TEST_F(InternetSynTest, AWorkerOfAResetEngineEndsWithoutPosting) {
    DaytimeServer server("", true);
    Servers({"127.0.0.1"}, server.Port());
    InternetSyn sync;
    sync.synTimeLegal();
    engine::Engine::Reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sync.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(sync.IsRunning());
    EXPECT_EQ(LinesWith("Using RunOnMainThread without initializing Helper."), 0);
    EXPECT_EQ(LinesWith("receiving failed"), 0);
}

TEST_F(InternetSynTest, AnEmptyServerListTurnsTheSyncOff) {
    Servers({}, 13);
    InternetSyn sync;
    sync.synTimeLegal();
    EXPECT_FALSE(sync.IsRunning());
    EXPECT_EQ(LinesWith("network time is off"), 1);
}

TEST_F(InternetSynTest, TheNetworkCheckAlwaysReportsAVerifiedConnection) {
    EXPECT_EQ(IRVManager::Instance()->CurrentNetStatus(), IRVManager::NetworkVerified);
    engine::Device::SetInternetReachability(engine::Reachability::NotReachable);
    EXPECT_FALSE(InternetSyn::NetAvailable());
    EXPECT_EQ(IRVManager::Instance()->CurrentNetStatus(), 4);
    engine::Device::SetInternetReachability(engine::Reachability::ViaLocalNetwork);
    EXPECT_TRUE(InternetSyn::NetAvailable());
}
