#pragma once
// The timed sign-in panel: one row per slot of the server's list, made once the first list
// is in and refreshed in place by later ones (a slot that was not in the first list gets no
// row). A missed slot is signed late after a rewarded video; while the SuppleSign buff runs,
// every late-sign button is locked and counts its seconds down.
#include <map>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UISignItem;

class UISignView : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> signItem;
    engine::Ref<engine::Transform> container;
    static inline engine::Ref<UISignView> Instance;
    int _signid = 0;
    std::map<int, engine::Ref<UISignItem>> _itemList;

    static void WatchAdToGetReward(int signid);
    static void RefreshView();
    static void UpdateSignItem();
    void UpdateItemAds();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("signItem", &UISignView::signItem);
        f.Field("container", &UISignView::container);
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildRows();
    bool built_ = false;
};
