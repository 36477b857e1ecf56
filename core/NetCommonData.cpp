/*
 * Turns a store enum value into its lower-case name; the overload without arguments reads
 * GlobalSetting::storeMarket anew at each call.
 */
#include "core/NetCommonData.h"

std::string NetCommonData::GetStoreMarket() { return GetStoreMarket(GlobalSetting::storeMarket); }

std::string NetCommonData::GetStoreMarket(StoreMarket market) {
    switch (market) {
        case StoreMarket::AppStore: return "ios";
        case StoreMarket::AmazonStore: return "amazon";
        case StoreMarket::OneStore: return "onestore";
        default: return "android";
    }
}
