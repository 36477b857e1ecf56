#pragma once
// The palette panels. Every item of a panel's layoutGroup is an object named by its palette
// key; a click on it moves the panel's selection frame there and hands the key to the
// manager (OnSelectItem). With Left Shift held the click opens the block-type searcher page
// of the item ("obs"), with Left Control the drop search ("drop").
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "maptool/MapToolMenus.h"

namespace engine {
class Text;
}

namespace vantrel::qm::maptool {

class MapToolSelectObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> layoutGroup;
    MapToolMainMenu::MenuType menuType = MapToolMainMenu::MenuType::Slot;
    engine::Ref<engine::GameObject> ObjSelectedObject;
    engine::Ref<engine::GameObject> selectedItem;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("layoutGroup", &MapToolSelectObject::layoutGroup);
        f.Field("menuType", &MapToolSelectObject::menuType);
        f.Field("ObjSelectedObject", &MapToolSelectObject::ObjSelectedObject);
    }

    // A click on an item (the object under the pointer).
    void OnPointerClick(engine::PointerEventData& eventData);
    void OnPointerClickItem(engine::GameObject* item);
    virtual void SelectItem(engine::GameObject* item);

    // The items of the panel: the objects under layoutGroup that carry a key.
    std::vector<engine::GameObject*> Items() const;

protected:
    // When the panel is made: every item gets its click.
    virtual void OnCreatePanel();
    // When the panel is shown: the frame stays only on the item of the current key.
    virtual void OnShowPanel();
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool created_ = false;
};

class MapToolSelectObjectObstacle : public MapToolSelectObject {
public:
    engine::Ref<engine::GameObject> ListCement;
    engine::Ref<engine::GameObject> ListNumberChocolate;
    engine::Ref<engine::GameObject> ListSpriteDrink;
    engine::Ref<engine::GameObject> MapToolSubParamList;
    std::vector<engine::Ref<engine::Text>> TextTitleParams;
    std::vector<engine::Ref<engine::GameObject>> InputFieldParams;

    template <class F>
    static void DescribeFields(F& f) {
        MapToolSelectObject::DescribeFields(f);
        f.Field("ListCement", &MapToolSelectObjectObstacle::ListCement);
        f.Field("ListNumberChocolate", &MapToolSelectObjectObstacle::ListNumberChocolate);
        f.Field("ListSpriteDrink", &MapToolSelectObjectObstacle::ListSpriteDrink);
        f.Field("MapToolSubParamList", &MapToolSelectObjectObstacle::MapToolSubParamList);
        f.Field("TextTitleParams", &MapToolSelectObjectObstacle::TextTitleParams);
        f.Field("InputFieldParams", &MapToolSelectObjectObstacle::InputFieldParams);
    }

    void SelectItem(engine::GameObject* item) override;
    // Each sub-list opens when its family is chosen while it is closed, and closes otherwise.
    void SetSubList(const std::string& obsKey);

protected:
    void OnShowPanel() override;
};

class MapToolSelectObjectRescueBear : public MapToolSelectObject {
public:
    void SelectItem(engine::GameObject* item) override;
};

class MapToolSelectObjectTabDirection : public MapToolSelectObject {
public:
    engine::Ref<engine::GameObject> generatorMenu;
    engine::Ref<engine::GameObject> generatorSpecialMenu;
    std::vector<engine::Ref<engine::GameObject>> ImageDropIcons;
    engine::Ref<engine::GameObject> ObjListRail;
    engine::Ref<engine::GameObject> ObjListTunnel;
    engine::Ref<engine::GameObject> ObjListRibbon;
    engine::Ref<engine::GameObject> ObjListYarn;

    template <class F>
    static void DescribeFields(F& f) {
        MapToolSelectObject::DescribeFields(f);
        f.Field("generatorMenu", &MapToolSelectObjectTabDirection::generatorMenu);
        f.Field("generatorSpecialMenu", &MapToolSelectObjectTabDirection::generatorSpecialMenu);
        f.Field("ImageDropIcons", &MapToolSelectObjectTabDirection::ImageDropIcons);
        f.Field("ObjListRail", &MapToolSelectObjectTabDirection::ObjListRail);
        f.Field("ObjListTunnel", &MapToolSelectObjectTabDirection::ObjListTunnel);
        f.Field("ObjListRibbon", &MapToolSelectObjectTabDirection::ObjListRibbon);
        f.Field("ObjListYarn", &MapToolSelectObjectTabDirection::ObjListYarn);
        f.Method("OnValueChangedDropLock", &MapToolSelectObjectTabDirection::OnValueChangedDropLock);
    }

    void SelectItem(engine::GameObject* item) override;
    // The lock toggle changed: a chosen drop direction is chosen again, so that its "L"
    // follows the toggle.
    void OnValueChangedDropLock(bool locked);

protected:
    void OnShowPanel() override;

private:
    // The sub-lists by the key that opens them.
    std::vector<std::pair<const char*, engine::GameObject*>> SubLists() const;
};

// Sub-lists that keep the base behaviour.
class MapToolSelectObjectSubMenuCement : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuNumberChocolate : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuRail : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuRibbon : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuSpriteDrink : public MapToolSelectObject {};
class MapToolSelectObjectSubMenuTunnel : public MapToolSelectObject {};

// The click of one palette item, added by its panel.
class MapToolSelectItemClick : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<MapToolSelectObject> panel;
    template <class F>
    static void DescribeFields(F&) {}
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// A tab of the palette's tab bar: shows its panel in place of the current one.
class MapToolMainMenuTab : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::GameObject> panel;
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("panel", &MapToolMainMenuTab::panel);
    }
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    int shown_ = -1;  // unknown until the first update
};

}  // namespace vantrel::qm::maptool
