#pragma once
// One bubble of the prize centre: a pool's piece picture with a video mark, collected after a
// rewarded video. It fades in after a short random pause and then bobs; a collected bubble
// fades out until its reward has been taken.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine {
class Graphic;
class Image;
class Sprite;
class Text;
}  // namespace engine

class BubblePrizeCell : public engine::Behaviour {
public:
    static constexpr const char* VideoKey = "BubblePrize";
    static constexpr float BobHeight = 20.0f;

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgVideo;
    engine::Ref<engine::Image> imgButton;
    engine::Ref<engine::Text> textGet;
    int _poolId = 0;
    std::function<void(int)> _getPrizeAction;
    // Whether a press may start a video now (the view's: nothing while a request is out).
    std::function<bool()> _canCollect;

    void InitCell(int poolid, std::shared_ptr<const engine::Sprite> sprite, std::function<void(int)> action);
    // Alpha 0, a wait of 0.3 to 1 s, a fade to 1 in 1 s, a wait of 0.1 to 0.5 s, then the bob.
    void ShowBubbleAnimation();
    // Up 20 units in 1 s and back in 1 s, in whole units, for ever.
    void MoveAnimation();
    void OnFadeOut(float duration);
    void OnFadeIn(float duration);
    void UpdateIcon(std::shared_ptr<const engine::Sprite> sprite);
    int GetPoodId() const { return _poolId; }
    void OnGetButtonPressed();
    void OnRewardedAdCompleted();
    // The alpha of its graphics (the icon's).
    float Alpha() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("imgIcon", &BubblePrizeCell::imgIcon);
        f.Field("imgVideo", &BubblePrizeCell::imgVideo);
        f.Field("imgButton", &BubblePrizeCell::imgButton);
        f.Field("textGet", &BubblePrizeCell::textGet);
        f.Method("OnGetButtonPressed", &BubblePrizeCell::OnGetButtonPressed);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::vector<engine::Graphic*> Graphics() const;
    void SetAlpha(float alpha);
    void StopTweens();
    engine::Routine ShowRoutine();

    float startY_ = 0;
    engine::Sequence bob_;
    std::vector<engine::Tween> fades_;
};
