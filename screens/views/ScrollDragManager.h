#pragma once
// A drag-to-roll wheel of one decimal digit: a vertical strip of digit labels that follows
// the pointer; a release after a drag of more than a share of a cell steps the digit by one
// (up: +1, down: -1, wrapping 9 to 0 and 0 to 9), a shorter one springs back. However far
// the strip followed the finger, one release changes the digit by one at most: after a step
// the labels are rewritten around the new digit and the strip goes back to its resting
// place. Leaving the roller with the pointer releases a drag at once. A drag begun while the
// release tween runs is ignored. The strip follows the pointer in its parent's units, so it
// keeps under the finger at any canvas scale.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class ScrollDragManager : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Transform> _MovePanel;
    float _CellHeight = 181.7f;
    std::vector<engine::Ref<engine::Text>> _ListText;
    float _ScrollPercent = 0.2f;
    engine::Ref<engine::RectTransform> _MovePanelRect;
    engine::Vector3 _BeginPos;
    engine::Vector3 _InitPos;
    float _moveSpeed = 600.0f;
    bool _bIsPlus = false, _bIsMinus = false;
    bool isDragBegin = false;
    bool isDragEnd = true;
    bool isDragOn = false;
    bool isDragEndMove = false;
    bool isDragEnter = true;
    int _intCurIndex = 0;
    int _beginIndex = 0;
    int _curNumber = 0;
    std::vector<float> _listPosition;
    bool _bIsRefreshNum = false;
    float _fBeginRectY = 0;

    void SetNumber(int number);
    int GetNumber() const { return _curNumber; }
    // Applies the pending step, as the end of a release tween with a step does.
    void RefreshNumber();
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void DragMoveEnd();
    float GetEndPostionOff();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_MovePanel", &ScrollDragManager::_MovePanel);
        f.Field("_CellHeight", &ScrollDragManager::_CellHeight);
        f.Field("_ListText", &ScrollDragManager::_ListText);
        f.Field("_ScrollPercent", &ScrollDragManager::_ScrollPercent);
        f.Field("_moveSpeed", &ScrollDragManager::_moveSpeed);
        f.Field("_curNumber", &ScrollDragManager::_curNumber);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Tween dragTween_;
    engine::Tween endTween_;
    float dragTargetY_ = 0;
};
