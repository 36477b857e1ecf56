/*
 * Ties number keys and described methods to small trials of animation, fonts and red-packet calls.
 * The two Update methods poll for released keys each frame, while TestWork hooks a callback into
 * ShopCityLaunch when it wakes.
 */
#include "maptool/TestScripts.h"

#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "redpacket/ShopCityLaunch.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT_AS(TestAnimator, "TestAnimator");
VEX_REGISTER_COMPONENT_AS(TestPerformance, "TestPerformance");
VEX_REGISTER_COMPONENT_AS(TestWork, "TestWork");

void TestAnimator::Update() {
    using engine::KeyCode;
    // The first number key released this frame acts; the others wait.
    int key = 0;
    // The number keys are reached by offset from Alpha0, and the loop ends at the lowest one
    // released: with 2 and 4 released together, only 2 acts.
    for (int k = 1; k <= 5 && key == 0; ++k)
        if (engine::Input::GetKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + k))) key = k;
    if (key == 0) return;
    for (auto& ref : testAnimators) {
        engine::Animator* ani = ref.Get();
        if (!ani) continue;
        switch (key) {
            case 1: SetAnimationClick(*ani); break;
            case 2: SetAnimationHint(*ani, true); break;
            case 3: SetAnimationBounce(*ani); break;
            case 4: SetAnimationHint(*ani, false); break;
            case 5: ani->Play("Idle"); break;
        }
    }
}

void TestPerformance::Update() {
    engine::Text* label = testLabel.Get();
    if (!label) return;
    // Each key needs its own entry in the list; with a single font, key 2 does nothing.
    if (engine::Input::GetKeyUp(engine::KeyCode::Alpha1) && !test.empty()) label->font = test[0];
    else if (engine::Input::GetKeyUp(engine::KeyCode::Alpha2) && test.size() > 1) label->font = test[1];
}

void TestWork::Awake() {
    ShopCityLaunch* launch = ShopCityLaunch::Instance.Get();
    if (!launch) return;
    engine::Ref<TestWork> self = this;
    // The callback holds a Ref instead of a bare this and checks it when called, because it is
    // stored in another object.
    launch->gameCallback = [self] {
        if (TestWork* w = self.Get()) w->StartGuide();
    };
}

void TestWork::StartGuide() { engine::Log::Error("开始新手引导"); }

void TestWork::ShowLevelUpRedPackView() {
    if (ViewContoller* views = ViewContoller::_instance.Get()) views->CreateView(ENUM_VIEWS::LevelRedpack);
}

void TestWork::WatchVideo() {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendWatchVideoRequest("FLY_REDPACK", "BUAds");
    // Sent even when there is no RedPacketData instance, as the call is static.
    RedPacketData::SendPlayerEvent(100, 1003, 0, 1);
}
