#pragma once
// What the UI manager and the view layer ask of the ads, the analytics, the notifications,
// the red-packet requests and the game screen, which all sit above them. app/ fills these at start-up
// (app/KitWiring.cpp). Each empty hook does nothing or gives the neutral answer its comment
// names, so the kit runs on its own.
#include <functional>
#include <vector>

class RedPacketData;

struct KitHooks {
    // ---- the UI manager ----
    // Sets up local notifications (a second after start). Empty: nothing.
    std::function<void()> initLocalPush;
    // Removes the scheduled local notifications (start, pause, resume, quit). Empty: nothing.
    std::function<void()> clearLocalPush;
    // The app went to the background: the next session start counts as a resume. Empty: nothing.
    std::function<void()> markSessionResumed;
    // The app came back after a session's length away (whole hours): the session-start and
    // ad-source analytics events. Empty: nothing is sent.
    std::function<void(int hoursAway)> sendSessionResumed;
    // The coin bar's "+" is about to open the coin shop: the analytics box notes why (no
    // coin need, from the coin store button). Empty: nothing.
    std::function<void()> markCoinShopFromButton;
    // A booster is selected on the game screen (the back key cancels it). Empty: false.
    std::function<bool()> isBoosterSelected;

    // ---- the view layer ----
    // Hides the native ad as a view opens. Empty: nothing.
    std::function<void()> hideNativeAd;
    // Once, when the feature opens: the withdrawal records. Empty: nothing is sent.
    std::function<void(RedPacketData&)> sendExchangeRecordListRequest;
    // Every poll: the level prizes of each kind and the piece collection while no level
    // packet data is held. Empty: nothing is sent.
    std::function<void(RedPacketData&)> pollLevelPrizes;
    // Every poll while the limit conditions have not arrived. Empty: nothing is sent.
    std::function<void(RedPacketData&)> sendLimitedCondRequest;
    // Every poll in the Chinese red-packet mode, in order, after the polls above: the
    // Chinese features' data requests, each feature adding its own. Empty: nothing more.
    std::vector<std::function<void(RedPacketData&)>> chinesePolls;
};

inline KitHooks kitHooks;
