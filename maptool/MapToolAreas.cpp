/*
 * Works the buttons and sub-menus with which rotating and moving areas are laid on the grid. A
 * sub-menu keeps the settings and asks the manager to show its field of buttons when it is enabled
 * or a size changes, and to hide them when it is disabled. A clicked button hands itself to the
 * manager, and Select and Deselect then draw a button as laid or free. The tab at the end chooses
 * which sub-menu is open, and switching its panels on and off is what shows and hides the fields.
 */
#include "maptool/MapToolAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolManager.h"

// The classes are named in full because these lines stand outside the namespace, while the
// registered names are the bare class names.
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolRotationButton, "MapToolRotationButton");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMovingButton, "MapToolMovingButton");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuSlotSubMenuRotation, "MapToolMainMenuSlotSubMenuRotation");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuSlotSubMenuMoving, "MapToolMainMenuSlotSubMenuMoving");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolSelectObjectTabSlot, "MapToolSelectObjectTabSlot");

namespace vantrel::qm::maptool {

namespace {

constexpr float kAreaUnit = MapToolManager::CellSize;

// May be null, so each caller tests it. Panels can then be disabled without a manager present.
MapToolManager* AreasManager() { return MapToolManager::instance.Get(); }

void AreasShowFrame(engine::RectTransform* frame, bool on) {
    if (frame) frame->gameObject()->SetActive(on);
}

}  // namespace

// ---- rotation buttons ---------------------------------------------------------------------------

void MapToolRotationButton::Select(int size, bool isRotationClockwise) {
    IsSelected = true;
    SizeWidth = SizeHeight = size;
    isClockwise = isRotationClockwise;
    if (engine::RectTransform* frame = RectTSelectedGroup.Get()) {
        // Areas that rotate are square, so one size serves both sides: size 3 makes a frame three
        // cells wide and high.
        frame->SetSizeDelta({size * kAreaUnit, size * kAreaUnit});
        AreasShowFrame(frame, true);
    }
    // Entry 0 is the clockwise sprite and entry 1 the other. If the list is too short, the image
    // keeps the sprite it had.
    const size_t i = isRotationClockwise ? 0 : 1;
    if (engine::Image* image = ImageRotation.Get())
        if (i < SpriteRotation.size()) image->sprite = SpriteRotation[i];
}

void MapToolRotationButton::Deselect() {
    // The sizes and the turning direction keep their last values, so they describe an area only
    // while IsSelected is true.
    IsSelected = false;
    AreasShowFrame(RectTSelectedGroup.Get(), false);
    if (engine::Image* image = ImageRotation.Get()) image->sprite = SpriteOffered;
}

void MapToolRotationButton::OnClickButton() {
    // The button changes nothing itself. Whether the click lays or removes an area is left to the
    // manager.
    if (MapToolManager* m = AreasManager()) m->OnSelectRotationSlot(this);
}

void MapToolRotationButton::SetOffered(bool on) {
    // Switches the image component and not the game object, which would take the selection frame
    // away with it if the frame hangs below the button.
    if (engine::Image* image = ImageRotation.Get()) image->SetEnabled(on);
}

bool MapToolRotationButton::IsOffered() const {
    engine::Image* image = ImageRotation.Get();
    // The state is read back from the image, so a button without an image counts as not offered.
    return image && image->enabled();
}

// ---- moving buttons -----------------------------------------------------------------------------

void MapToolMovingButton::Awake() {
    // The lengths must be taken before Select stretches an arrow. A missing arrow still gets an
    // entry, which keeps this list in step with ImageDirection, and clearing first keeps a second
    // run from doubling it.
    orgDirectionSizeDelta.clear();
    for (const auto& arrow : ImageDirection)
        orgDirectionSizeDelta.push_back(arrow.Get() ? arrow->sizeDelta() : engine::Vector2{kAreaUnit, 20});
}

void MapToolMovingButton::Select(int direction, int sizeWidth, int sizeHeight, int count) {
    IsSelected = true;
    movingDirection = direction;
    SizeWidth = sizeWidth;
    SizeHeight = sizeHeight;
    moveCount = count;
    AreasShowFrame(RectTSelectedGroup.Get(), true);
    if (engine::RectTransform* back = SelectedBackPanel.Get()) back->SetSizeDelta({sizeWidth * kAreaUnit, sizeHeight * kAreaUnit});
    for (size_t i = 0; i < ImageDirection.size(); ++i) {
        engine::RectTransform* arrow = ImageDirection[i].Get();
        if (!arrow) continue;
        // One arrow at most is shown; a direction outside the list hides them all.
        const bool mine = static_cast<int>(i) == direction;
        arrow->gameObject()->SetActive(mine);
        // Without a stored length, as before Awake has run, the arrow is shown at the size it has.
        if (mine && i < orgDirectionSizeDelta.size()) {
            // Each arrow is drawn along its own x axis, turned to its direction.
            engine::Vector2 size = orgDirectionSizeDelta[i];
            // Starts from the stored length, so selecting again does not add up. A count of 1
            // keeps the drawn length, and a count of 3 adds two cells.
            size.x += (count - 1) * kAreaUnit;
            arrow->SetSizeDelta(size);
        }
    }
    if (engine::RectTransform* group = RectTDirectionGroup.Get()) {
        // The arrows start at the area's far edge for Right and Down. A width of 3 moves the group
        // two cells right, and a height of 3 moves it two cells down, which is negative y. Other
        // directions leave it at the origin.
        engine::Vector2 at{0, 0};
        if (direction == static_cast<int>(MovingDirection::Right)) at.x = sizeWidth * kAreaUnit - kAreaUnit;
        if (direction == static_cast<int>(MovingDirection::Down)) at.y = -(sizeHeight * kAreaUnit - kAreaUnit);
        group->SetAnchoredPosition(at);
    }
}

void MapToolMovingButton::Deselect() {
    IsSelected = false;
    // -1 matches no arrow. The sizes and the move count are left as they were.
    movingDirection = -1;
    AreasShowFrame(RectTSelectedGroup.Get(), false);
}

void MapToolMovingButton::OnClickButton() {
    if (MapToolManager* m = AreasManager()) m->OnSelectMovingSlot(this);
}

void MapToolMovingButton::SetOffered(bool on) {
    // As with the rotation buttons, the image goes and the frame of a laid area stays.
    if (engine::Image* image = ImageButton.Get()) image->SetEnabled(on);
}

bool MapToolMovingButton::IsOffered() const {
    engine::Image* image = ImageButton.Get();
    return image && image->enabled();
}

// ---- the rotation sub-menu ----------------------------------------------------------------------

void MapToolMainMenuSlotSubMenuRotation::Awake() {
    // The listeners must be added once only, or one change would be handled several times.
    if (wired_) return;
    wired_ = true;
    if (engine::Toggle* t = ToggleClockwise.Get()) t->onValueChanged.AddListener([this](bool on) { OnChangedDirection(on); });
    if (engine::Dropdown* d = DropdownSizeWidth.Get())
        d->onValueChanged.AddListener([this](int i) { OnChangedDropdownSizeWidth(i); });
    if (engine::Slider* s = SliderSizeWidth.Get()) s->onValueChanged.AddListener([this](float v) { OnSliderSizeWidth(v); });
    // The panel is made hidden: this runs when it is first shown.
    size = 2;
    // Entry 0 stands for size 2. The controls are set without notice so that the listeners just
    // added do not run; showing the buttons is left to OnEnable.
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValueWithoutNotify(0);
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(2);
    if (engine::Toggle* t = ToggleClockwise.Get()) t->SetIsOnWithoutNotify(isClockwise);
}

void MapToolMainMenuSlotSubMenuRotation::OnEnable() { Refresh(); }

void MapToolMainMenuSlotSubMenuRotation::OnDisable() {
    // Covers each way the panel can close, whether through another sub-menu or by hiding the whole
    // tab.
    if (MapToolManager* m = AreasManager()) m->HideRotationButton();
}

void MapToolMainMenuSlotSubMenuRotation::Refresh() {
    if (MapToolManager* m = AreasManager()) m->ShowEnableRotationButton();
}

// Does not refresh: the direction is kept for the next area, and the offered buttons are not
// worked out again.
void MapToolMainMenuSlotSubMenuRotation::OnChangedDirection(bool on) { isClockwise = on; }

void MapToolMainMenuSlotSubMenuRotation::OnChangedDropdownSizeWidth(int index) {
    // Entry 0 is size 2 and entry 3 is size 5. The slider follows without notice, or it would call
    // back into the dropdown.
    size = index + 2;
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(size));
    Refresh();
}

void MapToolMainMenuSlotSubMenuRotation::OnSliderSizeWidth(float value) {
    // Goes through the dropdown with notice, so the size is set and the field refreshed in one
    // place. A value of 3.6 rounds to 4 and picks entry 2. Without a dropdown the slider has no
    // effect.
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValue(static_cast<int>(std::lround(value)) - 2);
}

// ---- the moving sub-menu ------------------------------------------------------------------------

void MapToolMainMenuSlotSubMenuMoving::Awake() {
    if (wired_) return;
    wired_ = true;
    // The index is captured by value, so each toggle reports its own direction. The on or off
    // value is dropped here and read from the toggle in OnChangedDirection.
    for (size_t i = 0; i < ToggleDirection.size(); ++i)
        if (engine::Toggle* t = ToggleDirection[i].Get())
            t->onValueChanged.AddListener([this, i](bool) { OnChangedDirection(static_cast<int>(i)); });
    if (engine::Slider* s = SliderMovingCount.Get()) s->onValueChanged.AddListener([this](float v) { OnSliderMovingCount(v); });
    if (engine::Dropdown* d = DropdownSizeWidth.Get())
        d->onValueChanged.AddListener([this](int i) { OnChangedDropdownSizeWidth(i); });
    if (engine::Slider* s = SliderSizeWidth.Get()) s->onValueChanged.AddListener([this](float v) { OnSliderSizeWidth(v); });
    if (engine::Dropdown* d = DropdownSizeHeight.Get())
        d->onValueChanged.AddListener([this](int i) { OnChangedDropdownSizeHeight(i); });
    if (engine::Slider* s = SliderSizeHeight.Get()) s->onValueChanged.AddListener([this](float v) { OnSliderSizeHeight(v); });
    if (engine::Dropdown* d = DropdownTurnCount.Get())
        d->onValueChanged.AddListener([this](int i) { OnChangedDropdownTurnCount(i); });
    // Here the fields set the controls, so sizes given to the component from outside are kept,
    // unlike the rotation panel, which goes back to size 2.
    ShowSettings();
}

void MapToolMainMenuSlotSubMenuMoving::ShowSettings() {
    if (engine::Text* t = TextMovingCount.Get()) t->SetText(std::to_string(movingCount));
    if (engine::Slider* s = SliderMovingCount.Get()) s->SetValueWithoutNotify(static_cast<float>(movingCount));
    // The dropdowns count from 0 and the values from 1: 3 turns pick entry 2, and size 2 picks
    // entry 1. The sliders carry the value itself.
    if (engine::Dropdown* d = DropdownTurnCount.Get()) d->SetValueWithoutNotify(turnCount - 1);
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValueWithoutNotify(sizeWidth - 1);
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeWidth));
    if (engine::Dropdown* d = DropdownSizeHeight.Get()) d->SetValueWithoutNotify(sizeHeight - 1);
    if (engine::Slider* s = SliderSizeHeight.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeHeight));
    // A value outside the list, a negative one included, becomes too large as an unsigned index
    // and sets no toggle.
    const size_t dir = static_cast<size_t>(direction);
    if (dir < ToggleDirection.size())
        if (engine::Toggle* t = ToggleDirection[dir].Get()) t->SetIsOnWithoutNotify(true);
}

void MapToolMainMenuSlotSubMenuMoving::OnEnable() { Refresh(); }

void MapToolMainMenuSlotSubMenuMoving::OnDisable() {
    if (MapToolManager* m = AreasManager()) m->HideMovingButton();
}

void MapToolMainMenuSlotSubMenuMoving::Refresh() {
    if (MapToolManager* m = AreasManager()) m->ShowEnableMovingButton();
}

void MapToolMainMenuSlotSubMenuMoving::OnChangedDirection(int index) {
    if (index < 0 || index >= static_cast<int>(ToggleDirection.size())) return;
    engine::Toggle* t = ToggleDirection[static_cast<size_t>(index)].Get();
    // A toggle also reports being switched off. Ignoring that keeps the old direction from winning
    // when the choice moves from one toggle to another.
    if (!t || !t->isOn()) return;
    direction = static_cast<MovingDirection>(index);
    Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnSliderMovingCount(float value) {
    // The count has no dropdown to go through, so the slider sets the field, the text and the
    // buttons itself.
    movingCount = static_cast<int>(std::lround(value));
    if (engine::Text* t = TextMovingCount.Get()) t->SetText(std::to_string(movingCount));
    Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeWidth(int index) {
    // Entry 0 is size 1 here, one less than in the rotation panel, so a moving area may be a
    // single cell wide.
    sizeWidth = index + 1;
    if (engine::Slider* s = SliderSizeWidth.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeWidth));
    Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeHeight(int index) {
    sizeHeight = index + 1;
    if (engine::Slider* s = SliderSizeHeight.Get()) s->SetValueWithoutNotify(static_cast<float>(sizeHeight));
    Refresh();
}

void MapToolMainMenuSlotSubMenuMoving::OnSliderSizeWidth(float value) {
    // The same route as in the rotation panel: the dropdown's handler sets the width and
    // refreshes. A value of 3 picks entry 2.
    if (engine::Dropdown* d = DropdownSizeWidth.Get()) d->SetValue(static_cast<int>(std::lround(value)) - 1);
}

void MapToolMainMenuSlotSubMenuMoving::OnSliderSizeHeight(float value) {
    if (engine::Dropdown* d = DropdownSizeHeight.Get()) d->SetValue(static_cast<int>(std::lround(value)) - 1);
}

// No refresh: the number of turns is simply kept until it is read for an area.
void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownTurnCount(int index) { turnCount = index + 1; }

// ---- the Slot tab -------------------------------------------------------------------------------

void MapToolSelectObjectTabSlot::OnCreatePanel() {
    MapToolSelectObject::OnCreatePanel();
    // The sub-menu items carry no key of their own: they open their sub-menu.
    for (engine::GameObject* item : {ObjSubMenuItemRotation.Get(), ObjSubMenuItemMoving.Get()}) {
        if (!item) continue;
        // An item that already has a click component keeps it and is only pointed at this panel.
        auto* click = item->GetComponent<MapToolSelectItemClick>();
        if (!click) click = item->AddComponent<MapToolSelectItemClick>();
        click->panel = this;
    }
    // Rebuilt from the panels that exist, so SetSubMenu can walk the list without null tests. They
    // start hidden, which agrees with SubMenuType::None.
    listSubMenuPanels.clear();
    for (engine::GameObject* panel : {ObjSubMenuPanelRotation.Get(), ObjSubMenuPanelMoving.Get()}) {
        if (!panel) continue;
        listSubMenuPanels.push_back(panel);
        panel->SetActive(false);
    }
}

void MapToolSelectObjectTabSlot::OnShowPanel() {
    MapToolSelectObject::OnShowPanel();
    // The type survives while the tab is hidden, and SetSubMenu does nothing for an unchanged
    // type, so the rotation field is asked for again here.
    if (CurrentSubMenuType == SubMenuType::Rotation)
        if (MapToolManager* m = AreasManager()) m->ShowEnableRotationButton();
}

void MapToolSelectObjectTabSlot::SelectItem(engine::GameObject* item) {
    MapToolSelectObject::SelectItem(item);
    SubMenuType type = SubMenuType::None;
    // The null test matters: a null item would otherwise equal an item reference that is not set.
    // Null and ordinary cell items leave the type at None and so close the sub-menu.
    if (item && item == ObjSubMenuItemRotation.Get()) type = SubMenuType::Rotation;
    else if (item && item == ObjSubMenuItemMoving.Get()) type = SubMenuType::Moving;
    SetSubMenu(type);
}

void MapToolSelectObjectTabSlot::SetSubMenu(SubMenuType subMenuType) {
    if (subMenuType == CurrentSubMenuType) return;
    // Switching a panel off runs its OnDisable, which hides its buttons, and switching one on runs
    // OnEnable, which shows them. No direct call for the buttons is needed here.
    for (engine::GameObject* panel : listSubMenuPanels) panel->SetActive(false);
    // A cell key closes both fields: the buttons would cover the cells it paints.
    if (subMenuType == SubMenuType::Moving) {
        if (engine::GameObject* p = ObjSubMenuPanelMoving.Get()) p->SetActive(true);
    } else if (subMenuType == SubMenuType::Rotation) {
        if (engine::GameObject* p = ObjSubMenuPanelRotation.Get()) p->SetActive(true);
    }
    CurrentSubMenuType = subMenuType;
}

}  // namespace vantrel::qm::maptool
