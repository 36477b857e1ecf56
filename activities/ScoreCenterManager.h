#pragma once
// The host of the points centre (points wheel, quiz, number lottery), created by the view
// layer under its bottom container once the red-packet feature is open. It publishes itself
// in Instance, waits for the reward-server login, then asks for each activity's data once,
// and shows either its main panel or the red-packet dial.
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class ScoreCenterManager : public engine::Behaviour {
public:
    static inline engine::Ref<ScoreCenterManager> Instance;

    engine::Ref<engine::GameObject> _TransformMain;
    engine::Ref<engine::GameObject> _TransformRedpackDial;

    // What the host asks for once the client has logged in, in this order: the wheel, the
    // quiz and the number lottery.
    static const std::vector<void (*)()>& GameDataRequests();

    void StartRed();
    void SendGameDataRequest();
    // Shows the main panel; a host without one says so once and shows nothing.
    void OpenMainView();
    void OpenRedpackDial();
    // The money tip of the points the dial's reward window confirmed.
    static void ShowTipUI(int ap);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TransformMain", &ScoreCenterManager::_TransformMain);
        f.Field("_TransformRedpackDial", &ScoreCenterManager::_TransformRedpackDial);
        f.Method("OpenMainView", &ScoreCenterManager::OpenMainView);
        f.Method("OpenRedpackDial", &ScoreCenterManager::OpenRedpackDial);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Ends without asking when the login is banned; asks once the client has logged in;
    // otherwise looks again every second.
    engine::Routine WaitForLogin();
};
