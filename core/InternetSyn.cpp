#include "core/InternetSyn.h"

#include "engine/Log.h"

void InternetSyn::synTimeLegal() { engine::Log::Info("InternetSyn: network-time sync requested"); }
