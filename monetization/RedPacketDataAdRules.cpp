// The reward-server client's ad rules.
#include "core/RedPacketData.h"
#include "monetization/OrvikAdManager.h"

void RedPacketData::SetDefaultAdsList() {
    _adsShowSortList = {OrvikAdManager::AdsName_Ironsource};
    _bannerShowSortList = {OrvikAdManager::AdsName_Ironsource};
    _nativeShowSortList = {"Admob"};
    _interstitialShowSortList = {OrvikAdManager::AdsName_Ironsource};
}

void RedPacketData::SendGetLimitedCondRequest() {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetLimitedCondUrl), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { PrintReply("limited conditions:", text); });
}
