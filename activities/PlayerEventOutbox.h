#pragma once
// The reward events the server has not settled yet: a player event that carries points
// (targetExtra above 0) or claims a sign-in reward (2008, 2009). Each is written to the
// key-value store before it is sent, one record per event ("PlayerEventOutbox:<eventKey>",
// in the order of the list under "PlayerEventOutbox"), and leaves it only when the server
// settles it. A ban, maintenance, a lost reply or garbage keep it; it is sent again, oldest
// first and one at a time, after every successful login and whenever a new one is kept.
// The random "eventKey" lets the server answer a resend it has credited already without
// paying twice.
#include <string>
#include <vector>

class RedPacketData;

struct KeptPlayerEvent {
    int targetType = 0;
    int targetId = 0;
    int targetExtra = 0;
    int finishCount = 0;
    std::string eventKey;
};

class PlayerEventOutbox {
public:
    static constexpr const char* ListKey = "PlayerEventOutbox";

    // Whether an event of this kind and amount goes through the outbox.
    static bool Keeps(int targetType, int targetId, int targetExtra);
    // Writes a new record with a fresh key at the end and returns it.
    static KeptPlayerEvent Keep(int targetType, int targetId, int targetExtra, int finishCount);
    // The server settled it: the record goes.
    static void Settle(const std::string& eventKey);
    // The records in the order they were kept; an unreadable record is skipped with one line.
    static std::vector<KeptPlayerEvent> Kept();
    // Sends the oldest record unless one is on its way already; each settled reply sends the
    // next one.
    static void SendKept(RedPacketData& data);
    // A new random key: 32 hex digits from the system's random source.
    static std::string NewEventKey();
};
