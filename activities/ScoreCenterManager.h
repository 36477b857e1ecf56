#pragma once
// The host of the activity hub (points wheel, quiz, number lottery), created by the view
// layer under its bottom container once the red-packet feature is open. It publishes itself
// in Instance while it exists. Here: the main panel the lobby's lottery button opens.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class ScoreCenterManager : public engine::Behaviour {
public:
    static inline engine::Ref<ScoreCenterManager> Instance;

    engine::Ref<engine::GameObject> _TransformMain;

    // Shows the main panel; a host without one says so once and shows nothing.
    void OpenMainView();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TransformMain", &ScoreCenterManager::_TransformMain);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};
