#pragma once
// The five in-game boosters, each a component of one booster button of the HUD bar. A target
// booster (hammer, candy pack, horizontal and vertical line) is selected by its button, waits
// for a tap on a cell and acts there; the shuffle acts at once. A booster spends one from the
// player's stock when it has acted; without stock it offers a shop instead. The rules they
// act by (stock, spending, when play takes one) are the session's: board/BoosterRules.h.
#include <functional>
#include <memory>

#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Template;
class Text;
class Transform;
}  // namespace engine
class InGameUIBoosterUsingGuide;
class Slot;

class Booster : public engine::Behaviour {
public:
    using BoosterType = ::BoosterType;

    static constexpr engine::Color colorDarkBrown{185 / 255.0f, 59 / 255.0f, 0, 1};
    static constexpr engine::Color colorDarkGreen{41 / 255.0f, 113 / 255.0f, 44 / 255.0f, 1};

    engine::Ref<engine::Image> bgImage;
    BoosterType boosterType = BoosterType::NONE;
    engine::Ref<engine::GameObject> buttonAdObj;
    engine::Ref<engine::GameObject> buttonBuy;
    engine::Ref<engine::GameObject> highLight;
    engine::Ref<engine::GameObject> frameBgObj;
    engine::Ref<engine::GameObject> buttonNumberObj;
    engine::Ref<engine::Transform> CenterPosition;
    engine::Ref<InGameUIBoosterUsingGuide> guide;
    engine::Ref<engine::Image> itemImage;
    bool mIsTutorial = false;
    bool onSelect = false;
    engine::Ref<engine::GameObject> selectEffect;
    engine::Ref<engine::GameObject> selectFail;
    engine::Ref<engine::Text> TextBoosterCount;
    int uiIndex = -1;

    virtual void Caching();
    virtual void ForceStart();
    virtual void SetLockImage() {}
    virtual void UseBooster(bool isTutorial);
    virtual void CancelBooster();
    virtual void UpdateTextBoosterCount();
    // May the booster be used now; without stock it opens the offer (or the lost connection).
    bool CheckEnableBooster(bool isTutorial);
    // Spends one (booster_rules::Spend and CountUse), shows the stock left and reports it.
    void CompleteUseBooster();

protected:
    void OnDestroy() override;
    // The set-up a subclass start runs after setting its kind.
    void BaseForceStart();
    // Shows or hides the selection effect and the guide together.
    void ShowSelection(bool on);
    // The board input lets go of the chip it holds.
    static void ReleasePressedChip();

private:
    engine::EventHandle cancelHandle_;
    bool cached_ = false;
};

// The four boosters that wait for a tap on a cell.
class TargetBooster : public Booster {
public:
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override;

protected:
    // The guide text key and the sounds of the kind.
    virtual const char* GuideKey() const = 0;
    virtual int SelectSound() const;
    // Acts on the tapped cell; false when the cell was refused (the selection goes on).
    virtual engine::Routine Act(Slot* cell, bool* accepted) = 0;
    virtual void OnSelectionEnded() {}
    engine::Routine UseRoutine();
    engine::Coroutine useRoutine_;
};

class BoosterMagicHammer : public TargetBooster {
public:
    std::shared_ptr<const engine::Template> prefabHammer;
    bool doingShake = false;

    void ForceStart() override;
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override;

protected:
    const char* GuideKey() const override { return "HammerGuide"; }
    int SelectSound() const override;
    engine::Routine Act(Slot* cell, bool* accepted) override;
    void OnSelectionEnded() override;
};

class BoosterCandyPack : public TargetBooster {
public:
    std::shared_ptr<const engine::Template> prefabCandyPack;
    void ForceStart() override;

protected:
    const char* GuideKey() const override { return "CandyGuide"; }
    engine::Routine Act(Slot* cell, bool* accepted) override;
};

class BoosterLine : public TargetBooster {
protected:
    explicit BoosterLine(bool horizontal) : horizontal_(horizontal) {}
    const char* GuideKey() const override { return horizontal_ ? "HBombGuide" : "VBombGuide"; }
    engine::Routine Act(Slot* cell, bool* accepted) override;

public:
    void ForceStart() override;

private:
    bool horizontal_;
};

class BoosterHBomb : public BoosterLine {
public:
    BoosterHBomb() : BoosterLine(true) {}
};

class BoosterVBomb : public BoosterLine {
public:
    BoosterVBomb() : BoosterLine(false) {}
};

class BoosterShuffle : public Booster {
public:
    engine::Ref<engine::GameObject> freeObj;
    int itemCount = 1;
    int itemPrice = 3;
    engine::Ref<engine::GameObject> priceObj;
    bool usingBooster = false;

    void Caching() override;
    void ForceStart() override;
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override;
    void UpdateTextBoosterCount() override;
    // Buys one with coins and shuffles, or sends the player to the coin shop.
    void OnPressBuyItem();
    void Run();

private:
    bool ShuffleCheck(bool isTutorial);
    engine::Routine ShuffleRoutine();
    bool shuffleCached_ = false;
};
