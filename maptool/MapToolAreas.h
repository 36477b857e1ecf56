/*
 * Declares the two kinds of grid button, the two sub-menu panels that hold the settings for new
 * areas, and the tab that opens one panel at a time. The buttons and panels do not know each
 * other: both talk to the map tool manager, the panels to show or hide a field and the buttons to
 * report a click. A button holds the state of the area laid on it, while a panel holds the
 * settings chosen in its controls.
 */
#pragma once
// Rotating and moving areas on the Slot tab: a field of buttons over the grid, one per
// possible anchor; a click adds the area with the sub-menu's settings, or removes the area of
// a selected button. The manager's ShowEnable* decide which buttons are offered.
#include <memory>
#include <vector>

#include "board/level/MapDataMovingSlot.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "maptool/MapToolSelectObject.h"

namespace engine {
class Dropdown;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
struct Sprite;
}  // namespace engine

namespace vantrel::qm::maptool {

// One possible anchor of a rotating area. It has two separate states: offered, which is whether
// its image is enabled, and selected, which is whether an area is laid on it.
class MapToolRotationButton : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    enum class ButtonPositionType { Cell = 0, Grid = 1 };

    ButtonPositionType positionType = ButtonPositionType::Cell;
    // The position is not among the described fields, so it has to be set by code.
    int posX = 0;
    int posY = 0;
    // In cells, and equal to each other after Select. They are valid only while IsSelected is
    // true, since Deselect does not reset them.
    int SizeWidth = 0;
    int SizeHeight = 0;
    bool IsSelected = false;
    engine::Ref<engine::Image> ImageRotation;  // the button's own image
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteRotation;  // clockwise, counter-clockwise
    std::shared_ptr<const engine::Sprite> SpriteOffered;  // while no area is laid here
    // The frame around a laid area: sized and shown by Select, hidden by Deselect.
    engine::Ref<engine::RectTransform> RectTSelectedGroup;
    bool isClockwise = true;

    template <class F>
    static void DescribeFields(F& f) {
        // Lists what is set up from outside by name. The state that Select and Deselect change is
        // left out.
        f.Field("positionType", &MapToolRotationButton::positionType);
        f.Field("ImageRotation", &MapToolRotationButton::ImageRotation);
        f.Field("SpriteRotation", &MapToolRotationButton::SpriteRotation);
        f.Field("SpriteOffered", &MapToolRotationButton::SpriteOffered);
        f.Field("RectTSelectedGroup", &MapToolRotationButton::RectTSelectedGroup);
    }

    void Select(int size, bool isRotationClockwise);
    void Deselect();
    void OnClickButton();
    void OnPointerClick(engine::PointerEventData&) override { OnClickButton(); }
    // The button's image on or off; the frame of a laid area stays.
    void SetOffered(bool on);
    // False as well when the button has no image.
    bool IsOffered() const;
};

// One possible anchor of a moving area, with the same two states as the rotation button. It also
// draws an arrow for the direction and length of the move.
class MapToolMovingButton : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    int posX = 0;
    int posY = 0;
    // In cells. Width and height may differ here, unlike those of a rotating area.
    int SizeWidth = 0;
    int SizeHeight = 0;
    bool IsSelected = false;
    // An index into ImageDirection, or -1 while no area is laid.
    int movingDirection = -1;
    engine::Ref<engine::Image> ImageButton;                  // the button's own image
    std::vector<engine::Ref<engine::RectTransform>> ImageDirection;  // by MovingDirection
    // The arrows' lengths for a move of one cell, taken in Awake and matched to ImageDirection by
    // index. Select works from these, so they must not be changed afterwards.
    std::vector<engine::Vector2> orgDirectionSizeDelta;
    // Shown and hidden as a whole. The back panel takes the size of the area, and the direction
    // group is shifted to the edge from which the arrow starts.
    engine::Ref<engine::RectTransform> RectTSelectedGroup;
    engine::Ref<engine::RectTransform> SelectedBackPanel;
    engine::Ref<engine::RectTransform> RectTDirectionGroup;
    // In cells; the arrow grows by one cell for each step after the first.
    int moveCount = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageButton", &MapToolMovingButton::ImageButton);
        f.Field("ImageDirection", &MapToolMovingButton::ImageDirection);
        f.Field("RectTSelectedGroup", &MapToolMovingButton::RectTSelectedGroup);
        f.Field("SelectedBackPanel", &MapToolMovingButton::SelectedBackPanel);
        f.Field("RectTDirectionGroup", &MapToolMovingButton::RectTDirectionGroup);
    }

    void Select(int direction, int sizeWidth, int sizeHeight, int count);
    void Deselect();
    void OnClickButton();
    void OnPointerClick(engine::PointerEventData&) override { OnClickButton(); }
    void SetOffered(bool on);
    bool IsOffered() const;

protected:
    void Awake() override;
};

// Settings for the next rotating area. The buttons are on show while this panel is enabled, and a
// change of size has them worked out anew.
class MapToolMainMenuSlotSubMenuRotation : public engine::Behaviour {
public:
    bool isClockwise = true;
    // The side of the square in cells. Awake sets it to 2, so a value given before the panel is
    // first shown is lost.
    int size = 2;
    engine::Ref<engine::Toggle> ToggleClockwise;
    engine::Ref<engine::Dropdown> DropdownSizeWidth;  // entry i is size i + 2
    // Carries the size itself, not the dropdown's entry: size 4 is 4 here and entry 2 there.
    engine::Ref<engine::Slider> SliderSizeWidth;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ToggleClockwise", &MapToolMainMenuSlotSubMenuRotation::ToggleClockwise);
        f.Field("DropdownSizeWidth", &MapToolMainMenuSlotSubMenuRotation::DropdownSizeWidth);
        f.Field("SliderSizeWidth", &MapToolMainMenuSlotSubMenuRotation::SliderSizeWidth);
    }

    // Asks the manager to work out again which buttons are offered.
    void Refresh();
    void OnChangedDirection(bool on);
    void OnChangedDropdownSizeWidth(int index);
    void OnSliderSizeWidth(float value);

protected:
    // Runs when the panel is first shown (it is made hidden).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Set by the first Awake so that the listeners are not added twice.
    bool wired_ = false;
};

// Settings for the next moving area. Direction, move count and size refresh the offered buttons
// when they change; the turn count does not.
class MapToolMainMenuSlotSubMenuMoving : public engine::Behaviour {
public:
    using MovingDirection = ::MovingDirection;

    MovingDirection direction = MovingDirection::Right;
    int movingCount = 2;
    // Dropdown entry i is i + 1 turns, so the default of 3 is entry 2.
    int turnCount = 3;
    int sizeWidth = 2;
    int sizeHeight = 2;
    std::vector<engine::Ref<engine::Toggle>> ToggleDirection;  // by MovingDirection
    engine::Ref<engine::Dropdown> DropdownTurnCount;
    // Has no dropdown beside it, so it writes movingCount directly and the text shows the number.
    engine::Ref<engine::Slider> SliderMovingCount;
    engine::Ref<engine::Text> TextMovingCount;
    engine::Ref<engine::Dropdown> DropdownSizeWidth;  // entry i is size i + 1
    engine::Ref<engine::Slider> SliderSizeWidth;
    // Numbered like the width: entry i is height i + 1, and the slider carries the height itself.
    engine::Ref<engine::Dropdown> DropdownSizeHeight;
    engine::Ref<engine::Slider> SliderSizeHeight;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ToggleDirection", &MapToolMainMenuSlotSubMenuMoving::ToggleDirection);
        f.Field("DropdownTurnCount", &MapToolMainMenuSlotSubMenuMoving::DropdownTurnCount);
        f.Field("SliderMovingCount", &MapToolMainMenuSlotSubMenuMoving::SliderMovingCount);
        f.Field("TextMovingCount", &MapToolMainMenuSlotSubMenuMoving::TextMovingCount);
        f.Field("DropdownSizeWidth", &MapToolMainMenuSlotSubMenuMoving::DropdownSizeWidth);
        f.Field("SliderSizeWidth", &MapToolMainMenuSlotSubMenuMoving::SliderSizeWidth);
        f.Field("DropdownSizeHeight", &MapToolMainMenuSlotSubMenuMoving::DropdownSizeHeight);
        f.Field("SliderSizeHeight", &MapToolMainMenuSlotSubMenuMoving::SliderSizeHeight);
        // The sizes are described too, so they can be given from outside; Awake then shows them in
        // the controls.
        f.Field("sizeWidth", &MapToolMainMenuSlotSubMenuMoving::sizeWidth);
        f.Field("sizeHeight", &MapToolMainMenuSlotSubMenuMoving::sizeHeight);
    }

    void Refresh();
    // Called for a toggle going on or off; only one that is on changes the direction.
    void OnChangedDirection(int index);
    void OnSliderMovingCount(float value);
    void OnChangedDropdownSizeWidth(int index);
    void OnChangedDropdownSizeHeight(int index);
    void OnSliderSizeWidth(float value);
    void OnSliderSizeHeight(float value);
    void OnChangedDropdownTurnCount(int index);

protected:
    // Runs when the panel is first shown (it is made hidden).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Puts the fields into the controls without notice, so no handler runs and nothing is
    // refreshed.
    void ShowSettings();
    bool wired_ = false;
};

// Adds the two area sub-menus to the base panel's items. Selecting a sub-menu item opens its
// panel, and selecting another item closes it.
class MapToolSelectObjectTabSlot : public MapToolSelectObject {
public:
    enum class SubMenuType { None = 0, Rotation = 1, Moving = 2 };

    // Changed by SetSubMenu together with the panels. Setting it directly would make the next call
    // for that type return early with the wrong panel showing.
    SubMenuType CurrentSubMenuType = SubMenuType::None;
    engine::Ref<engine::GameObject> ObjSubMenuItemRotation;
    engine::Ref<engine::GameObject> ObjSubMenuItemMoving;
    engine::Ref<engine::GameObject> ObjSubMenuPanelRotation;
    engine::Ref<engine::GameObject> ObjSubMenuPanelMoving;
    // Plain pointers that own nothing, filled in OnCreatePanel with the panels that are set.
    std::vector<engine::GameObject*> listSubMenuPanels;

    template <class F>
    static void DescribeFields(F& f) {
        // The base's fields come along here, since this function hides the base's own.
        MapToolSelectObject::DescribeFields(f);
        f.Field("ObjSubMenuItemRotation", &MapToolSelectObjectTabSlot::ObjSubMenuItemRotation);
        f.Field("ObjSubMenuItemMoving", &MapToolSelectObjectTabSlot::ObjSubMenuItemMoving);
        f.Field("ObjSubMenuPanelRotation", &MapToolSelectObjectTabSlot::ObjSubMenuPanelRotation);
        f.Field("ObjSubMenuPanelMoving", &MapToolSelectObjectTabSlot::ObjSubMenuPanelMoving);
    }

    // Lets the base select the item first and then opens or closes the sub-menu to match.
    void SelectItem(engine::GameObject* item) override;
    void SetSubMenu(SubMenuType subMenuType);

protected:
    // Must run before a sub-menu is opened: it fills the list by which SetSubMenu closes the open
    // panel.
    void OnCreatePanel() override;
    void OnShowPanel() override;
};

}  // namespace vantrel::qm::maptool
