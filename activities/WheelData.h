#pragma once
// The points wheel's store: the prizes, the player's spin counts and today's limit, as the
// reward server last said (the server decides every prize and credits it). State is
// class-wide and lives for the whole run. The first full wheel-data reply with a prize list
// switches the store to update mode: later wheel-data replies change only the all-players
// count, the player's counts move through the spin replies.
//
// The views above hang on the hooks (the game installs them): the hub's wheel entry, the
// dial's turn, and the dial's release when a spin ends without a turn.
#include <functional>
#include <map>
#include <string>

#include "engine/platform/Json.h"

class ReplyMap;

struct WheelModule {
    int prizeId = 0;
    std::string descr;
    int prize = 0;
};

struct WheelDataHooks {
    // DrawMainManager.UpdateLuckyDraw, while the hub exists.
    std::function<void()> updateLuckyDraw;
    // RedpackDialView.WheelUpdate: the prize of a successful spin and the amount won.
    std::function<void(int prizeId, int addScore)> wheelUpdate;
    // RedpackDialView.WheelError: a spin reply that brought no turn (an "error", or a
    // success the handler could not read to its end).
    std::function<void()> wheelError;
    // A spin reply came in (any JSON object): the dial's time-out is no longer needed.
    std::function<void()> wheelReplied;
};

class WheelData {
public:
    static inline WheelDataHooks hooks;

    static inline bool _bInitData = false;
    static inline std::map<int, WheelModule> _wheelData;
    static inline int _rotateCount = 0;
    static inline int _dailyRotateCount = 0;
    static inline int _allPlayersRotateCount = 0;
    static inline int _maxRotateCount = 0;

    // The setting that keys the spin check value; the local server reads the same key.
    static constexpr const char* SecKeySetting = "reward.wheelSecKey";

    // While the red-packet feature is open: the wheel data, read as an update once the store
    // holds a prize list.
    static void SendGetWheelDataRequest();
    // One spin with the check value of the current total count. False when nothing was sent
    // (no client, or the ban or maintenance gate).
    static bool SendWheelRequest();
    // The spin check value: the first four bytes, as a signed 32-bit number, of
    // HMAC-SHA-256 under the key over deviceId + ":" + rotateCount.
    static int SecCode(const std::string& key, const std::string& deviceId, int rotateCount);

    static void UpdateData(const engine::Json& prizeList, int rotateCount, int dailyRotateCount,
                           int allPlayersRotateCount);
    static void SetData(const engine::Json& prizeList);
    // A count below 0 leaves that count as it was.
    static void UpdateCount(int rotateCount, int dailyRotateCount, int allPlayersRotateCount);
    static int GetPrizeIndex(int prizeId);
    static int GetPrizeById(int prizeId);
    static std::string GetPrizeDes(int prizeId);
    static int GetWheelRotateCount() { return _dailyRotateCount; }
    static int GetAllWheelRotateCount() { return _allPlayersRotateCount; }
    static const std::map<int, WheelModule>& GetWheelData() { return _wheelData; }
    static void SetMaxLotteryTime(int value) { _maxRotateCount = value; }
    static int GetMaxLotteryTime() { return _maxRotateCount; }
    static void SetInitData(bool value) { _bInitData = value; }

    // The readers of the two replies (a "success" reply; RedPacketData's senders call them).
    static void AnalysisWheelData(const ReplyMap& reply, bool isUpdate);
    // Returns once the dial has been handed the prize (true), or false when the reply ended
    // before that.
    static bool AnalysisWheelReply(const ReplyMap& reply);

    // Everything back to the start of a run.
    static void Clear();
};
