/*
 * Keeps the state of one board square: neighbour links and walls, chip and block, gravity pause,
 * and the rock candy, jelly and milk on it. Initialize links the neighbours from x and y, and
 * SetWall cuts links afterwards. SetChip and SetBlock also write the board's map data so that it
 * follows the cell. The drop lookups turn a direction into a neighbour. Jelly and milk set a flag
 * first and let a coroutine show the layer later, so for a while the flags run ahead of the
 * picture.
 */
#include "board/cells/Slot.h"

#include <algorithm>

#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/RockCandy.h"
#include "board/cells/SlotForChip.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/Chip.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(Slot);

namespace {
bool IsMilkLevel() {
    return MapData::main && (MapData::main->target == GoalTarget::Lollimere ||
                             MapData::main->target == GoalTarget::CollectCracker);
}
}  // namespace

Slot::Slot() {}

void Slot::Awake() {
    // The gravity pass of the neighbours reads the holder through this pointer.
    BoardClock::Tick();
    holder_ = GetComponent<SlotForChip>();
    slotForChip = holder_;
    slotGravity = GetComponent<SlotGravity>();
    SlotSpriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// Runs once and needs x and y set beforehand. It sets the links anew and clears the straight
// walls, so a SetWall made earlier, here or on a neighbour, would be undone for this cell.
void Slot::Initialize() {
    if (initialized) return;
    PieceBoard* board = PieceBoard::Main();
    for (Side s : Utils::allSides) SetNearSlot(s, board ? board->GetNearSlot(x, y, s) : nullptr);
    for (Side s : Utils::straightSides) {
        wallMask_[static_cast<size_t>(s)] = false;
        dropWallMask_[static_cast<size_t>(s)] = false;
    }
    if (IsMilkLevel() && ContentAssistant::main) {
        if (engine::GameObject* layer = ContentAssistant::main->GetItem("MilkLayer")) {
            layer->transform()->SetParent(transform(), false);
            layer->transform()->SetLocalPosition({});
            MilkLayer = layer->GetComponent<engine::SpriteRenderer>();
            if (MilkLayer) MilkLayer->SetEnabled(false);
            if (layer->transform()->childCount() > 0) layer->transform()->GetChild(0)->gameObject()->SetActive(false);
        }
    }
    isPausingGravity = false;
    initialized = true;
}

void Slot::SetPositionByGrid() {
    if (PieceBoard* board = PieceBoard::Main()) transform()->SetPosition(board->GetSlotPosition(x, y));
}

void Slot::SetSlotBackground(int index) {
    PieceBoard* board = PieceBoard::Main();
    if (!board || !SlotSpriteRenderer || index < 0 ||
        index >= static_cast<int>(board->SpritesSlotBackground.size()))
        return;
    SlotSpriteRenderer->sprite = board->SpritesSlotBackground[static_cast<size_t>(index)];
}

Chip* Slot::GetChip() const { return holder_ ? holder_->chip.Get() : nullptr; }

// The chip's id goes into the board data, or -1 for an empty cell, so the data follows the holder.
// Without a holder neither is changed, and outside the grid only the holder is.
void Slot::SetChip(Chip* c) {
    SlotForChip* holder = holder_;
    if (!holder) return;
    PieceBoard* board = PieceBoard::Main();
    MapBoardData* data = board ? board->boardData : nullptr;
    bool inGrid = data && data->chips.InRange(x, y);
    if (c) {
        if (inGrid) data->chips(x, y) = c->id;
        holder->SetChip(c);
    } else {
        if (inGrid) data->chips(x, y) = -1;
        holder->ClearChip();
    }
}

BlockInterface* Slot::GetBlock() const { return block.Get(); }

// A null block only clears the data and the handle; the old block object is neither destroyed nor
// moved. A new block is parented here with its world position kept.
void Slot::SetBlock(BlockInterface* b) {
    PieceBoard* board = PieceBoard::Main();
    MapBoardData* data = board ? board->boardData : nullptr;
    bool inGrid = data && data->blocks.InRange(x, y);
    if (b) {
        b->transform()->SetParent(transform(), true);
        if (inGrid) data->blocks(x, y) = b->blockType;
    } else if (inGrid) {
        data->blocks(x, y) = IBlockType::None;
    }
    block = b;
}

void Slot::SetWall(Side side) {
    wallMask_[static_cast<size_t>(side)] = true;
    // The neighbour must be reached before this cell's own link is cleared. A wall on the Right
    // drops this cell's Right link and the neighbour's Left link, while only this cell's wall mask
    // is set.
    if (Slot* n = NearSlot(side)) n->SetNearSlot(Utils::MirrorSide(side), nullptr);
    SetNearSlot(side, nullptr);
}

void Slot::SetDropWall(Side side) { dropWallMask_[static_cast<size_t>(side)] = true; }

bool Slot::IsExistDropWall() const {
    Side s = DropDownSide(dropDirection);
    return s != Side::Null && DropWallMask(s);
}

Side Slot::DropUpSide(DropDirection d) {
    switch (d) {
        case DropDirection::Down: return Side::Top;
        case DropDirection::Right: return Side::Left;
        case DropDirection::Left: return Side::Right;
        case DropDirection::Up: return Side::Bottom;
    }
    return Side::Null;
}

Slot* Slot::GetNearSlotDropUp() const { return NearSlot(DropUpSide(dropDirection)); }
// The four sides are given for Down, Right, Left and Up in that order. A cell that drops Right
// therefore has Bottom as its left and Top as its right.
Slot* Slot::GetNearSlotDropLeft() const {
    return NearSlot(DropFrameSide(dropDirection, Side::Left, Side::Bottom, Side::Top, Side::Right));
}
Slot* Slot::GetNearSlotDropRight() const {
    return NearSlot(DropFrameSide(dropDirection, Side::Right, Side::Top, Side::Bottom, Side::Left));
}
Side Slot::GetSideSlotHead() const { return DropUpSide(dropDirection); }

// Finds the neighbour that feeds this cell, going by the neighbour's direction and not this cell's
// own. If this cell drops Right and the one above drops Down, the result is the upper cell, while
// GetNearSlotDropUp gives the left one. Top, Bottom, Right and Left are tried in turn and the
// first match wins.
Slot* Slot::GetNearSlotDropHead() const {
    if (Slot* s = NearSlot(Side::Top); s && s->dropDirection == DropDirection::Down) return s;
    if (Slot* s = NearSlot(Side::Bottom); s && s->dropDirection == DropDirection::Up) return s;
    if (Slot* s = NearSlot(Side::Right); s && s->dropDirection == DropDirection::Left) return s;
    if (Slot* s = NearSlot(Side::Left); s && s->dropDirection == DropDirection::Right) return s;
    return nullptr;
}

bool Slot::GetShadow() const { return slotGravity ? slotGravity->shadow : false; }

// Walks back along the feeding cells to see whether a chip can still arrive. The walk starts at
// the feeding cell, not at this one, and a cell without gravity or with gravity paused ends it
// with false, even if a chip waits beyond.
bool Slot::GetChipShadow() const {
    Slot* first = GetNearSlotDropHead();
    Slot* cur = first;
    // A chain never holds more cells than the board, so the bound only guards a malformed loop.
    for (int guard = 0; cur && guard <= MapData::MaxWidth * MapData::MaxHeight; ++guard) {
        if (!cur->gravity || cur->isPausingGravity) return false;
        if (cur->GetChip()) return true;
        cur = cur->GetNearSlotDropHead();
        // Back at the start of a closed ring: this counts as true although no chip was met.
        if (cur == first) return true;
    }
    return false;
}

void Slot::PauseGravity(float time) {
    // The old timer is stopped first, or it would end the new pause too early: a 2 s pause
    // followed after 1 s by one of 3 s lasts until 4 s, not 2 s.
    if (pauseRoutine_) StopCoroutine(pauseRoutine_);
    pauseRoutine_ = {};
    isPausingGravity = true;
    if (time > 0) {
        isInfinityPauseGravity = false;
        pauseRoutine_ = StartCoroutine([this, time]() { return WaitPauseGravity(time); });
    } else {
        // Zero or a negative time pauses until ResumeGravity or a later timed pause.
        isInfinityPauseGravity = true;
    }
}

void Slot::ResumeGravity() {
    if (pauseRoutine_) StopCoroutine(pauseRoutine_);
    pauseRoutine_ = {};
    isPausingGravity = false;
    isInfinityPauseGravity = false;
}

engine::Routine Slot::WaitPauseGravity(float time) {
    if (time > 0) co_await engine::WaitSeconds{time};
    if (!isInfinityPauseGravity) isPausingGravity = false;
}

void Slot::GenerateRockCandy(int level) {
    if (!ContentAssistant::main) return;
    engine::GameObject* obj = ContentAssistant::main->GetItem("RockCandy");
    if (!obj) return;
    obj->transform()->SetParent(transform(), false);
    obj->transform()->SetLocalPosition({});
    rockCandy = obj->GetComponent<RockCandy>();
    if (rockCandy) {
        rockCandy->x = x;
        rockCandy->y = y;
        rockCandy->SetLevel(level);
    }
}

void Slot::RockCandyCrush() {
    RockCandy* rc = rockCandy.Get();
    // Crush is true only for the last layer, so the rescue check is skipped while layers remain or
    // when the cover was already gone.
    if (rc && rc->Crush())
        if (PieceSession* g = PieceSession::Current()) Tell(g->steps.checkRescueGingerMan, x, y);
}

void Slot::RockCandyRemove() {
    if (RockCandy* rc = rockCandy.Get()) rc->Remove();
}

bool Slot::IsExistRockCandy() const {
    RockCandy* rc = rockCandy.Get();
    return rc && rc->Level() > 0;
}

void Slot::GenerateJellyLayer() {
    if (!ContentAssistant::main) return;
    engine::GameObject* obj = ContentAssistant::main->GetItem("JellyLayer");
    if (!obj) return;
    obj->transform()->SetParent(transform(), false);
    obj->transform()->SetLocalPosition({});
    JellyLayer = obj->GetComponent<engine::SpriteRenderer>();
    if (JellyLayer) JellyLayer->SetEnabled(false);
}

void Slot::PaintJelly(bool decreaseCollect) {
    if (isRailRoad || IsPaintedJelly || !MapData::main || MapData::main->target != GoalTarget::Jelly) return;
    // Set at once, though the layer appears only after 1.4 s by default, so a second paint in
    // between is neither counted nor shown.
    IsPaintedJelly = true;
    // Nothing flies to the HUD for jelly, so the announced count drops with the counter: the
    // input and the bot stop once the goal is met, and the session declares the win.
    if (decreaseCollect)
        if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, CollectBlockType::Jelly, true);
    if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JellyLayerMake)) {
        for (auto* r : eff->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->sortingLayerName = "Default";
        eff->transform()->SetParent(transform(), false);
        eff->transform()->SetLocalPosition({});
        eff->transform()->SetLocalScale({1, 1, 1});
        engine::PoolManager::Despawn(eff, delayPaintJellyTime);
    }
    SoundSFX::PlayCap(SFXIndex::JellyMake);
    StartCoroutine([this]() { return delayPaintJelly(); });
}

engine::Routine Slot::delayPaintJelly() {
    co_await engine::WaitSeconds{delayPaintJellyTime};
    if (JellyLayer) JellyLayer->SetEnabled(true);
}

// Unlike PaintJelly, this does not lower the collect count, and it ends by setting
// isFirstJellyComplete, which all cells share.
void Slot::PaintJellyFirst() {
    if (isRailRoad || IsPaintedJelly || !MapData::main || MapData::main->target != GoalTarget::Jelly) return;
    IsPaintedJelly = true;
    StartCoroutine([this]() { return delayPaintJellyFirst(); });
}

engine::Routine Slot::delayPaintJellyFirst() {
    co_await engine::WaitSeconds{1.0f};
    SoundSFX::PlayCap(SFXIndex::JellyMake);
    PieceBoard* board = PieceBoard::Main();
    engine::GameObject* shot = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamShootPurple);
    engine::Vector3 target = board ? board->GetSlotPosition(x, y) : transform()->position();
    if (shot) {
        shot->transform()->SetParent(transform(), true);
        engine::Vector3 start = shot->transform()->position();
        const engine::Vector3 s0{1, 1, 1}, s1{3, 3, 3};
        engine::Vector3 cell = transform()->position();
        for (float t = 0; t < 1;) {
            engine::Vector3 control{(cell.x + target.x) / 2, std::max(target.y, cell.y) + 300, 0};
            // A shot switched off in flight ends the loop early; the spread, the layer and the
            // completion flag still follow.
            if (!shot->activeInHierarchy()) break;
            shot->transform()->SetPosition(Utils::Bezier(t, start, control, target));
            shot->transform()->SetLocalScale(Utils::Bezier(t, s0, s1, s0));
            t += engine::Time::deltaTime() * jellyEffectSpeed;
            co_await engine::NextFrame{};
        }
        engine::PoolManager::Despawn(shot);
    }
    if (engine::GameObject* spread = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamSpreadPurple)) {
        spread->transform()->SetPosition(target);
        engine::PoolManager::Despawn(spread, 1.9f);
    }
    SoundSFX::PlayCap(SFXIndex::JamDrop);
    if (JellyLayer) JellyLayer->SetEnabled(true);
    isFirstJellyComplete = true;
}

// Shows the layer at once but sets neither isFillSweet nor IsFilledSweet, so this call does not
// make the tile a source for its neighbours.
void Slot::FillMilkTile() {
    if (!MilkLayer) return;
    MilkLayer->SetEnabled(true);
    engine::Transform* t = MilkLayer->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
}

namespace {
float StraightAngle(Side s) {
    switch (s) {
        case Side::Top: return 180;
        case Side::Bottom: return 0;
        case Side::Right: return 90;
        case Side::Left: return -90;
        default: return 0;
    }
}
// The side of the board a milk-path gate stands on.
Side GateDirection(int gateX, int gateY, int height) {
    // The row tests come first, so a corner such as (0, 0) gives Bottom and not Left. A gate in
    // neither end row and away from column 0 gives Right.
    if (gateY == 0) return Side::Bottom;
    if (gateY == height - 1) return Side::Top;
    return gateX == 0 ? Side::Left : Side::Right;
}
}  // namespace

// Gathers the sides milk comes from, plays a flow effect for them and starts the timed fill.
// Finding a source is not a condition: with both lists empty the cell still fills, only without
// effects, so the caller decides when milk may arrive.
void Slot::FillMilk() {
    if (IsFilledSweet || isFillingMilk) return;
    isFillingMilk = true;
    PieceBoard* board = PieceBoard::Main();
    MapBoardData* data = board ? board->boardData : nullptr;
    std::vector<float> straight, diagonal;
    auto has = [this](Side s) { return std::find(fillingSide.begin(), fillingSide.end(), s) != fillingSide.end(); };
    if (data && x == data->gateEnterX && y == data->gateEnterY) {
        Side g = GateDirection(x, y, data->height);
        if (!has(g)) {
            fillingSide.push_back(g);
            straight.push_back(StraightAngle(g));
        }
    }
    for (Side side : Utils::allSides) {
        Slot* n = NearSlot(side);
        if (!n || has(side) || !n->IsFilledSweet) continue;
        if (!Utils::IsDiagonalSide(side)) {
            fillingSide.push_back(side);
            straight.push_back(StraightAngle(side));
            continue;
        }
        // Straight flow wins over diagonal. The test sees only the straight sides visited so far,
        // so it depends on the order of Utils::allSides.
        if (!straight.empty()) continue;
        auto flowing = [this](Side s) {
            Slot* o = NearSlot(s);
            return o && o->isFillSweet;
        };
        bool counts = false;
        float angle = 0;
        // A diagonal source needs one of the two cells beside it to be flowing. With TopRight full
        // and Top started but not yet full, the milk enters at angle 90.
        switch (side) {
            case Side::TopRight: counts = flowing(Side::Top) || flowing(Side::Right); angle = 90; break;
            case Side::TopLeft: counts = flowing(Side::Top) || flowing(Side::Left); angle = 180; break;
            case Side::BottomRight: counts = flowing(Side::Bottom) || flowing(Side::Right); angle = 0; break;
            case Side::BottomLeft: counts = flowing(Side::Bottom) || flowing(Side::Left); angle = -90; break;
            default: break;
        }
        if (counts) {
            fillingSide.push_back(side);
            diagonal.push_back(angle);
        }
    }
    if (MilkLayer) {
        MilkLayer->SetEnabled(false);
        engine::Transform* t = MilkLayer->transform();
        if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    }
    const bool diag = !diagonal.empty();
    PieceSession* g = PieceSession::Current();
    for (float angle : diag ? diagonal : straight) {
        engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(
            diag ? SpawnStringEffectType::FillingSweetMilkDiagonal : SpawnStringEffectType::FillingSweetMilk);
        if (eff) {
            eff->transform()->SetPosition(transform()->position());
            eff->transform()->SetEulerAngles({0, 0, angle});
            engine::PoolManager::Despawn(eff, fillingMilkEffectTime);
        }
        if (g) {
            // Counted even where no effect object was had. The delayed decrease goes through a
            // handle because the session may be gone by then, and it never takes the count below
            // zero.
            ++g->fillingMilkEffectCount;
            PieceSession::Handle session = g;
            Invoke("InvokeBubbleEffectDespawn", fillingMilkEffectTime, [session] {
                if (PieceSession* m = session.Get(); m && m->fillingMilkEffectCount > 0) --m->fillingMilkEffectCount;
            });
        }
    }
    // isFillSweet rises only at the end of the frame, so cells visited in this same frame do not
    // yet take this one as flowing.
    StartCoroutine([this]() { return waitNextFrameMilkFill(); });
    StartCoroutine([this]() { return FillingMilk(); });
}

engine::Routine Slot::waitNextFrameMilkFill() {
    co_await engine::EndOfFrame{};
    isFillSweet = true;
}

engine::Routine Slot::FillingMilk() {
    fillMilkFrameCount = 0;
    IsFilledSweet = false;
    co_await engine::WaitSeconds{0.12f};
    // Halfway through the 0.24 s the count becomes 1, which turns IsEnableContinuousDiagonalFill
    // on before the cell is full.
    ++fillMilkFrameCount;
    co_await engine::WaitSeconds{0.12f};
    if (MilkLayer) {
        if (PieceSession* g = PieceSession::Current(); g && g->SpriteFilledMilk) MilkLayer->sprite = g->SpriteFilledMilk;
        MilkLayer->SetEnabled(true);
        engine::Transform* t = MilkLayer->transform();
        if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
    }
    // From now on neighbours can draw from this cell, and a further FillMilk on it returns at
    // once.
    IsFilledSweet = true;
    isFillingMilk = false;
    PieceBoard* board = PieceBoard::Main();
    if (board && board->boardData && board->boardData->IsExitPosition(x, y))
        Tell(board->steps.startEffectLollimereGateFillMilk, false);
}

// The static index picks the item for all cells; values other than 1 to 3 create nothing.
// EmptyLayer is null when the item has no renderer, and enabling or disabling it then does
// nothing.
void Slot::GenerateEmptyLayer() {
    if (!ContentAssistant::main) return;
    engine::GameObject* obj = nullptr;
    engine::SpriteRenderer* r = nullptr;
    switch (jellyModeTileTestLogicIndex) {
        case 1:
            obj = ContentAssistant::main->GetItem("JellyLayer");
            if (obj) r = obj->GetComponent<engine::SpriteRenderer>();
            break;
        case 2:
            obj = ContentAssistant::main->GetItem("Obstacle_D_Blank");
            if (obj) r = obj->GetComponentInChildren<engine::SpriteRenderer>(true);
            break;
        case 3:
            obj = ContentAssistant::main->GetItem("Obstacle_pastrybag_tray");
            if (obj) {
                obj->transform()->SetLocalScale({1.1f, 1.1f, 1.1f});
                r = obj->GetComponentInChildren<engine::SpriteRenderer>(true);
                if (r) r->sortingOrder = -150;
            }
            break;
        default: return;
    }
    if (!obj) return;
    obj->transform()->SetParent(transform(), false);
    obj->transform()->SetLocalPosition({});
    EmptyLayer = r;
    if (r) r->SetEnabled(false);
}

void Slot::EnableEmptyLayer() {
    if (EmptyLayer) EmptyLayer->SetEnabled(true);
}

void Slot::DisableEmptyLayer() {
    if (EmptyLayer) EmptyLayer->SetEnabled(false);
}
