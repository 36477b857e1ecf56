#pragma once
// The level-prize claims a video has paid for and the server has not answered yet, kept in
// the key-value store ("LevelPrizeClaims": a JSON list of {"prizeId", "type"}) so that a lost
// reply or a restart loses no prize: they are sent again at the next poll of the view layer
// and after the next login. The server pays a prize once, so a claim sent twice pays once.
#include <utility>
#include <vector>

class RedPacketData;

class LevelPrizeClaims {
public:
    static constexpr const char* StoreKey = "LevelPrizeClaims";

    // Keeps the claim (once) until Settle.
    static void Keep(int prizeId, int type);
    // The server has answered it: forgotten.
    static void Settle(int prizeId, int type);
    // The kept claims in the order they were made.
    static std::vector<std::pair<int, int>> Kept();
    // Sends every kept claim that is not on its way already.
    static void SendKept(RedPacketData& data);

    // A claim's request is on its way (its reply, of whatever kind, ends that).
    static void MarkSent(int prizeId, int type);
    static void MarkAnswered(int prizeId, int type);
};
