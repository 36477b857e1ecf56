/*
 * Unties knots and rolls a ribbon line up piece by piece. BlockCrush drops a knot and
 * RemoveKnotEffect shows it; when this piece has none left and the board agrees, the cut starts
 * there. RemoveNextRibbon then gives each living neighbour its direction and permission and hits
 * it, and the neighbour's RemoveRibbonEffect rolls it up and passes the cut on in the same way.
 * CanRemoveRibbon lets an untied piece react to a hit, and checkRemove keeps the cut from visiting
 * a neighbour again.
 */
#include "board/blocks/Ribbon.h"

#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(Ribbon);

namespace {
// Only a vertical piece turns its knot; corners and line ends contain neither H nor V and keep 0.
engine::Vector3 KnotTurn(const std::string& code) {
    if (code.find('H') != std::string::npos) return {0, 0, 0};
    if (code.find('V') != std::string::npos) return {0, 0, 270};
    return {0, 0, 0};
}
}  // namespace

void Ribbon::Initialize(const std::string& ribbonName) {
    if (Slot* s = slot.Get()) s->gravity = false;
    // The links are cleared here, so a line must be linked after its pieces are initialized.
    prevRibbon = nullptr;
    nextRibbon = nullptr;
    curRibbonName = ribbonName;
    ShowPiece();
}

void Ribbon::ShowPiece() {
    auto* r = GetComponent<engine::SpriteRenderer>();
    if (!r) return;
    struct Look {
        const char* code;
        int kind;  // 0 straight, 1 corner, 2 end
        float turn;
    };
    // The rows with turn 0 are the ways the three sprites are drawn; the other codes reuse them
    // turned, so TR is the BL bend turned by 180 degrees.
    static const Look looks[] = {{"H", 0, 0},    {"V", 0, 90},   {"BL", 1, 0},  {"TL", 1, -90}, {"TR", 1, 180},
                                 {"BR", 1, 90},  {"SR", 2, 0},   {"ST", 2, 90}, {"SL", 2, 180}, {"SB", 2, -90}};
    for (const Look& l : looks) {
        if (curRibbonName != l.code) continue;
        const std::shared_ptr<const engine::Sprite>& sprite =
            l.kind == 0 ? straightSprite : l.kind == 1 ? cornerSprite : endSprite;
        if (sprite) r->sprite = sprite;
        transform()->SetLocalEulerAngles({0, 0, l.turn});
        return;
    }
}

Ribbon* Ribbon::GetOtherRibbon(const Ribbon* startRibbon) const {
    // A null result ends a walk: coming from the next piece, the first piece returns its empty
    // prevRibbon. Starting with null on that first piece, prevRibbon equals startRibbon and the
    // walk moves on to nextRibbon.
    if (Ribbon* p = prevRibbon.Get(); p != startRibbon) return p;
    if (Ribbon* n = nextRibbon.Get(); n != startRibbon) return n;
    return nullptr;
}

void Ribbon::CreateKnot(int level, const std::string& ribbonName) {
    if (level < 1 || level > 3) return;
    // The level counts even if no knot object can be made below, so a piece without the picture
    // still needs its hits.
    knotLevel = level;
    curRibbonName = ribbonName;
    // A knot already showing for this level is kept; overlapping untie routines can ask for the
    // same one twice.
    if (auto it = dicKnot.find(level); it != dicKnot.end() && it->second.Get()) return;
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* knot = content ? content->GetItem("Obstacle_Knot_" + std::to_string(level)) : nullptr;
    if (!knot) return;
    knot->transform()->SetParent(transform(), false);
    knot->transform()->SetLocalPosition({0, 0, 0});
    knot->transform()->SetAsLastSibling();
    knot->transform()->SetLocalEulerAngles(KnotTurn(ribbonName));
    dicKnot[level] = knot;
}

void Ribbon::BlockCrush(int, int) {
    if (destroying) return;
    if (knotLevel <= 0) {
        // Only the cut moves an untied piece.
        if (!CanRemoveRibbon) return;
        // The permission is used up at once, so a further hit cannot start a second roll-up.
        CanRemoveRibbon = false;
        StartCoroutine([this] { return RemoveRibbonEffect(); });
        return;
    }
    if (auto it = dicKnot.find(knotLevel); it != dicKnot.end()) {
        if (engine::GameObject* k = it->second.Get()) Destroy(k);
        dicKnot.erase(it);
    }
    // Lowered before the effect routine, which reads the knots that remain: a hit at level 2
    // removes that knot, and the knot for level 1 appears after the effect.
    --knotLevel;
    StartCoroutine([this] { return RemoveKnotEffect(); });
}

void Ribbon::HideOwnSprite() {
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
}

engine::GameObject* Ribbon::OverCell(SpawnStringEffectType type, float life, const engine::Vector3& euler) {
    Slot* s = slot.Get();
    engine::Vector3 at = s ? s->transform()->position() : transform()->position();
    // Ten units off the cell's depth put the effect in front; RemoveRibbonEffect adds them back
    // for the closing effect.
    at.z -= 10;
    engine::GameObject* eff = PlaceEffect(type, at, life);
    if (eff) {
        eff->transform()->SetAsLastSibling();
        eff->transform()->SetLocalEulerAngles(euler);
    }
    return eff;
}

engine::Routine Ribbon::RemoveKnotEffect() {
    PieceBoard* board = PieceBoard::Main();
    // Having no knot here is not enough: the board must also allow the cut. Otherwise the code
    // below only shows the knot going.
    if (knotLevel <= 0 && board && Ask(board->steps.checkCanRemoveRibbonBlock, false, 0, 0, this)) {
        Tell(board->steps.replaceRibbonLink, 0, 0, this);
        HideOwnSprite();
        OverCell(SpawnStringEffectType::RemoveRibbonStart, CutTime, KnotTurn(curRibbonName));
        SoundSFX::Play(SFXIndex::RibbonCut);
        co_await engine::WaitSeconds{CutTime};
        // Neighbours come first, because their direction and the links are read from this piece,
        // which the next call destroys.
        RemoveNextRibbon();
        RemoveCurrentRibbon();
        co_return;
    }
    const float d = knotLevel <= 0 ? 1.0f : 0.75f;
    // The effect is picked by counting on from RemoveKnotHP1, 0 knots left giving HP1 itself, so
    // the enumerators after it must stay in order.
    OverCell(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::RemoveKnotHP1) + knotLevel), d,
             KnotTurn(curRibbonName));
    SoundSFX::Play(SFXIndex::RibbonCut);
    co_await engine::WaitSeconds{d};
    // The level is read again after the wait: if two quick hits took it from 3 to 1, the knot for
    // 1 is made and the one for 2 is skipped.
    if (knotLevel > 0) CreateKnot(knotLevel, curRibbonName);
}

void Ribbon::RemoveNextRibbon() {
    PieceBoard* board = PieceBoard::Main();
    for (engine::Ref<Ribbon>* link : {&prevRibbon, &nextRibbon}) {
        Ribbon* r = link->Get();
        if (!r || r->checkRemove) continue;
        // Direction and permission must be set before BlockCrush, since the roll-up it starts
        // depends on both.
        r->startDir = GetDirectionStartEffect(r->slot.Get());
        if (board && Ask(board->steps.checkCanRemoveRibbonBlock, false, 0, 0, this))
            r->CanRemoveRibbon = true;
        r->BlockCrush(-1, -1);
        r->checkRemove = true;
    }
}

// Gives the side from which the cut reaches the target: with this piece at (4,2) and the target at
// (3,2) it comes from the Right. Columns are compared before rows.
Side Ribbon::GetDirectionStartEffect(const Slot* target) const {
    const Slot* own = slot.Get();
    if (!target || !own) return Side::Null;
    if (target->x < own->x) return Side::Right;
    if (target->x > own->x) return Side::Left;
    if (target->y < own->y) return Side::Top;
    if (target->y > own->y) return Side::Bottom;
    return Side::Null;
}

// Only straight pieces depend on the direction; for corners, RemoveRibbonEffect chooses a reversed
// effect instead.
engine::Vector3 Ribbon::RollUpRotation(const std::string& code, Side dir) {
    if (code == "H") return dir == Side::Right ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0};
    if (code == "V") return dir == Side::Top ? engine::Vector3{0, 0, 270} : engine::Vector3{0, 0, 90};
    if (code == "BL" || code == "ST") return {0, 0, 0};
    if (code == "TL" || code == "SR") return {0, 0, 270};
    if (code == "TR" || code == "SB") return {0, 0, 180};
    if (code == "BR" || code == "SL") return {0, 0, 90};
    return {0, 0, 0};
}

engine::Vector3 Ribbon::RollerRotation(Side dir) {
    switch (dir) {
        case Side::Right: return {0, 180, 0};
        case Side::Top: return {0, 180, 270};
        case Side::Bottom: return {0, 0, 90};
        default: return {0, 0, 0};
    }
}

void Ribbon::StopLoopSound() {
    // A sound that never started is nothing to stop.
    if (loopSound) loopSound->Stop();
    loopSound = nullptr;
}

engine::Routine Ribbon::RemoveRibbonEffect() {
    HideOwnSprite();
    // A piece with no living neighbour has no roll to carry on, so it gets no roller, and a
    // straight one plays the longer end effect.
    const bool linked = prevRibbon.Get() || nextRibbon.Get();
    SpawnStringEffectType type = SpawnStringEffectType::RemoveRibbonCorner;
    float d = 0.233f;
    if (IsStraight(curRibbonName)) {
        type = linked ? SpawnStringEffectType::RemoveRibbonHV : SpawnStringEffectType::RemoveRibbonEnd;
        if (!linked) d = 0.5f;
    } else if (IsLineEnd(curRibbonName)) {
        type = SpawnStringEffectType::RemoveRibbonEdge;
    } else {
        // Each bend can be entered from two sides: BL entered from the left plays the plain
        // effect, from the bottom the reversed one.
        const bool reverse = (curRibbonName == "BL" && startDir == Side::Bottom) ||
                             (curRibbonName == "TL" && startDir == Side::Left) ||
                             (curRibbonName == "TR" && startDir == Side::Top) ||
                             (curRibbonName == "BR" && startDir == Side::Right);
        if (reverse) type = SpawnStringEffectType::RemoveRibbonCornerReverse;
    }
    OverCell(type, d, RollUpRotation(curRibbonName, startDir));
    if (linked)
        if (engine::GameObject* roller = OverCell(SpawnStringEffectType::RemoveRibbonRolling, d, RollerRotation(startDir)))
            DoMoveRoller(roller, d);
    loopSound = SoundSFX::Play(SFXIndex::RibbonRoll, true);
    co_await engine::WaitSeconds{d};
    StopLoopSound();
    // A line end has nothing further to pass the cut to, so it plays the closing effect instead.
    if (!IsLineEnd(curRibbonName)) {
        RemoveNextRibbon();
    } else if (engine::GameObject* end = OverCell(SpawnStringEffectType::RemoveRibbonRollingEnd, 0.5f,
                                                  RollerRotation(startDir))) {
        engine::Vector3 p = end->transform()->position();
        // The closing effect moves half a cell away from the side the cut came from: coming from
        // the Top, it ends 34 lower.
        switch (startDir) {
            case Side::Top: p.y -= HalfCell; break;
            case Side::Right: p.x -= HalfCell; break;
            case Side::Left: p.x += HalfCell; break;
            case Side::Bottom: p.y += HalfCell; break;
            default: break;
        }
        p.z += 10;
        end->transform()->SetPosition(p);
    }
    RemoveCurrentRibbon();
}

void Ribbon::DoMoveRoller(engine::GameObject* roller, float d) {
    Slot* s = slot.Get();
    if (!roller || !s) return;
    const engine::Vector3 centre = s->transform()->position();
    if (IsStraight(curRibbonName) || IsLineEnd(curRibbonName)) {
        engine::Vector3 from{}, to{};
        switch (startDir) {
            case Side::Right: from = {HalfCell, 0, -10}; break;
            case Side::Left: from = {-HalfCell, 0, -10}; break;
            case Side::Top: from = {0, HalfCell, -10}; break;
            case Side::Bottom: from = {0, -HalfCell, -10}; break;
            default: break;
        }
        // The roller crosses the cell from border to border: from the Left with the centre at x
        // 100 it runs from 66 to 134. Without a direction it stays at the centre.
        to = {-from.x, -from.y, 0};
        roller->transform()->SetPosition({centre.x + from.x, centre.y + from.y, centre.z + from.z});
        engine::Tweens::Move(roller->transform(), {centre.x + to.x, centre.y + to.y, centre.z}, d).SetEase(engine::Ease::Linear);
        return;
    }
    // Corners: the roller swings about the corner point of the bend.
    const float cx = curRibbonName.find('L') != std::string::npos ? -HalfCell : HalfCell;
    // The letters of the code name the corner: BL puts the pivot at (-34, -34) from the centre, TR
    // at (34, 34).
    const float cy = curRibbonName.find('B') != std::string::npos ? -HalfCell : HalfCell;
    engine::GameObject* pivot = engine::GameObject::Create("PivotParent");
    pivot->transform()->SetParent(s->transform(), false);
    pivot->transform()->SetLocalPosition({cx, cy, -10});
    // The roller keeps its world position under the pivot, so turning the pivot carries it along
    // an arc.
    roller->transform()->SetParent(pivot->transform(), true);
    engine::Tweens::LocalRotate(pivot->transform(), {0, 0, 90}, d).SetEase(engine::Ease::Linear);
    // The roller goes back to its pool first, then its hanger goes.
    Destroy(pivot, d + 0.1f);
}

void Ribbon::RemoveCurrentRibbon() {
    if (destroying) return;
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}

// A piece destroyed in the middle of its roll would otherwise leave the looping sound running.
void Ribbon::OnDestroy() { StopLoopSound(); }
