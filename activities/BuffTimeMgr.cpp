/*
 * Runs timed buffs as shared items that sit both in the manager's map and on a countdown timer.
 * AddBuffTime creates or extends an item, StartFunction puts it on a timer, and the timer's end
 * comes back through OnBuffEnd, which clears the entry and runs the kind's restart action. SaveMgr
 * writes the remaining seconds to a file together with a time stamp in PlayerPrefs. After a load
 * the items have no timers until InitWorking(true) takes off the time away and starts them.
 */
#include "activities/BuffTimeMgr.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/NTimerItem.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

std::unique_ptr<BuffTimeMgr>& Slot() {
    static std::unique_ptr<BuffTimeMgr> instance;
    // The static makes the hook register once, however often Slot is called. The hook destroys the
    // manager and the next GetInstance loads it again, so callers should not keep the reference
    // across a reset.
    static const int hook = engine::Engine::AddResetHook([] { instance.reset(); });
    (void)hook;
    return instance;
}

}  // namespace

BuffTimeMgr& BuffTimeMgr::GetInstance() {
    std::unique_ptr<BuffTimeMgr>& slot = Slot();
    if (!slot) slot = LoadMgr();
    return *slot;
}

std::string BuffTimeMgr::savePath() { return engine::Paths::PersistentDataPath() + "/buffTimeSave.dat"; }

std::unique_ptr<BuffTimeMgr> BuffTimeMgr::LoadMgr() {
    const std::string path = savePath();
    if (!engine::Files::FileExists(path)) return std::make_unique<BuffTimeMgr>();
    std::optional<std::string> text = engine::Files::ReadText(path);
    std::unique_ptr<BuffTimeMgr> read = text ? FromText(*text) : nullptr;
    if (!read) {
        // Buffs are cooldowns: losing them ends a wait early, nothing else.
        engine::Log::Error("BuffTimeMgr: " + path + " does not read; the buffs start empty");
        return std::make_unique<BuffTimeMgr>();
    }
    return read;
}

std::string BuffTimeMgr::ToText() const {
    engine::Json items = engine::Json::array();
    for (const auto& [kind, item] : itemList) {
        if (!item) continue;
        items.push_back({{"buffEnum", static_cast<int>(kind)},
                         {"remainSeconds", item->remainSeconds},
                         {"level", item->level}});
    }
    return engine::WriteJson(engine::Json{{"timeSaveKey", timeSaveKey}, {"itemList", items}});
}

std::unique_ptr<BuffTimeMgr> BuffTimeMgr::FromText(const std::string& text) {
    engine::Json file = engine::ParseJsonQuiet(text);
    if (file.is_discarded() || !file.is_object() || !file.contains("itemList") || !file["itemList"].is_array())
        return nullptr;
    auto mgr = std::make_unique<BuffTimeMgr>();
    for (const engine::Json& entry : file["itemList"]) {
        // One malformed entry rejects the whole text, and LoadMgr then starts with an empty
        // manager instead of a partial one.
        if (!entry.is_object() || !entry.contains("buffEnum") || !entry["buffEnum"].is_number_integer() ||
            !entry.contains("remainSeconds") || !entry["remainSeconds"].is_number_integer())
            return nullptr;
        auto item = std::make_shared<BuffTimeItem>(static_cast<BuffTimeEnum>(entry["buffEnum"].get<int>()),
                                                   entry["remainSeconds"].get<int>());
        item->level = entry.value("level", 0);
        // If a kind appears twice, the later entry replaces the earlier one. The item has no
        // countdown yet.
        mgr->itemList[item->buffEnum] = item;
    }
    return mgr;
}

void BuffTimeMgr::SaveMgr() {
    // The stamp and the file belong together: the saved seconds are those left at this moment, and
    // GetOffLineTime measures the gap from it.
    engine::PlayerPrefs::SetString(timeSaveKey, engine::DateTime::Now().ToString());
    engine::PlayerPrefs::Save();
    if (!engine::Files::WriteText(savePath(), ToText()))
        engine::Log::Error("BuffTimeMgr: " + savePath() + " cannot be written");
}

void BuffTimeMgr::AddBuffTime(BuffTimeEnum buffEnum, int time) {
    if (auto it = itemList.find(buffEnum); it != itemList.end() && it->second) {
        // The running timer shares this item, so raising its seconds is enough: 30 left plus 60
        // makes 90. Starting another countdown here would put two timers on one item.
        it->second->remainSeconds += time;
        return;
    }
    auto item = std::make_shared<BuffTimeItem>(buffEnum, time);
    itemList[buffEnum] = item;
    StartFunction(item);
}

void BuffTimeMgr::StartFunction(const std::shared_ptr<BuffTimeItem>& buffItem) {
    if (!buffItem) return;
    // The callback holds the item weakly, so it does not keep the item alive by itself; if the
    // item is gone, lock() gives null and OnBuffEnd returns. The manager is looked up when the
    // timer ends, not captured, because a reset may have replaced it.
    std::weak_ptr<BuffTimeItem> own = buffItem;
    NTimerItem::CreateCooldownItem([own] { GetInstance().OnBuffEnd(own.lock()); }, buffItem);
}

void BuffTimeMgr::OnBuffEnd(const std::shared_ptr<BuffTimeItem>& ended) {
    if (!ended) return;
    const BuffTimeEnum kind = ended->buffEnum;
    // The entry goes before the restart action runs. Were it still there, an action that adds the
    // same kind would only extend the ended item and start no new countdown.
    if (auto it = itemList.find(kind); it != itemList.end() && it->second == ended) itemList.erase(it);
    if (auto it = restartActions.find(kind); it != restartActions.end() && it->second) it->second();
}

bool BuffTimeMgr::HasTimer(const std::shared_ptr<BuffTimeItem>& item) {
    for (const engine::Ref<NTimerItem>& timer : NTimerItem::timerDic)
        if (timer && timer->buffItem == item) return true;
    return false;
}

void BuffTimeMgr::StopTimerOf(const std::shared_ptr<BuffTimeItem>& item) {
    // Loops over a copy of timerDic, so a change to the list while a timer is destroyed cannot
    // invalidate the loop.
    for (engine::Ref<NTimerItem> timer : std::vector<engine::Ref<NTimerItem>>(NTimerItem::timerDic))
        if (timer && timer->buffItem == item) timer->DestoryTimer();
}

void BuffTimeMgr::RemoveBuffItem(BuffTimeEnum buffEnum) { itemList.erase(buffEnum); }

std::shared_ptr<BuffTimeItem> BuffTimeMgr::GetBuffItem(BuffTimeEnum buffEnum) const {
    auto it = itemList.find(buffEnum);
    return it == itemList.end() ? nullptr : it->second;
}

bool BuffTimeMgr::IsBuffClear(BuffTimeEnum buffEnum) const {
    std::shared_ptr<BuffTimeItem> item = GetBuffItem(buffEnum);
    // An item at 0 or below counts as clear even while it is still in the map.
    return !item || item->remainSeconds <= 0;
}

double BuffTimeMgr::GetOffLineTime() {
    const engine::DateTime now = engine::DateTime::Now();
    if (!engine::PlayerPrefs::HasKey(timeSaveKey)) {
        engine::PlayerPrefs::SetString(timeSaveKey, now.ToString());
        return 0;
    }
    std::optional<engine::DateTime> saved = engine::DateTime::Parse(engine::PlayerPrefs::GetString(timeSaveKey, ""));
    // With a stamp that does not parse, no time is taken off.
    if (!saved) return 0;
    // Rounds down to whole seconds: 90500 ms gives 90, and a clock set back by 1500 ms gives -2.
    // Only the upper end is capped.
    const double seconds = std::floor((now - *saved).TotalMilliseconds() / 1000.0);
    return std::min(seconds, static_cast<double>(MaxOfflineSeconds));
}

void BuffTimeMgr::InitWorking(bool isInit) {
    // The items are copied out first because removals and restart actions can change itemList
    // during the loop. The copies also keep a removed item alive until its timer has been found
    // and stopped.
    std::vector<std::shared_ptr<BuffTimeItem>> items;
    for (const auto& [kind, item] : itemList)
        if (item) items.push_back(item);
    // An existing stamp is not moved by this read, so a second call without a SaveMgr in between
    // takes the same gap off again.
    const int away = static_cast<int>(GetOffLineTime());
    for (const std::shared_ptr<BuffTimeItem>& item : items) {
        // Only kinds numbered below 100 lose the time away. After 600 seconds away, 900 left
        // becomes 300 for them, while a kind from 100 up keeps its 900.
        if (static_cast<int>(item->buffEnum) < 100) item->remainSeconds -= away;
        const bool hasTimer = HasTimer(item);
        if (item->remainSeconds <= 0) {
            RemoveBuffItem(item->buffEnum);
            // Its timer would otherwise end at its next tick a buff of the kind started in
            // between: it stops here, and the kind's feature starts again at once instead.
            if (hasTimer) {
                StopTimerOf(item);
                if (auto it = restartActions.find(item->buffEnum); it != restartActions.end() && it->second) it->second();
            }
        } else if (isInit && !hasTimer) {
            StartFunction(item);
        }
    }
}

int BuffTimeMgr::GetAdCoolDown(const std::vector<BuffTimeEnum>& buffEnums) const {
    int best = -1;
    for (BuffTimeEnum kind : buffEnums) {
        std::shared_ptr<BuffTimeItem> item = GetBuffItem(kind);
        if (!item || item->remainSeconds < 1 || !DataManager::IsRemainAdCount(kind)) continue;
        // A negative best means nothing has been found yet, so the first kind that qualifies is
        // taken as it is. With 40, 0 and 15 seconds left and ad watches remaining for all three,
        // the 0 is skipped and the answer is 15.
        if (best < 0 || item->remainSeconds < best) best = item->remainSeconds;
    }
    return best;
}
