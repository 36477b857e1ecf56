/*
 * Runs a survey wall through its SDK and turns the rewards it reports into coins. Awake configures
 * the SDK and installs the receivers, Start requests the placement, and each dismissal of the wall
 * requests it again; the record that comes back decides whether the wall can be shown. A reward
 * with a transaction id is checked against a list kept in PlayerPrefs before CreditWallCoins pays
 * it. Only the instance that passes the singleton check installs or clears the receivers.
 */
#include "monetization/TapResearchManager.h"

#include <algorithm>
#include <vector>

#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "monetization/TapjoyManager.h"

namespace {

// Reads the credited ids, oldest first. Text that is not a JSON array gives an empty list, and
// elements that are not strings are skipped.
std::vector<std::string> Credited() {
    engine::Json doc = engine::ParseJsonQuiet(engine::PlayerPrefs::GetString(TapResearchManager::CreditedKey, "[]"));
    std::vector<std::string> ids;
    if (doc.is_array())
        for (const auto& v : doc)
            if (v.is_string()) ids.push_back(v.get<std::string>());
    return ids;
}

}  // namespace

void TapResearchManager::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // A duplicate has returned above with primary_ still false, so its own Start and OnDestroy
    // leave the surviving instance's placement and receivers alone.
    primary_ = true;
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    TapResearchAPIToken = engine::Settings::GetString("surveyWall.apiToken");
    PlacementIdentifier = engine::Settings::GetString("surveyWall.placementId");
    sdk::SurveyWallSdk& wall = sdk::SurveyWallSdk::Current();
    wall.Configure(TapResearchAPIToken);
    // The receivers hold a Ref and test it on each call, so one that fires after the component is
    // gone does nothing.
    engine::Ref<TapResearchManager> self(this);
    sdk::SurveyWallSdk::Receivers r;
    r.onReward = [self](const sdk::SurveyWallSdk::Reward& reward) {
        if (TapResearchManager* m = self.Get()) m->OnReceiveReward(reward);
    };
    r.onWallOpened = [] {};
    r.onWallDismissed = [self] {
        if (TapResearchManager* m = self.Get()) sdk::SurveyWallSdk::Current().InitPlacement(m->PlacementIdentifier);
    };
    r.onPlacementReady = [self](const sdk::SurveyWallSdk::Placement& p) {
        if (TapResearchManager* m = self.Get()) m->OnPlacementReady(p);
    };
    wall.SetReceivers(std::move(r));
    const std::string id = PlayerDataManager::GetDeviceID();
    engine::Log::Info("deviceID = " + id);
    wall.SetUniqueUserIdentifier(id);
    wall.SetDebugMode(false);
}

void TapResearchManager::Start() {
    if (primary_) sdk::SurveyWallSdk::Current().InitPlacement(PlacementIdentifier);
}

void TapResearchManager::OnDestroy() {
    if (primary_) sdk::SurveyWallSdk::Current().SetReceivers({});
}

void TapResearchManager::ShowTapResearchSurveyWall() {
    if (IsSurveyWallAvailable()) sdk::SurveyWallSdk::Current().ShowSurveyWall(PlacementIdentifier);
}

void TapResearchManager::OnPlacementReady(const sdk::SurveyWallSdk::Placement& p) {
    myPlacement = p;
    if (p.placementCode == -1)
        engine::Log::Info("IsSurveyWallAvailable = PLACEMENT_CODE_SDK_NOT_READY");
    else
        engine::Log::Info(std::string("IsSurveyWallAvailable = ") + (p.isSurveyWallAvailable ? "true" : "false"));
}

void TapResearchManager::OnReceiveReward(const sdk::SurveyWallSdk::Reward& r) {
    engine::Log::Info("You've earned " + std::to_string(r.rewardAmount) + " " + r.currencyName + ". " +
                      r.transactionIdentifier);
    if (r.rewardAmount <= 0) return;
    std::vector<std::string> ids = Credited();
    if (!r.transactionIdentifier.empty()) {
        if (std::find(ids.begin(), ids.end(), r.transactionIdentifier) != ids.end()) {
            engine::Log::Warning("TapResearchManager: reward " + r.transactionIdentifier + " was credited already");
            return;
        }
        ids.push_back(r.transactionIdentifier);
        // Drops the oldest ids from the front: with 200 kept, the 201st id pushes out the first.
        if (ids.size() > KeptTransactions) ids.erase(ids.begin(), ids.end() - KeptTransactions);
        engine::Json doc = ids;
        // The id is recorded before the coins are credited, so a repeated report finds it in the
        // list.
        engine::PlayerPrefs::SetString(CreditedKey, doc.dump());
    }
    CreditWallCoins(r.rewardAmount, 44);
}

VEX_REGISTER_COMPONENT(TapResearchManager);
