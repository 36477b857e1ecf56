/*
 * Rolls a strip of digit labels with the pointer and turns each release into a step of one digit
 * or a return to the start. OnBeginDrag records where the pointer and strip began, OnDrag moves
 * the strip by short tweens, and DragMoveEnd picks the outcome and starts the release tween. When
 * that tween ends with a step pending, RefreshNumber works out the new digit and SetNumber redraws
 * the strip around it. The isDrag flags keep these phases apart, so a drag is released once and no
 * new one starts before the release is over.
 */
#include "screens/views/ScrollDragManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(ScrollDragManager);

void ScrollDragManager::Awake() {
    engine::Transform* strip = _MovePanel.Get();
    _MovePanelRect = strip ? dynamic_cast<engine::RectTransform*>(strip) : nullptr;
    // The strip's height is read before SetNumber below moves the strip.
    const float y0 = strip ? strip->localPosition().y : 0.0f;
    _listPosition.clear();
    // Entry 5 is the strip's own height; with a cell of 181.7, entry 4 lies 181.7 below it and
    // entry 6 the same distance above.
    for (int k = 0; k < 10; ++k) _listPosition.push_back(y0 + _CellHeight * static_cast<float>(k - 5));
    SetNumber(_curNumber);
}

void ScrollDragManager::OnDisable() {
    // A panel hidden mid-drag comes back at rest with the digit it showed.
    dragTween_.Kill(false);
    if (isDragEndMove) {
        endTween_.Kill(false);
        // The release tween will not finish now, so the step it was to apply at its end is applied
        // here.
        if (_bIsRefreshNum) RefreshNumber();
        else SetNumber(_curNumber);
        isDragEndMove = false;
    } else if (isDragOn) {
        SetNumber(_curNumber);
    }
    isDragBegin = false;
    isDragOn = false;
    isDragEnd = true;
}

// Expects 0 to 9, as the number is stored unchanged. The digit always lands on label 5: for 7 the
// labels start at 2 and run 2 to 9, then 0 and 1; for 3 they start at 8.
void ScrollDragManager::SetNumber(int number) {
    _curNumber = number;
    engine::RectTransform* strip = _MovePanelRect.Get();
    if (!strip) return;
    _intCurIndex = 0;
    _beginIndex = number - 5 >= 0 ? number - 5 : number + 5;
    for (size_t i = 0; i < _ListText.size(); ++i) {
        int digit = _beginIndex + static_cast<int>(i);
        if (digit >= 10) digit -= 10;
        if (engine::Text* label = _ListText[i].Get()) label->SetText(std::to_string(digit));
    }
    strip->SetAnchoredPosition({strip->anchoredPosition().x, _CellHeight * 0.5f});
}

// Relies on GetEndPostionOff having set _intCurIndex to 6 or 4. From digit 9 the labels begin at
// 4, so a step up gives 6 + 4 = 10, which wraps to 0; from 0 they begin at 5, and a step down
// gives 4 + 5 = 9.
void ScrollDragManager::RefreshNumber() {
    int next = _intCurIndex + _beginIndex;
    if (next >= 10) next -= 10;
    _bIsRefreshNum = false;
    SetNumber(next);
}

void ScrollDragManager::OnBeginDrag(engine::PointerEventData&) {
    if (isDragEndMove || isDragBegin || !isDragEnd) return;
    _BeginPos = _InitPos = engine::Input::mousePosition();
    _bIsPlus = _bIsMinus = false;
    isDragBegin = true;
    isDragEnd = false;
    isDragOn = true;
    isDragEnter = true;
    // The height to spring back to if the drag turns out too short.
    if (engine::Transform* strip = _MovePanel.Get()) _fBeginRectY = strip->localPosition().y;
}

void ScrollDragManager::OnDrag(engine::PointerEventData& e) {
    // isDragEnter becomes true again only in OnBeginDrag, so a pointer that leaves and returns
    // does not pick the strip up again.
    if (isDragEndMove || !isDragEnter || !isDragOn) return;
    engine::Transform* strip = _MovePanel.Get();
    if (!strip) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // _BeginPos is moved on at every event, so this is the distance since the last one; _InitPos
    // keeps the start of the whole drag.
    const float dy = pointer.y - _BeginPos.y;
    // The pointer's move in the strip's own units, whatever the canvas scale and mode.
    float move = dy;
    if (auto* parent = dynamic_cast<engine::RectTransform*>(strip->parent())) {
        engine::Vector2 from, to;
        if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {_BeginPos.x, _BeginPos.y}, e.pressEventCamera(), from) &&
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {pointer.x, pointer.y}, e.pressEventCamera(), to))
            move = to.y - from.y;
    }
    _BeginPos = pointer;
    // A move still under way goes on to its own end first: the strip follows the finger.
    const float start = dragTween_.IsPlaying() ? dragTargetY_ : strip->localPosition().y;
    dragTween_.Kill(false);
    // With a tween at 110 on its way to 120, a further move of 15 aims for 135; counting from 110
    // would lose the 10 still to go.
    dragTargetY_ = start + move;
    dragTween_ = engine::Tweens::LocalMoveY(strip, dragTargetY_, std::max(std::fabs(dy) / _moveSpeed, 0.2f), true);
}

void ScrollDragManager::OnEndDrag(engine::PointerEventData&) {
    isDragBegin = false;
    isDragEnd = true;
    // Does nothing if leaving the roller has already released this drag, because isDragOn is false
    // by then.
    DragMoveEnd();
}

void ScrollDragManager::OnPointerEnter(engine::PointerEventData&) {}

void ScrollDragManager::OnPointerExit(engine::PointerEventData&) {
    isDragEnter = false;
    if (isDragBegin && !isDragEndMove) DragMoveEnd();
}

// Also sets _intCurIndex, which RefreshNumber needs later, so it must run before the release tween
// ends. The result is the distance from the strip's present anchored height to the chosen entry.
float ScrollDragManager::GetEndPostionOff() {
    engine::RectTransform* strip = _MovePanelRect.Get();
    if (!strip || _listPosition.size() < 10) return 0.0f;
    if (_bIsPlus) _intCurIndex = 6;
    else if (_bIsMinus) _intCurIndex = 4;
    return _listPosition[static_cast<size_t>(_intCurIndex)] - strip->anchoredPosition().y;
}

void ScrollDragManager::DragMoveEnd() {
    if (!isDragOn) return;
    isDragOn = false;
    isDragEndMove = true;
    engine::Transform* strip = _MovePanel.Get();
    engine::RectTransform* rect = _MovePanelRect.Get();
    if (!strip || !rect) {
        isDragEndMove = false;
        return;
    }
    dragTween_.Kill(false);
    const float d = engine::Input::mousePosition().y - _InitPos.y;
    // With the default values this is 181.7 * 0.2 = 36.34 pixels: a net drag of 40 up steps +1, 40
    // down steps -1, and 36 either way springs back. Only start and end count, not the path
    // between.
    const float threshold = _CellHeight * _ScrollPercent;
    _bIsPlus = d > threshold;
    _bIsMinus = -d > threshold;
    float target = _fBeginRectY;
    float duration = std::max(std::fabs(d) / _moveSpeed, 0.2f);
    if (_bIsPlus || _bIsMinus) {
        const float off = GetEndPostionOff();
        // Where the strip's local place lands once its anchored place moves by off.
        const engine::Vector2 anchored = rect->anchoredPosition();
        rect->SetAnchoredPosition({anchored.x, anchored.y + off});
        target = strip->localPosition().y;
        rect->SetAnchoredPosition(anchored);
        _bIsRefreshNum = true;
        duration = std::max(std::fabs(off) / _moveSpeed, 0.2f);
    } else {
        _bIsRefreshNum = false;
    }
    // The tween may outlast this component, so its callback holds a Ref and checks it instead of
    // capturing a bare pointer.
    engine::Ref<ScrollDragManager> self(this);
    endTween_ = engine::Tweens::LocalMoveY(strip, target, duration, true).OnComplete([self] {
        ScrollDragManager* me = self.Get();
        if (!me) return;
        // The labels are redrawn before isDragEndMove is cleared, so no drag can begin on the old
        // strip.
        if (me->_bIsRefreshNum) me->RefreshNumber();
        me->isDragEndMove = false;
    });
}
