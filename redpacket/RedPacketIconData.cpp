/*
 * Turns the icon table's JSON text into rows and finds sprites by id. Shipped fills one shared
 * table through Load on its first call and returns that same table from then on. GetIcon walks the
 * rows and asks for the sprite at each call, keeping none itself.
 */
#include "redpacket/RedPacketIconData.h"

#include "engine/platform/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

const RedPacketIconData& RedPacketIconData::Shipped() {
    // A static local is initialised once, so a failed load is not tried again.
    static const RedPacketIconData table = [] {
        RedPacketIconData read;
        std::optional<std::string> text = engine::Resources::LoadText(kAsset);
        if (!text || !read.Load(*text)) engine::Log::Error(std::string("RedPacketIconData: ") + kAsset + " is missing or broken");
        return read;
    }();
    return table;
}

bool RedPacketIconData::Load(const std::string& text) {
    _IconProperties.clear();
    // With these arguments a syntax error yields a discarded value instead of an exception.
    engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("_IconProperties") || !doc["_IconProperties"].is_array())
        return false;
    // Rows gather here first, so one bad entry leaves the table empty, not half filled.
    std::vector<IconProperty> read;
    for (const engine::Json& e : doc["_IconProperties"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("icon") ||
            !e["icon"].is_string())
            return false;
        read.push_back({e["id"].get<int>(), e["icon"].get<std::string>()});
    }
    _IconProperties = std::move(read);
    return true;
}

std::shared_ptr<const engine::Sprite> RedPacketIconData::GetIcon(int id) const {
    for (const IconProperty& p : _IconProperties)
        if (p.id == id) return engine::Resources::LoadSprite(p.icon);
    return nullptr;
}
