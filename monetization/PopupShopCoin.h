#pragma once
// The coin shop (also its double-coins form): one row per shown coin package of the coin
// table. No purchase is made in this build: a buy press shows the purchase-failed popup.
#include <vector>

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "ui/Popup.h"

class PopupShopCoin : public Popup {
public:
    // Row objects in shop order; each holds "TextCoin", "TextPrice" and "TextBonus".
    std::vector<engine::Ref<engine::GameObject>> rows;
    // The coin table's ids of the shown rows, in order.
    std::vector<int> shownLids;

    void OnPressBuy(int row);
    void OnEventClose() override;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("rows", &PopupShopCoin::rows);
        f.Method("OnPressBuy", &PopupShopCoin::OnPressBuy);
    }

protected:
    void Start() override;

private:
    void FillRows();
};
