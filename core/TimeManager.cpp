/*
 * Runs an action after a delay, as a coroutine on the persistent instance that Awake registers;
 * without an instance the request is dropped.
 */
#include "core/TimeManager.h"

#include "engine/GameObject.h"

void TimeManager::Awake() {
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void TimeManager::DelayExcuteAction(float timeSec, std::function<void()> action) {
    TimeManager* tm = instance.Get();
    if (!tm) return;
    tm->StartCoroutine(tm->_DelayExcuteAction(timeSec, std::move(action)));
}

engine::Routine TimeManager::_DelayExcuteAction(float timeSec, std::function<void()> action) {
    co_await engine::WaitSeconds{timeSec};
    // Calling an empty std::function would throw.
    if (action) action();
}
