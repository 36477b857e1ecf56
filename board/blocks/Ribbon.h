#pragma once
// One piece of a ribbon line over several cells, linked to the previous and next piece.
// Pieces may carry one to three knots; a hit on or beside a knotted piece unties one. Once the
// whole line has no knot left, the piece whose last knot fell starts the cut: it runs both
// ways along the links, each piece rolling up, passing the cut on and freeing its cell. The
// cut reaches a piece once, even on a closed line.
#include <map>
#include <memory>
#include <string>

#include "board/blocks/BlockInterface.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/platform/SoundManager.h"

class Ribbon : public BlockInterface {
public:
    static constexpr float HalfCell = 34.0f;
    static constexpr float CutTime = 1.167f;

    // "H", "V" straight; "BL", "TL", "TR", "BR" corners; "ST", "SR", "SB", "SL" line ends.
    std::string curRibbonName;
    engine::Ref<Ribbon> prevRibbon;
    engine::Ref<Ribbon> nextRibbon;
    int knotLevel = 0;
    std::map<int, engine::Ref<engine::GameObject>> dicKnot;
    Side startDir = Side::Null;
    bool CanRemoveRibbon = false;
    bool checkRemove = false;
    engine::SoundHandle loopSound;
    // The piece's look: a straight band, a bend from left to bottom and an end reaching right;
    // the code turns them.
    std::shared_ptr<const engine::Sprite> straightSprite, cornerSprite, endSprite;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("straightSprite", &Ribbon::straightSprite);
        f.Field("cornerSprite", &Ribbon::cornerSprite);
        f.Field("endSprite", &Ribbon::endSprite);
    }

    bool EnableBoosterHammer() const override { return knotLevel > 0; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return knotLevel > 0; }
    void Initialize() override {}
    void Initialize(const std::string& ribbonName);
    void BlockCrush(int fromCrushId, int subId) override;

    // Walking a line: the link that is not `startRibbon`.
    Ribbon* GetOtherRibbon(const Ribbon* startRibbon) const;
    void CreateKnot(int level, const std::string& ribbonName);
    void RemoveNextRibbon();
    void RemoveCurrentRibbon();
    Side GetDirectionStartEffect(const Slot* target) const;

    // Roll-up look of a piece: the effect kind, its time and its turn.
    static engine::Vector3 RollUpRotation(const std::string& code, Side startDir);
    static engine::Vector3 RollerRotation(Side startDir);
    static bool IsLineEnd(const std::string& code) { return code.find('S') != std::string::npos; }
    static bool IsStraight(const std::string& code) { return code == "H" || code == "V"; }

protected:
    void OnDestroy() override;

private:
    engine::Routine RemoveKnotEffect();
    engine::Routine RemoveRibbonEffect();
    void StopLoopSound();
    // An effect over this piece's cell, in front of it, returned after `life` seconds.
    engine::GameObject* OverCell(SpawnStringEffectType type, float life, const engine::Vector3& euler);
    void DoMoveRoller(engine::GameObject* roller, float d);
    void HideOwnSprite();
    void ShowPiece();
};
