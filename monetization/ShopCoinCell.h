#pragma once
// A shop cell's texts: the buy button's title, the badge words, and the watched-video
// progress toward the cell's product ("(3/30)").
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/IAPManager.h"

class ShopCoinCell : public engine::Behaviour {
public:
    int productType = 0;  // an IAPManager::StoreProductType
    engine::Ref<engine::GameObject> btnTitle, btnTitleAndroid;
    engine::Ref<engine::Text> adCount, watchAd, textPopular, textBest, textMore;

    IAPManager::StoreProductType Product() const { return static_cast<IAPManager::StoreProductType>(productType); }
    // "(watched/needed)" of the cell's product.
    void RefreshView();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("productType", &ShopCoinCell::productType);
        f.Field("btnTitle", &ShopCoinCell::btnTitle);
        f.Field("btnTitleAndroid", &ShopCoinCell::btnTitleAndroid);
        f.Field("adCount", &ShopCoinCell::adCount);
        f.Field("watchAd", &ShopCoinCell::watchAd);
        f.Field("textPopular", &ShopCoinCell::textPopular);
        f.Field("textBest", &ShopCoinCell::textBest);
        f.Field("textMore", &ShopCoinCell::textMore);
    }

protected:
    void Start() override;
};

// The free-coin cell: its video button's word.
class ShopAdCoin : public engine::Behaviour {
public:
    engine::Ref<engine::Text> watchAd;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("watchAd", &ShopAdCoin::watchAd);
    }

protected:
    void Start() override;
};
