#pragma once
// The reward client against the local server's own player events and task list (its task
// table, bounds and credited event keys), with the session checked as the server checks it.
#include <string>

#include "activities/PlayerEventOutbox.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/ServerSettings.h"
#include "tests/support/ViewLayerTest.h"

class TaskServerTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        rewardserver::EndpointTable real;
        rewardserver::RegisterTaskEndpoints(real);
        for (const char* name : {"event.php", "updateevent.php"}) {
            rewardserver::EndpointHandler handler = real.Find(name)->handler;
            ScriptEndpoint(name, [handler](rewardserver::EndpointCall& call) {
                call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
                if (!call.player || !call.store.SessionMatches(call.player->playerId, call.body.value("sid", "")))
                    return rewardserver::Failure(-4, "Please log in again.");
                return handler(call);
            });
        }
    }
    void TearDown() override {
        server_->Switches().Reset();
        RewardSessionTest::TearDown();
    }

    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    std::string ServerValue(const std::string& device, const std::string& key) {
        auto player = server_->Store()->FindByDevice(device);
        return player ? server_->Store()->GetValue(player->playerId, key).value_or("none") : "no player";
    }
    // The day's login task pays once per device and day.
    static int64_t LoginPrize() {
        for (const rewardserver::TaskConfig& t : rewardserver::DefaultTasks())
            if (t.targetId == 1000) return t.prize;
        return 0;
    }
    // The target ids of the events the server received other than the login event, in order.
    std::vector<int> RewardEventsReceived() {
        std::vector<int> out;
        for (const Received& r : ReceivedOf("event.php"))
            if (r.body.value("targetId", 0) != 1000) out.push_back(r.body.value("targetId", 0));
        return out;
    }
    // The app stops and starts again on the same home folder; the server keeps its store.
    RedPacketData* Restart(RedPacketData* client) {
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        return LoggedIn();
    }
};
