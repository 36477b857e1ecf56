#pragma once
// The bonus bubbles of the in-game HUD: a lucky move drops four reward bubbles (a coin or a red
// packet each) and a surprise pack that fall and bounce under the 2D physics; a tap opens the
// bonus reward view (coins or points) or the gain view (the surprise points). Later releases
// re-drop the bubbles taken, by the rule of bonusdrops::BubbleDropState.
#include <memory>
#include <vector>

#include "activities/BonusDrops.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PanelBubble : public engine::Behaviour {
public:
    static constexpr int kSurpriseTaskId = 52003;
    static constexpr int kBubbleEvent = 2011;  // TIME_PACK_REAIN
    static constexpr int kSurpriseEvent = 2005;  // RANDOM_RED
    static constexpr int kSurpriseIndex = bonusdrops::kBubbles - 1;

    // ---- template ----
    std::vector<engine::Ref<engine::GameObject>> bubbleList;
    std::vector<std::shared_ptr<const engine::Sprite>> bubbleSpr;
    std::vector<engine::Ref<engine::Text>> labPackList;
    std::vector<engine::Ref<engine::GameObject>> bgTextList;
    engine::Ref<engine::GameObject> topFloor;
    // Where a bubble starts its fall, above the panel (the panel's units).
    float dropHeight = 700;
    float dropImpulse = -25;
    // Where the panel stands on a screen at most half as wide as high.
    engine::Vector2 tallAnchoredPosition{0, 220};

    // ---- state ----
    bonusdrops::BubbleDropState state;
    bool isWillDropNew = false;

    void CloseWork();
    void InitWork();
    void ContinerDropNewBall();
    bool CheckRemainSpaceToDropBall() const { return state.CheckRemainSpaceToDropBall(); }
    void ClickBubble(int index);
    void ClickSurprisePack(int btnIndex);
    bool IsShown(int index) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("bubbleList", &PanelBubble::bubbleList);
        f.Field("bubbleSpr", &PanelBubble::bubbleSpr);
        f.Field("labPackList", &PanelBubble::labPackList);
        f.Field("bgTextList", &PanelBubble::bgTextList);
        f.Field("topFloor", &PanelBubble::topFloor);
        f.Field("dropHeight", &PanelBubble::dropHeight);
        f.Field("dropImpulse", &PanelBubble::dropImpulse);
        f.Field("tallAnchoredPosition", &PanelBubble::tallAnchoredPosition);
    }

protected:
    void Start() override;

private:
    engine::Routine DropBubble(bonusdrops::BubbleDropState::Step step);
    engine::Routine SetBubbleJump();
    void StartDrop(bonusdrops::BubbleDropState::Step step);
    void PlaceAndDrop(int index);
    void BindTap(int index);
    void SetKindImage(int index, int kind);
    static int DrawBelow(int n);

    bool started_ = false;
};
