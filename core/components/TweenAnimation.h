#pragma once
// A tween set up on a screen template: it animates its own object (world or local position,
// rotation, local scale, anchored position, or the alpha of a fading component on it) to an
// end value, and can be played again from its beginning. The tween is made when the
// component starts (playing unless autoPlay is off) and kept after it completes, so Restart
// always finds it; it dies with the component.
#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

class TweenAnimation : public engine::Behaviour {
public:
    enum class AnimationType {
        None = 0,
        Move = 1,
        LocalMove = 2,
        Rotate = 3,
        LocalRotate = 4,
        Scale = 5,
        AnchorPos = 6,
        Fade = 7,
    };

    AnimationType animationType = AnimationType::None;
    engine::Vector3 endValueV3;  // positions, angles, scale
    float endValueFloat = 0.0f;  // alpha
    float duration = 1.0f;
    float delay = 0.0f;
    engine::Ease easeType = engine::Ease::OutQuad;
    engine::AnimationCurve easeCurve;  // read when easeType is Curve
    int loops = 1;                     // -1 for ever
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;
    bool isRelative = false;
    bool isFrom = false;
    bool autoPlay = true;
    bool ignoreTimeScale = false;

    const engine::Tween& tween() const { return tween_; }
    void Play();
    void Pause();
    // From the beginning, its delay included; makes the tween first when it has none yet.
    void Restart();
    // Back to the beginning, paused.
    void Rewind();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("animationType", &TweenAnimation::animationType);
        f.Field("endValueV3", &TweenAnimation::endValueV3);
        f.Field("endValueFloat", &TweenAnimation::endValueFloat);
        f.Field("duration", &TweenAnimation::duration);
        f.Field("delay", &TweenAnimation::delay);
        f.Field("easeType", &TweenAnimation::easeType);
        f.Field("easeCurve", &TweenAnimation::easeCurve);
        f.Field("loops", &TweenAnimation::loops);
        f.Field("loopType", &TweenAnimation::loopType);
        f.Field("rotateMode", &TweenAnimation::rotateMode);
        f.Field("isRelative", &TweenAnimation::isRelative);
        f.Field("isFrom", &TweenAnimation::isFrom);
        f.Field("autoPlay", &TweenAnimation::autoPlay);
        f.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
        f.Method("Play", &TweenAnimation::Play);
        f.Method("Pause", &TweenAnimation::Pause);
        f.Method("Restart", &TweenAnimation::Restart);
        f.Method("Rewind", &TweenAnimation::Rewind);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // False (with an error line) when the object has nothing this type can animate.
    bool CreateTween();

    engine::Tween tween_;
    bool failed_ = false;  // reported once
};
