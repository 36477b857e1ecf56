#include "redpacket/FlyResBox.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

// A new run starts without a cycle.
void ForgetCycleOnReset() {
    static const int hook = engine::Engine::AddResetHook([] {
        FlyResBox::isWorkInit = false;
        FlyResBox::container = nullptr;
        FlyResBox::flyResBox = nullptr;
    });
    (void)hook;
}

}  // namespace

void FlyResBox::InitWork(engine::Transform* parent) {
    ForgetCycleOnReset();
    isWorkInit = true;
    container = parent;
}

void FlyResBox::DestoryBox() {
    if (engine::GameObject* box = flyResBox.Get()) box->SetActive(false);
}

void FlyResBox::ShowBox() {
    if (engine::GameObject* box = flyResBox.Get()) box->SetActive(true);
}

void FlyResBox::Awake() {
    ForgetCycleOnReset();
    flyResBox = gameObject();
}

void FlyResBox::OnDestroy() {
    if (flyResBox.Get() == gameObject()) flyResBox = nullptr;
}
