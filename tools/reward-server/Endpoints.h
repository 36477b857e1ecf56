#pragma once
// Registration of every endpoint group of the reward server.
#include "tools/reward-server/Endpoint.h"

namespace rewardserver {

// Server list, ban switch, login, heartbeat, notices, version offer and the time page.
void RegisterSessionEndpoints(EndpointTable& table);

// The sign-in data the client asks after its login.
void RegisterSignEndpoints(EndpointTable& table);

// The player events, the task list and the video-buff state.
void RegisterTaskEndpoints(EndpointTable& table);

// The ad rules and the watch-video report.
void RegisterAdEndpoints(EndpointTable& table);

// The level prizes.
void RegisterRedPacketEndpoints(EndpointTable& table);

// The prize centre: collect data, bubble pools, the collect wheel and the redeem.
void RegisterPrizeCenterEndpoints(EndpointTable& table);

// Withdrawals, their records and the balance rebirth.
void RegisterRedeemEndpoints(EndpointTable& table);
// The level prizes and their claim (part of the red-packet group).
void RegisterLevelPrizeEndpoints(EndpointTable& table);

// The WeChat account of a device: its bind and the authentication check.
void RegisterWechatEndpoints(EndpointTable& table);
// The device's stored WeChat account, or none.
std::optional<TestSwitches::WechatAccount> StoredWechatAccount(RewardStore& store, int64_t playerId);
// Stores the account as the device's, in one transaction.
bool BindWechatAccount(RewardStore& store, int64_t playerId, const TestSwitches::WechatAccount& account);

// Invites and commission: the invite data, the code's bind, the commission records and claim.
void RegisterInviteEndpoints(EndpointTable& table);
// The invitee earnings the test switch holds go into their devices' commission records.
void SettleInviteeEarnings(EndpointCall& call);
// The session's device has commission it has not claimed (the heartbeat's flag).
bool HasUnclaimedCommission(EndpointCall& call);
// The dividend mine: profit data, daily and point claims, merge, withdrawal, ranking.
void RegisterProfitEndpoints(EndpointTable& table);
// The points wheel: its data and the spin, drawn and credited on the server.
void RegisterWheelEndpoints(EndpointTable& table);

// The scratch cards: the day's sections, a card drawn on the server, its claim, the scratch
// cash's withdrawal and its records.
void RegisterScratchEndpoints(EndpointTable& table);
// The phone dial: the daily piece sign-in and the dial's spin, drawn and paid on the server.
void RegisterPhoneEndpoints(EndpointTable& table);
// The pieces of each of the seven sign-in days.
const std::vector<int>& PhoneSignPieces();
// The device's whole phone-dial record in the reply's keys (no reply of the protocol carries
// it: the tests fill the store from it).
nlohmann::json PhoneDialRecord(RewardStore& store, const ServerSettings& settings, int64_t playerId,
                               std::chrono::system_clock::time_point now);

// All groups; a new group adds its registration function here.
void RegisterAllEndpoints(EndpointTable& table);

}  // namespace rewardserver
