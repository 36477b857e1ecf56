#include "monetization/AppEventManager.h"

#include "engine/Log.h"

void AppEventManager::SendAppEventDailyPlayerStatus() { engine::Log::Info("AppEventManager: daily player status"); }
