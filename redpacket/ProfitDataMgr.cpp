#include "redpacket/ProfitDataMgr.h"

#include "engine/Engine.h"

ProfitDataMgr& ProfitDataMgr::getInstance() {
    static ProfitDataMgr* instance = nullptr;
    // A new run starts with an empty store.
    static const int hook = engine::Engine::AddResetHook([] {
        delete instance;
        instance = nullptr;
    });
    (void)hook;
    if (!instance) instance = new ProfitDataMgr();
    return *instance;
}
