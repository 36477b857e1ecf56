#pragma once
// Records of the shop, item and option tables: the shipped files under "table/" and the game server's table
// replies share them. The JSON keys are the field names.
#include <string>
#include <vector>

#include "engine/platform/Json.h"

// One coin package of the coin shop.
struct PacketDataSpecCoin {
    int lid = 0;
    int coin = 0;
    float price = 0;
    int mark = 0;
    float rate = 0;
    int view = 0;
    int secret_sale_add = 0;
    int coin_shop_add = 0;
};
ENGINE_JSON_RECORD(PacketDataSpecCoin, lid, coin, price, mark, rate, view, secret_sale_add, coin_shop_add)

// One item of the in-game shop.
struct PacketDataSpecItemData {
    int iid = 0;
    int iid_seq = 0;  // the item kind, a ServerItemIndex
    std::string item_name;
    int item_type = 0;
    std::string description;
    std::string message;
    int mark = 0;
    int normal_cnt = 0;
    int normal_price = 0;
    int sale_cnt = 0;
    int sale_price = 0;
    int onsale = 0;
    int sale_rate = 0;
    int price_type = 0;
    int unlock_level = 0;
    int unlock_point = 0;
    int use = 0;
};
ENGINE_JSON_RECORD(PacketDataSpecItemData, iid, iid_seq, item_name, item_type, description, message, mark,
                   normal_cnt, normal_price, sale_cnt, sale_price, onsale, sale_rate, price_type, unlock_level,
                   unlock_point, use)

struct PacketDataSpecItem {
    std::vector<PacketDataSpecItemData> shop_ingame;
};
ENGINE_JSON_RECORD(PacketDataSpecItem, shop_ingame)

// One named setting of the option table.
struct PacketDataOption {
    std::string option_id;
    std::string option_value;
};
ENGINE_JSON_RECORD(PacketDataOption, option_id, option_value)

// One text of the language table.
struct PacketDataLanguageData {
    std::string lang_key;
    std::string lang_value;
};
ENGINE_JSON_RECORD(PacketDataLanguageData, lang_key, lang_value)

// One table's version in the table-version record.
struct PacketDataTableVersion {
    int seq = 0;
    std::string table_name;
    int table_version = 0;
};
ENGINE_JSON_RECORD(PacketDataTableVersion, seq, table_name, table_version)
