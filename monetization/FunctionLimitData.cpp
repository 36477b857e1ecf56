/*
 * Keeps a copy of the watch limits that the setter replaces as a whole, so a source left out of a
 * newer map falls back to the default.
 */
#include "monetization/FunctionLimitData.h"

std::unique_ptr<std::map<std::string, int, std::less<>>> FunctionLimitData::adpWatchCountLimitDic;

void FunctionLimitData::SetAdWatchCountLimit(const std::map<std::string, int, std::less<>>& limits) {
    adpWatchCountLimitDic = std::make_unique<std::map<std::string, int, std::less<>>>(limits);
}

int FunctionLimitData::GetPerAdWatchTimes(std::string_view adKey) {
    if (!adpWatchCountLimitDic) return 100000;
    auto it = adpWatchCountLimitDic->find(adKey);
    return it == adpWatchCountLimitDic->end() ? 100000 : it->second;
}
