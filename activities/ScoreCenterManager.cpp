/*
 * Waits in a coroutine for the reward client to log in, then fires the wheel, quiz and treasure
 * requests back to back, and separately switches panels on when asked. Awake starts the wait and
 * StartRed ends it, so one wait sends the requests at most once. The panel methods don't check
 * whether that has happened.
 */
#include "activities/ScoreCenterManager.h"

#include "activities/QuizData.h"
#include "activities/RaidersData.h"
#include "activities/WheelData.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ScoreCenterManager);

const std::vector<void (*)()>& ScoreCenterManager::GameDataRequests() {
    static const std::vector<void (*)()> requests = {
        &WheelData::SendGetWheelDataRequest,
        &QuizData::SendGetQuizRequest,
        &RaidersData::SendGetTreasureDataRequest,
    };
    return requests;
}

void ScoreCenterManager::Awake() {
    Instance = this;
    StartCoroutine("WaitForLogin", WaitForLogin());
}

void ScoreCenterManager::OnDestroy() {
    // Another host may have taken over Instance in its own Awake, so it is cleared only while it
    // still points here.
    if (Instance.Get() == this) Instance = nullptr;
}

engine::Routine ScoreCenterManager::WaitForLogin() {
    while (true) {
        // Instance is read again on each pass, because the client may not exist yet when the wait
        // begins.
        if (RedPacketData* data = RedPacketData::Instance.Get()) {
            // The ban is tested before the login, so a banned client sends nothing.
            if (data->isBanLogin) co_return;
            if (data->IsLogin()) {
                StartRed();
                co_return;
            }
        }
        co_await engine::WaitSeconds{1.0f};
    }
}

void ScoreCenterManager::StartRed() { SendGameDataRequest(); }

void ScoreCenterManager::SendGameDataRequest() {
    for (void (*request)() : GameDataRequests()) request();
}

void ScoreCenterManager::OpenMainView() {
    if (engine::GameObject* main = _TransformMain.Get()) {
        main->SetActive(true);
        return;
    }
    engine::Log::Info("ScoreCenterManager: the activity hub has no main panel yet");
}

void ScoreCenterManager::OpenRedpackDial() {
    if (engine::GameObject* dial = _TransformRedpackDial.Get()) dial->SetActive(true);
}

void ScoreCenterManager::ShowTipUI(int ap) {
    if (RedPacketData::hooks.showAddMoney) RedPacketData::hooks.showAddMoney(ap);
}
