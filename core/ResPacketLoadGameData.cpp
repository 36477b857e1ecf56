/*
 * Reads the editor replies from parsed JSON: a list of records for the loads, a "mid" text for the
 * saves. The ReadEditorReply overloads pick the key and the target by reply type and leave the
 * ResPacketBase fields alone.
 */
#include "core/ResPacketLoadGameData.h"

namespace {

// Gives the full list or none of it: if the second of three records fails, the first is dropped
// too. An empty list is a success.
template <class Packet>
bool ReadEditorReplyList(const nlohmann::ordered_json& json, const char* key,
                         std::vector<std::shared_ptr<Packet>>& out, std::string* error) {
    auto it = json.is_object() ? json.find(key) : json.end();
    if (!json.is_object() || it == json.end() || !it->is_array()) {
        if (error) *error = std::string("no \"") + key + "\" list";
        return false;
    }
    // Reached only once the list is found, so a reply without one leaves the old contents of out
    // in place.
    out.clear();
    for (const auto& item : *it) {
        auto record = Packet::FromJson(item);
        if (!record) {
            if (error) *error = record.error();
            out.clear();
            return false;
        }
        out.push_back(std::make_shared<Packet>(record.take()));
    }
    return true;
}

// The mid must be a JSON string; a number such as 12 is refused, and mid then keeps its value.
bool ReadEditorReplyMid(const nlohmann::ordered_json& json, std::string& mid, std::string* error) {
    auto it = json.is_object() ? json.find("mid") : json.end();
    if (!json.is_object() || it == json.end() || !it->is_string()) {
        if (error) *error = "no \"mid\" text";
        return false;
    }
    mid = it->get<std::string>();
    return true;
}

}  // namespace

bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketLoadGameData& out, std::string* error) {
    return ReadEditorReplyList(json, "game", out.game, error);
}

bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketLoadMapData& out, std::string* error) {
    return ReadEditorReplyList(json, "map", out.map, error);
}

bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketSaveGameData& out, std::string* error) {
    return ReadEditorReplyMid(json, out.mid, error);
}

bool ReadEditorReply(const nlohmann::ordered_json& json, ResPacketSaveMapData& out, std::string* error) {
    return ReadEditorReplyMid(json, out.mid, error);
}
