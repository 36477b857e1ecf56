// The points wheel's store reaches its views: the hub's wheel entry and the red-packet dial.
#include "activities/WheelData.h"
#include "app/GameHooks.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/RedpackDialView.h"

void InstallWheelHooks() {
    WheelDataHooks& h = WheelData::hooks;
    h.updateLuckyDraw = [] {
        if (DrawMainManager* main = DrawMainManager::Instance.Get()) main->UpdateLuckyDraw();
    };
    h.wheelUpdate = [](int prizeId, int addScore) {
        if (RedpackDialView* dial = RedpackDialView::Instance.Get()) dial->WheelUpdate(prizeId, addScore);
    };
    h.wheelError = [] {
        if (RedpackDialView* dial = RedpackDialView::Instance.Get()) dial->WheelError();
    };
    h.wheelReplied = [] {
        if (RedpackDialView* dial = RedpackDialView::Instance.Get()) dial->WheelReplied();
    };
}
