/*
 * Checks that each store market maps to its server name, with android as the fallback for unknown
 * values, and that the overload without an argument reads the global setting.
 */
#include <gtest/gtest.h>

#include "core/NetCommonData.h"

namespace {

TEST(NetCommonDataTest, EveryStoreHasItsServerName) {
    const struct {
        StoreMarket market;
        const char* name;
    } cases[] = {
        {StoreMarket::Unknown, "android"},  {StoreMarket::GooglePlay, "android"}, {StoreMarket::AppStore, "ios"},
        {StoreMarket::AmazonStore, "amazon"}, {StoreMarket::OneStore, "onestore"},
        {static_cast<StoreMarket>(9), "android"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetCommonData::GetStoreMarket(c.market), c.name);

    const StoreMarket saved = GlobalSetting::storeMarket;
    GlobalSetting::storeMarket = StoreMarket::OneStore;
    EXPECT_EQ(NetCommonData::GetStoreMarket(), "onestore");
    // There is no fixture here to restore this static.
    GlobalSetting::storeMarket = saved;
}

}  // namespace
