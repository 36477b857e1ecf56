#include "activities/RandomMgr.h"

void RandomMgr::InitConfig() {}
