/*
 * Works out the seasonal window from the local clock and keeps the bought flag in encrypted
 * preferences. GetCurrentPeriodEvent compares now with the start and end dates, while the flag is
 * read and written under a key built from the event's name. Closing the seasonal popup can lead on
 * to the starter pack, depending on the player data.
 */
#include "monetization/PeriodEventData.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "engine/platform/EncryptedPrefs.h"
#include "ui/PopupManager.h"

namespace {

// Christmas gives "BuyPackageChristmas"; renaming an event would lose the flags already stored.
std::string BoughtKey(PeriodEvent event) { return std::string("BuyPackage") + PeriodEventData::PeriodEventName(event); }

}  // namespace

const char* PeriodEventData::PeriodEventName(PeriodEvent event) {
    switch (event) {
        case PeriodEvent::None: return "None";
        case PeriodEvent::Christmas: return "Christmas";
        case PeriodEvent::Max: return "Max";
    }
    return "None";
}

engine::DateTime PeriodEventData::GetPeriodStartDateTime(PeriodEvent event) {
    engine::DateTime now = engine::DateTime::Now();
    if (event != PeriodEvent::Christmas) return now;
    return engine::DateTime(now.Year(), 12, 20, 0, 0, 0, 0, engine::DateTimeKind::Local);
}

engine::DateTime PeriodEventData::GetPeriodEndDateTime(PeriodEvent event) {
    engine::DateTime now = engine::DateTime::Now();
    if (event != PeriodEvent::Christmas) return now;
    // 30 December plus one day is 31 December at 00:00, so all of the 30th still counts while the
    // 31st does not.
    return engine::DateTime(now.Year(), 12, 30, 0, 0, 0, 0, engine::DateTimeKind::Local).AddDays(1);
}

PeriodEvent PeriodEventData::GetCurrentPeriodEvent() {
    engine::DateTime now = engine::DateTime::Now();
    if (GetPeriodStartDateTime(PeriodEvent::Christmas) <= now && now < GetPeriodEndDateTime(PeriodEvent::Christmas))
        return PeriodEvent::Christmas;
    return PeriodEvent::None;
}

void PeriodEventData::OnEventClosePeriodEventPopup() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    if (player->PayCount == 0 && player->CurrentLevelNo >= 50) PopupManager::Instance()->Open(PopupType::PopupStarterPack);
}

bool PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent event) {
    return engine::EncryptedPrefs::GetBool(BoughtKey(event), false);
}

void PeriodEventData::SetBuyPeriodEventPack(PeriodEvent event) { engine::EncryptedPrefs::SetBool(BoughtKey(event), true); }
