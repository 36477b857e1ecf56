#pragma once
// The number lottery's records panel: two tabs, the player's previous period and the recent
// periods of all players. It opens on the own tab with an empty list until its reply comes;
// the recent tab shows what the last recent-winners reply stored. A row opens the detail
// panel of its record.
#include <vector>

#include "activities/RaidersData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class RaidersHistoryItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextID, _TextTime, _TextNum, _TextButton;
    RaidersSettlepreModule _RaidersModule;

    void UpdateItem(const RaidersSettlepreModule& module_);
    // Its detail button.
    void BtnCallCall();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextID", &RaidersHistoryItem::_TextID);
        f.Field("_TextTime", &RaidersHistoryItem::_TextTime);
        f.Field("_TextNum", &RaidersHistoryItem::_TextNum);
        f.Field("_TextButton", &RaidersHistoryItem::_TextButton);
        f.Method("BtnCallCall", &RaidersHistoryItem::BtnCallCall);
    }

protected:
    void Awake() override;
};

class RaidersHistoryManager : public engine::Behaviour {
public:
    static inline engine::Ref<RaidersHistoryManager> Instance;

    engine::Ref<engine::Text> _TextMyEvent, _TextRecentEvent, _TextTitle;
    engine::Ref<engine::GameObject> _ItemPrefab;
    engine::Ref<engine::Transform> _ScrollContent;
    engine::Ref<engine::GameObject> _MyActive, _OtherActive;
    engine::Ref<engine::GameObject> myEvent, recentEvent;
    std::vector<engine::Ref<RaidersHistoryItem>> _ItemList;
    bool _bIsSelf = true;

    void UpdateView();
    void MyEvents();
    void RecentEvents();
    void UpdateMyList();
    void UpdateRecentList();
    void ClosePanel();
    // The rows in the list now (the ones shown).
    int ShownRows() const;

    template <class F>
    static void DescribeFields(F& f) {
        using M = RaidersHistoryManager;
        f.Field("_TextMyEvent", &M::_TextMyEvent);
        f.Field("_TextRecentEvent", &M::_TextRecentEvent);
        f.Field("_TextTitle", &M::_TextTitle);
        f.Field("_ItemPrefab", &M::_ItemPrefab);
        f.Field("_ScrollContent", &M::_ScrollContent);
        f.Field("_MyActive", &M::_MyActive);
        f.Field("_OtherActive", &M::_OtherActive);
        f.Field("myEvent", &M::myEvent);
        f.Field("recentEvent", &M::recentEvent);
        f.Method("MyEvents", &M::MyEvents);
        f.Method("RecentEvents", &M::RecentEvents);
        f.Method("ClosePanel", &M::ClosePanel);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    void SelectTab(bool self);
    void ClearRows();
    void FillRows(const std::vector<RaidersSettlepreModule>& records);
};
