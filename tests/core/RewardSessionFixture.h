#pragma once
// The reward-server client against the local reward server, in-process on a loopback port:
// a fresh store, a fixed clock, the settings pointing the server list at that port (127.0.0.1
// a test host), the red-packet view layer and the delayed-action timer in place, and every
// request the server receives recorded with its deciphered body. Endpoints can be scripted
// per test; unscripted ones answer as the local server does.
//
// Time: Settle() runs frames of no time until every HTTP reply has been handled (bounded by
// a minute of real time, room for a loaded machine); Advance() moves game time frame by frame and settles after
// every frame that left a request in flight, so the timing of the session is exact.
#include <atomic>
#include <chrono>
#include <ctime>
#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "core/HttpHelper.h"
#include "core/RedPacketData.h"
#include "core/TimeManager.h"
#include "engine/GameObject.h"
#include "engine/platform/Settings.h"
#include "monetization/AppsFlyerTrackerCallbacks.h"
#include "redpacket/ButtonRedPacket.h"
#include "tools/reward-server/RewardServer.h"
#include "ui/ViewContoller.h"

class RewardSessionTest : public StoreTest {
protected:
    static constexpr const char* kPassword = "q7Vm2XrL9tKw4Zp";
    static constexpr const char* kWheelSecKey = "t3Wd9KqZ5mRx2Lb";

    struct Received {
        std::string endpoint;
        nlohmann::json body;
    };
    using Script = std::function<rewardserver::Reply(rewardserver::EndpointCall&)>;

    // One server for the suite (its idle connections would make every stop wait); each test
    // has a fresh device, so a fresh player.
    static void SetUpTestSuite() {
        rewardserver::RewardServer::Options options;
        options.settings.encryptPassword = kPassword;
        options.settings.wheelSecKey = kWheelSecKey;
        if (suiteSettings) suiteSettings(options.settings);
        options.clock = [] { return std::chrono::system_clock::now() + std::chrono::seconds(serverClockShift_.load()); };
        server_ = std::make_unique<rewardserver::RewardServer>(std::move(options));
        for (const char* name : {"getserverlist.php", "queryredeemban.php", "login.php", "heartbeat.php",
                                 "getnoticelist.php", "queryversionupdate.php", "event.php", "getsigndata.php",
                                 "updateevent.php", "getbonusdata.php", "phonesign.php", "getlevelprizedata.php",
                                 "getpiececollectdata.php", "getredeemrecord.php", "redeem.php", "rebornscore.php",
                                 "claimlevelprize.php", "getvideobuffdata.php", "bindweixin.php",
                                 "queryauthentication.php", "sign.php", "getcashsigndata.php", "cashsign.php",
                                 "getinvitedata.php", "bindinvitecode.php", "getcommissionprizerecord.php",
                                 "claimcommissionprize.php",
                                 "claimdailybonusprize.php", "claimpoint.php", "createbonuspiece.php",
                                 "redeembonus.php", "getrankinglist.php",
                                 "getpiecefrompool.php", "rotatecollectwheel.php", "redeempieceprize.php",
                                 "getwheeldata.php", "rotatewheel.php",
                                 "getscratchdata.php", "scratchcard.php", "claimscratchprize.php",
                                 "redeemscratch.php", "getredeemscratchrecord.php",
                                 "rotatephonewheel.php",
                                 "getcatchdata.php", "exchangecatchnumber.php", "settleprecatch.php", "getprecatch.php",
                                 "getcatchwinningrecord.php",
                                 "getguessdata.php", "submitnumber.php", "getguesswinningrecord.php", "settlepreguess.php"})
            Wrap(name);
        for (const char* name : {"getchallengedata.php", "signupchallenge.php", "checkinchallenge.php",
                                 "claimchallengeprize.php", "redeemchallenge.php", "getredeemchallengerecord.php"})
            Wrap(name);
        server_->Start(0);
    }
    static void TearDownTestSuite() {
        server_->Stop();
        server_.reset();
    }

    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(server_ && server_->Running()) << (server_ ? server_->Error() : "no server");
        serverClockShift_ = 0;
        {
            std::lock_guard lock(mutex_);
            scripts_.clear();
            once_.clear();
            received_.clear();
            lines_.clear();
        }
        // The requests that follow a login answer nothing unless a test says otherwise.
        for (const char* name : {"event.php", "getsigndata.php", "updateevent.php"})
            Answer(name, {{"result", "none"}});
        allListener_ = engine::Log::AddListener([](engine::LogLevel, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });

        AppsFlyerTrackerCallbacks::isCallBack = false;
        AppsFlyerTrackerCallbacks::media_source = AppsFlyerTrackerCallbacks::Organic;
        engine::Settings::Set("reward.encryptPassword", kPassword);
        engine::Settings::Set("reward.wheelSecKey", kWheelSecKey);
        engine::Settings::Set("reward.isOfficial", false);
        engine::Settings::Set("reward.isPrintLog", false);
        engine::Settings::Set("reward.testServerListHost", "127.0.0.1:" + std::to_string(server_->Port()));
        engine::Settings::Set("reward.testHosts", engine::Json::array({"127.0.0.1"}));

        engine::GameObject* layer = engine::GameObject::Create("ViewLayer");
        ViewContoller::_instance = layer->AddComponent<ViewContoller>();
        engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    }

    void TearDown() override {
        engine::Log::RemoveListener(allListener_);
        engine::Settings::Load();
        StoreTest::TearDown();
    }

    // ---- the server ----

    // The server's clock at this local time of today (its slots and days follow it); the
    // system clock again from the next test on.
    static void ServerClockAt(int hour, int minute) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        serverClockShift_ = (hour * 3600 + minute * 60) - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    }
    // Answers this endpoint with the script from now on.
    static void ScriptEndpoint(const std::string& name, Script script) {
        std::lock_guard lock(mutex_);
        scripts_[name] = std::move(script);
    }
    // Serves these endpoints of a group by their real handlers, over the server's settings as
    // `tweak` changes them (a test's own prizes, limits or sections, read when each call comes).
    static void ServeWithSettings(void (*registerGroup)(rewardserver::EndpointTable&),
                                  std::initializer_list<const char*> names,
                                  std::function<void(rewardserver::ServerSettings&)> tweak) {
        rewardserver::EndpointTable real;
        registerGroup(real);
        for (const char* name : names) {
            rewardserver::EndpointHandler handler = real.Find(name)->handler;
            ScriptEndpoint(name, [handler, tweak](rewardserver::EndpointCall& call) {
                rewardserver::ServerSettings settings = call.settings;
                tweak(settings);
                rewardserver::EndpointCall mine{call.endpoint, call.method,   call.body,      call.player, call.store,
                                                settings,      call.switches, call.urlPrefix, call.now};
                return handler(mine);
            });
        }
    }
    // Answers with this JSON body.
    static void Answer(const std::string& name, nlohmann::json body, int status = 200) {
        ScriptEndpoint(name, [body, status](rewardserver::EndpointCall&) { return rewardserver::Reply{status, body}; });
    }
    // Answers the next request of this endpoint only with this body.
    static void AnswerOnce(const std::string& name, nlohmann::json body) {
        std::lock_guard lock(mutex_);
        once_[name].push_back(std::move(body));
    }
    // The local server's own login, with these reply members replaced.
    static void LoginWith(nlohmann::json members) {
        rewardserver::EndpointHandler original = originals_["login.php"];
        ScriptEndpoint("login.php", [original, members](rewardserver::EndpointCall& call) {
            rewardserver::Reply reply = original(call);
            if (reply.body.value("result", "") == "success")
                for (auto it = members.begin(); it != members.end(); ++it) reply.body[it.key()] = it.value();
            return reply;
        });
    }
    // Answers with a body that is no JSON object.
    static void AnswerGarbage(const std::string& name) { Answer(name, "Service temporarily unavailable"); }

    int Count(const std::string& name) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& r : received_) n += r.endpoint == name;
        return n;
    }
    std::vector<Received> ReceivedOf(const std::string& name) {
        std::lock_guard lock(mutex_);
        std::vector<Received> out;
        for (const auto& r : received_)
            if (r.endpoint == name) out.push_back(r);
        return out;
    }

    // ---- the client ----

    RedPacketData* StartClient() {
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        return host->AddComponent<RedPacketData>();
    }
    // Lets the login go ahead without waiting for attribution data.
    static void AttributionKnown() { AppsFlyerTrackerCallbacks::isCallBack = true; }
    // Logs in on the local server (attribution known) and returns the client.
    RedPacketData* LoggedIn() {
        AttributionKnown();
        RedPacketData* client = StartClient();
        Settle();
        return client;
    }

    // Frames of no time until the HTTP replies are in and handled.
    static void Settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int idle = 0;
        while (idle < 3 && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::RunFrame(0.0);
            idle = HttpHelper::IsBusy() ? 0 : idle + 1;
            if (idle == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Game time in frames of 1/50 s; a request sent in a frame is answered before the next,
    // so replies come at the game time they were sent.
    static void Advance(double seconds) {
        const long frames = std::lround(seconds * 50.0);
        for (long i = 0; i < frames; ++i) {
            engine::Engine::RunFrame(1.0 / 50.0);
            if (HttpHelper::IsBusy()) Settle();
        }
        Settle();
    }

    // ---- the log ----

    int LinesWith(const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }
    bool AnyLineWith(const std::string& part) { return LinesWith(part) > 0; }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    static inline std::unique_ptr<rewardserver::RewardServer> server_;
    // A suite whose server needs other settings sets this before SetUpTestSuite runs.
    static inline std::function<void(rewardserver::ServerSettings&)> suiteSettings;

private:
    static void Wrap(const std::string& name) {
        const rewardserver::Endpoint* found = server_->Endpoints().Find(name);
        rewardserver::EndpointOptions options = found ? found->options : rewardserver::EndpointOptions{};
        // The requests after a login answer "none" by default whatever the session.
        if (name == "event.php" || name == "getsigndata.php" || name == "updateevent.php") options.session = false;
        rewardserver::EndpointHandler original = found ? found->handler : rewardserver::EndpointHandler{};
        originals_[name] = original;
        server_->Endpoints().Add(name, options, [name, original](rewardserver::EndpointCall& call) {
            Script script;
            {
                std::lock_guard lock(mutex_);
                received_.push_back({name, call.body});
                auto& queue = once_[name];
                if (!queue.empty()) {
                    nlohmann::json body = queue.front();
                    queue.pop_front();
                    return rewardserver::Reply{200, body};
                }
                auto it = scripts_.find(name);
                if (it != scripts_.end()) script = it->second;
            }
            if (script) return script(call);
            if (original) return original(call);
            return rewardserver::Reply{200, {{"result", "none"}}};
        });
    }

    static inline std::atomic<long long> serverClockShift_{0};
    static inline std::mutex mutex_;
    static inline std::map<std::string, Script> scripts_;
    static inline std::map<std::string, std::deque<nlohmann::json>> once_;
    static inline std::map<std::string, rewardserver::EndpointHandler> originals_;
    static inline std::vector<Received> received_;
    static inline std::vector<std::string> lines_;
    int allListener_ = 0;
};
