// A purchase an earlier run left unfinished is granted while the game starts, before any shop
// opens, because the first-load scene holds the purchase manager.
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerDataManager.h"
#include "engine/platform/EncryptedPrefs.h"
#include "monetization/IAPManager.h"
#include "sdk/StoreSdk.h"
#include "tests/core/BootFixture.h"
#include "ui/PopupManager.h"

TEST_F(BootTest, AStoreDeliveryAtStartUpIsGrantedBeforeAnyShopOpens) {
    engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
    auto store = std::make_shared<sdk::FakeStoreSdk>();
    for (const std::string& id : IAPManager::productIds)
        store->AddProduct({{id, sdk::StoreProductKind::Consumable}, "$1.99", 1.99, "USD", true, false});
    store->AddUnfinished({"com.tessaly.novicepack", "tx-boot", "r"});
    sdk::StoreSdk::Install(store);
    const bool booted = BootTo(SceneType::Lobby);
    sdk::StoreSdk::Install(nullptr);
    ASSERT_TRUE(booted);
    EXPECT_TRUE(store->Unfinished().empty());
    PlayerDataManager* player = PlayerDataManager::Instance();
    EXPECT_EQ(player->Coin(), 50);  // the starter pack's coins
    EXPECT_EQ(player->PayCount, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("StarterPack_BUY"), 1);
    EXPECT_NE(PopupManager::Instance()->CurrentPopupType, PopupType::PopupShopCoin);
}
