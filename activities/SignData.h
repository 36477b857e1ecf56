#pragma once
// The timed sign-in slots of the reward server, in the order of its last list. Slot states
// come only from the server: the client never changes one itself. Main thread only.
#include <functional>
#include <vector>

#include "engine/platform/Json.h"

// One slot; the reply keys are the field names.
struct SignModule {
    int signId = 0;
    int beginHour = 0;
    int intervalHour = 0;
    int prize = 0;
    int repPrize = 0;
    int status = 0;
};

class SignData {
public:
    // The slots in reply order (a list keeps it; ids are unique in a reply).
    static inline std::vector<SignModule> _SignData;
    static inline bool _bInitSignData = false;
    // A sign request is out: the panel's buttons do nothing until its reply (or its failure).
    static inline bool inFlight = false;

    // The sign panel's refresh of its rows and its restart of the late-sign lock; the panel
    // layer fills them.
    static inline std::function<void()> updateSignItem;
    static inline std::function<void()> refreshView;
    // The red-packet main view that holds the panel, refreshed after a sign paid points.
    static inline std::function<void()> refreshMainView;

    static void UpdateSignData(const engine::Json& signData);
    static void SetSignData(const engine::Json& signData);
    // A sign reply's list: the store, then the panel's rows.
    static void ReqSignRsp(const engine::Json& signData);
    // Signs through the reward client (RedPacketData::SendSignRequest).
    static void SendSignRequest(int signid, int module);
    static bool CheckSignData() { return !_SignData.empty(); }
    // Some slot can be signed, in time or late.
    static bool GetSignState();
    static const SignModule* Find(int signId);
    static void Clear();
};
