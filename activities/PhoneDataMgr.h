#pragma once
// The phone dial's store: the daily piece sign-in of up to seven days, the spins left, the
// eight prizes of the dial and the two piece bars (phone and red packet), as the reward
// server's replies last said. One store for the run (a fresh engine starts it empty);
// readers take a key only when the reply holds it and raise the store's events.
#include <map>
#include <string>
#include <vector>

#include "core/ReplyMap.h"
#include "engine/Event.h"

struct DialPhoneConfig {
    // The full count of each piece bar; the views show counts out of it.
    static constexpr int MaxPriceCount = 100;
    static constexpr int PhoneWheelPhoneId = 71110;
    static constexpr int PhoneWheelPhonePrizeIdOne = 71111;
    static constexpr int PhoneWheelPhonePrizeIdSecond = 71112;
    static constexpr int PhoneWheelPhonePrizeIdThree = 71113;
    static constexpr int PhoneWheelRedPrizeIdOne = 71120;
    static constexpr int PhoneWheelRedPrizeIdSecon = 71121;
    static constexpr int PhoneWheelRedPrizeIdThree = 71122;
    static constexpr int PhoneWheelDiamondPrizeId = 71130;
};

struct PhoneWheelData {
    int prizeId = 0;
    std::string name;
    std::string descr;
    int count = 0;
};

struct PhoneDialData {
    bool phoneSignEnabled = false;
    bool isTodaySigned = false;
    int signedDays = 0;
    int usableCount = 0;
    // Pieces of each sign-in day, in day order.
    std::vector<int> dailypieceList;
    std::map<int, PhoneWheelData> prizeList;
    int phonePieceCount = 0;
    int redPacketPieceCount = 0;
    // Kept as sent; the views count to MaxPriceCount.
    int phoneMergeRequired = 0;
    int redPacketMergeRequired = 0;
};

// The text a dial prize shows: the phone, the pieces (the server's description with the
// piece name of this language), the other prizes' own texts; any other id its description.
std::string PhoneDialPrizeText(int prizeId, const std::string& descr);

class GetPhoneDataMgr {
public:
    static GetPhoneDataMgr& getInstance();

    // A full activity record; a prize id listed twice keeps its first entry (one log line).
    void AnalysisPhoneSignData(const ReplyMap& reply);
    // The sign reply: today's flag, the days and the phone pieces (never the spins).
    void AnalysisPhoneSign(const ReplyMap& reply);
    // The wheel reply: the spins and both bars, then the prize when the reply names one.
    void AnalysisPhoneWheel(const ReplyMap& reply);
    // The spins left.
    void AnalysisIncPhoneWheelCount(const ReplyMap& reply);

    PhoneDialData& GetPhoneDialData() { return data_; }
    const PhoneDialData& GetPhoneDialData() const { return data_; }
    bool IsOpeningPhoneSign() const { return data_.phoneSignEnabled; }
    // The prize's record, or an empty one when the store has no such prize.
    PhoneWheelData GetPhoneWheelData(int prizeid) const;

    engine::Event<> OnRefreshPhoneAction;
    engine::Event<int> OnRefreshPhoneWheelAction;  // the prize id drawn
    engine::Event<> OnRefreshPWheelCountAction;

private:
    PhoneDialData data_;
};
