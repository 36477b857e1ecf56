#pragma once
// Timer objects, one kept-across-scenes object per timer: a repeating action at a fixed
// interval (CreateItem), a buff countdown that lowers the buff's own remainSeconds once a
// second (CreateCooldownItem with a BuffTimeItem), or a plain countdown of whole seconds
// (CreateCooldownItem with seconds). A countdown runs its action once, at the first tick
// that finds the count at 0 or below after lowering it, and then destroys itself; a
// repeating timer lives until its owner calls DestoryTimer. Game time (scaled), main thread.
//
// A null action is skipped (the timer still ends as it would), and a throwing action is
// logged and still ends its countdown, so no countdown is left ticking below zero.
//
// TimerItem and NTimerItem are twins with separate lists and object names.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/BuffTimeItem.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"
#include "engine/Ref.h"

template <class Self>
class BasicTimerItem : public engine::Behaviour {
public:
    std::function<void()> action;
    std::shared_ptr<BuffTimeItem> buffItem;
    int remainSec = 0;
    std::function<void()> beginAction;
    std::function<void()> pauseAction;

    // Every live timer of this kind, in creation order.
    static inline std::vector<engine::Ref<Self>> timerDic;

    static Self* CreateItem(std::function<void()> _action, float interval) {
        Self* t = Make();
        t->action = std::move(_action);
        t->beginAction = [t, interval] {
            t->InvokeRepeating("ActionCallback", interval, interval, [t] { t->ActionCallback(); });
        };
        t->pauseAction = [t] { t->CancelInvoke("ActionCallback"); };
        t->beginAction();
        return t;
    }

    static Self* CreateCooldownItem(std::function<void()> _afterAction, std::shared_ptr<BuffTimeItem> _buffItem) {
        Self* t = Make();
        t->action = std::move(_afterAction);
        t->buffItem = _buffItem ? std::move(_buffItem) : std::make_shared<BuffTimeItem>();
        t->beginAction = [t] {
            t->InvokeRepeating("TimeDecreaseUpdate", 1.0f, 1.0f, [t] { t->TimeDecreaseUpdate(); });
        };
        t->pauseAction = [t] { t->CancelInvoke("TimeDecreaseUpdate"); };
        t->beginAction();
        return t;
    }

    static Self* CreateCooldownItem(std::function<void()> _afterAction, int _seconds) {
        Self* t = Make();
        t->action = std::move(_afterAction);
        t->remainSec = _seconds;
        t->beginAction = [t] {
            t->InvokeRepeating("NormalTimeDecreaseUpdate", 1.0f, 1.0f, [t] { t->NormalTimeDecreaseUpdate(); });
        };
        t->pauseAction = [t] { t->CancelInvoke("NormalTimeDecreaseUpdate"); };
        t->beginAction();
        return t;
    }

    // The running plain countdown goes on from the new value.
    void RefreshSeconds(int _seconds) { remainSec = _seconds; }

    void DestoryTimer() {
        CancelInvoke("ActionCallback");
        CancelInvoke("TimeDecreaseUpdate");
        CancelInvoke("NormalTimeDecreaseUpdate");
        Self* self = static_cast<Self*>(this);
        std::erase_if(timerDic, [self](const engine::Ref<Self>& r) { return r.Get() == self || !r; });
        engine::Object::Destroy(gameObject());
    }

    void ActionCallback() { RunAction(); }

    void TimeDecreaseUpdate() {
        if (!buffItem) return;
        buffItem->remainSeconds -= 1;
        if (buffItem->remainSeconds <= 0) {
            RunAction();
            DestoryTimer();
        }
    }

    void NormalTimeDecreaseUpdate() {
        remainSec -= 1;
        if (remainSec <= 0) {
            RunAction();
            DestoryTimer();
        }
    }

protected:
    static void PauseAll() {
        for (auto r : std::vector<engine::Ref<Self>>(timerDic))
            if (r && r->pauseAction) r->pauseAction();
    }
    static void ResumeAll() {
        for (auto r : std::vector<engine::Ref<Self>>(timerDic))
            if (r && r->beginAction) r->beginAction();
    }

private:
    static Self* Make() {
        engine::GameObject* go = engine::GameObject::Create(Self::ObjectName);
        engine::Object::DontDestroyOnLoad(go);
        Self* t = go->AddComponent<Self>();
        std::erase_if(timerDic, [](const engine::Ref<Self>& r) { return !r; });
        timerDic.push_back(t);
        return t;
    }

    void RunAction() {
        if (!action) return;
        engine::SafeCall(std::string(Self::ObjectName) + ": timer action failed", action);
    }
};

class TimerItem : public BasicTimerItem<TimerItem> {
public:
    static constexpr const char* ObjectName = "TimerItem";
    static void PauseTimerItem() { PauseAll(); }
    static void ResumeTimerItem() { ResumeAll(); }
};
