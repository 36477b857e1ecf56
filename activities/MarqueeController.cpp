/*
 * Runs a repeating cycle that scrolls the joined notices across a bar. After the first wait,
 * JudgeMarquee takes the current notices and either shows the bar and starts ShowMarquee or sets a
 * later check. When the scroll ends, the bar is hidden and the next check is set. The bar's active
 * flag doubles as the mark that a run is under way.
 */
#include "activities/MarqueeController.h"

#include <algorithm>

#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kMarqueeSpaces = "          ";

}  // namespace

std::string MarqueeController::JoinNotices(const std::vector<std::string>& notices) {
    std::string line;
    for (size_t i = 0; i < notices.size(); ++i) {
        if (i) line += kMarqueeSpaces;
        line += notices[i];
    }
    // Breaks are erased, not turned into spaces: "a\nb" becomes "ab".
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    return line;
}

// A text as wide as the strip takes 10 s, and shorter ones take no less. On a 400 strip, 800 gives
// 20 s and 200 gives 5, raised to 10. The speed then multiplies the seconds, so a larger value
// makes a longer run.
float MarqueeController::RunSeconds(float cellWidth, float width, float speed) {
    const float base = width > 0 ? cellWidth * 10.0f / width : 0.0f;
    return std::max(base, 10.0f) * speed;
}

float MarqueeController::PositionY(float heightByWidth, bool gameScene) {
    // A 1080 x 2400 screen has a ratio of 2.22 and takes the lower places; exactly 2 does not.
    if (heightByWidth > 2.0f) return gameScene ? -248.0f : -126.0f;
    return gameScene ? -225.0f : -74.0f;
}

void MarqueeController::UpdatePosition() {
    MarqueeController* m = instance.Get();
    if (!m) return;
    if (engine::GameObject* b = m->bg.Get()) b->SetActive(false);
    const int w = engine::Device::ScreenWidth();
    const float ratio = w > 0 ? static_cast<float>(engine::Device::ScreenHeight()) / static_cast<float>(w) : 0.0f;
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    const bool game = scenes && scenes->CurrentSceneType == SceneType::Game;
    if (engine::RectTransform* rt = m->gameObject()->rectTransform()) rt->SetAnchoredPosition({0, PositionY(ratio, game)});
}

void MarqueeController::Start() {
    instance = this;
    if (RedPacketData::Instance.Get()) StartCoroutine(StartMarquee());
    UpdatePosition();
}

void MarqueeController::OnDestroy() {
    // The tween's completion calls back into this object, so it must not outlive it.
    if (engine::Text* cell = noticeCell.Get()) engine::Tweens::Kill(cell->rectTransform());
    // Another controller may have published itself since; its entry is left alone.
    if (instance.Get() == this) instance = nullptr;
}

engine::Routine MarqueeController::StartMarquee() {
    co_await engine::WaitSeconds{kFirstCheckSeconds};
    JudgeMarquee();
}

void MarqueeController::JudgeLater() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const float interval = static_cast<float>(data ? data->marqueeInterval : 180);
    Invoke("JudgeMarquee", interval, [this] { JudgeMarquee(); });
}

void MarqueeController::JudgeMarquee() {
    RedPacketData* data = RedPacketData::Instance.Get();
    noticeList = data ? data->noticeList : std::vector<std::string>{};
    engine::GameObject* b = bg.Get();
    // A bar already showing means a run is in progress, and its completion must find the bar as it
    // left it. The check is put off, not dropped, so the cycle goes on.
    if (noticeList.empty() || !b || b->activeSelf()) {
        JudgeLater();
        return;
    }
    b->SetActive(true);
    StartCoroutine(ShowMarquee());
}

engine::Routine MarqueeController::ShowMarquee() {
    engine::Text* cell = noticeCell.Get();
    if (!cell) co_return;
    cell->SetText(JoinNotices(noticeList));
    engine::RectTransform* rt = cell->rectTransform();
    engine::Tweens::Kill(rt);
    // The text is laid out by the next frame.
    co_await engine::NextFrame{};
    // The cell may have been destroyed during the wait, so the earlier pointers are fetched again.
    cell = noticeCell.Get();
    if (!cell) co_return;
    rt = cell->rectTransform();
    const float w = cell->preferredWidth();
    rt->SetSizeDelta({w, rt->sizeDelta().y});
    rt->SetAnchoredPosition({marqueeWidth, 0});
    engine::Log::Info("cellWidth = " + std::to_string(w));
    RedPacketData* data = RedPacketData::Instance.Get();
    const float seconds = RunSeconds(w, marqueeWidth, data ? data->marqueeSpeed : 1.0f);
    // The move covers the strip and the text: with 400 and 800 at speed 1, x goes from 400 to -800
    // in 20 s.
    engine::Tweens::AnchorPosX(rt, -w, seconds).SetEase(engine::Ease::Linear).OnComplete([this] {
        // The bar is hidden before the next check is set, as JudgeMarquee starts nothing while it
        // shows.
        if (engine::GameObject* b = bg.Get()) b->SetActive(false);
        JudgeLater();
    });
}
