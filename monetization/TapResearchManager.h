#pragma once
// The survey wall: configured with the settings' token and placement ("surveyWall.apiToken",
// "surveyWall.placementId"), it keeps the last placement record the SDK reports and credits
// each survey reward (earned by TapResearch) once: a transaction id already credited, in this
// run or an earlier one, is ignored.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "sdk/WallSdk.h"

class TapResearchManager : public engine::Behaviour {
public:
    static constexpr const char* CreditedKey = "SurveyWallTransactions";
    static constexpr size_t KeptTransactions = 200;

    static inline engine::Ref<TapResearchManager> Instance;

    std::string TapResearchAPIToken;
    std::string PlacementIdentifier;
    sdk::SurveyWallSdk::Placement myPlacement;

    bool IsSurveyWallAvailable() const { return myPlacement.isSurveyWallAvailable; }
    void ShowTapResearchSurveyWall();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPlacementReady(const sdk::SurveyWallSdk::Placement& p);
    void OnReceiveReward(const sdk::SurveyWallSdk::Reward& r);
    bool primary_ = false;
};
