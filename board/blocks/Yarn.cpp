/*
 * Sets up the threads and cloth buttons of a yarn cell and takes them apart when it is hit. Thread
 * images and linked cells are kept by side, button objects by level. A hit enters through
 * BlockCrush, whose coroutine either shows the next button or, after the last one, starts a pull
 * on each straight side. RemoveYarnPath hands a pull from cell to cell along the links in one
 * direction, and cells leave through DestroyBlock.
 */
#include "board/blocks/Yarn.h"

#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(Yarn);

namespace {
// A finished effect sits over the cell, in front of the block.
void OverCell(SpawnStringEffectType type, Slot* cell, float life) {
    if (!cell) return;
    engine::Vector3 p = cell->transform()->position();
    p.z -= 10;
    if (engine::GameObject* eff = BlockInterface::PlaceEffect(type, p, life)) eff->transform()->SetAsLastSibling();
}

bool Has(const std::map<Side, engine::Ref<engine::GameObject>>& m, Side s) {
    auto it = m.find(s);
    return it != m.end() && it->second.Get();
}
}  // namespace

void Yarn::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
}

void Yarn::CreateYarn(Side side) {
    if (Has(dicYarnImg, side)) return;
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* img = content ? content->GetItem("YarnImg") : nullptr;
    if (!img) return;
    img->transform()->SetParent(transform(), false);
    switch (side) {
        case Side::Top:
            img->transform()->SetLocalPosition({0, ThreadOffset, 0});
            img->transform()->SetLocalEulerAngles({0, 0, 270});
            break;
        case Side::Bottom:
            img->transform()->SetLocalPosition({0, -ThreadOffset, 0});
            img->transform()->SetLocalEulerAngles({0, 0, 270});
            break;
        case Side::Right: img->transform()->SetLocalPosition({ThreadOffset, 0, 0}); break;
        case Side::Left: img->transform()->SetLocalPosition({-ThreadOffset, 0, 0}); break;
        default: break;
    }
    dicYarnImg[side] = img;
}

// The link is one-way: the other cell needs its own call with the mirrored side, or a pull from
// there cannot find this one.
void Yarn::SetSideYarn(Side side, Yarn* yarn) {
    auto it = dicYarn.find(side);
    if (it != dicYarn.end() && it->second.Get()) return;
    dicYarn[side] = yarn;
}

void Yarn::CreateClothButton(int level) {
    if (level < 1 || level > 3) return;
    clothButtonLevel = level;
    auto it = dicClothButton.find(level);
    if (it != dicClothButton.end() && it->second.Get()) return;
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* button = content ? content->GetItem("ribbon_0" + std::to_string(level) + "_before") : nullptr;
    if (!button) return;
    button->transform()->SetParent(transform(), false);
    button->transform()->SetLocalPosition({0, 0, 0});
    button->transform()->SetAsLastSibling();
    dicClothButton[level] = button;
}

void Yarn::BlockCrush(int, int) {
    if (clothButtonLevel <= 0 || destroying) return;
    if (auto it = dicClothButton.find(clothButtonLevel); it != dicClothButton.end()) {
        if (engine::GameObject* b = it->second.Get()) Destroy(b);
        dicClothButton.erase(it);
    }
    // The level drops at once, but the next button appears only after a wait. From level 3, a
    // second hit within that second finds no button for level 2, takes the level to 1, and button
    // 1 is the next one shown.
    --clothButtonLevel;
    StartCoroutine([this] { return ProcessCrushClothButton(); });
}

engine::Routine Yarn::ProcessCrushClothButton() {
    // This also picks the effect as an offset from HP1, 0 after level 1 breaks and 2 after level
    // 3, so those effect values must stay consecutive.
    const int left = clothButtonLevel;
    const float a = left > 0 ? 1.0f : 1.5f;
    SoundSFX::Play(SFXIndex::ClothButtonBreak);
    // The effect of the button just broken: the level before the hit.
    OverCell(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::RemoveClothButtonHP1) + left),
             slot.Get(), a);
    if (left > 0) {
        co_await engine::WaitSeconds{a};
        // Further hits may have lowered the level during the wait, so the current one is shown;
        // zero is left to the last hit's routine.
        if (clothButtonLevel > 0) CreateClothButton(clothButtonLevel);
        co_return;
    }
    co_await engine::WaitSeconds{0.5f};
    SoundSFX::Play(SFXIndex::ClothButtonBreakFinal);
    bool linked = false;
    for (const auto& [side, yarn] : dicYarn) linked = linked || yarn.Get();
    if (!linked) {
        // Nothing would ever pull this cell away.
        DestroyBlock();
        co_return;
    }
    for (Side s : Utils::straightSides) RemoveYarnPath(s);
    co_await engine::WaitSeconds{a - 0.5f};
}

void Yarn::CrushClothButtonAllLevel() {
    // The cell itself leaves at the end, so its own routine is the host.
    StartCoroutine([this] { return ProcessCrushClothButtonAllLevel(); });
}

// One step waits 0.1 s, drops this cell's thread, waits again, drops the neighbour's matching
// thread, passes the pull on and then removes this cell.
void Yarn::RemoveYarnPath(Side side) {
    // Pulls run on the board: the cell a pull starts from leaves in its first step.
    PieceBoard* board = PieceBoard::Main();
    if (!board) return;
    Tell(board->steps.startRoutine, [self = engine::Ref<Yarn>(this), side]() -> engine::Routine {
        co_await engine::WaitSeconds{PullStep};
        Yarn* y = self.Get();
        if (!y) co_return;
        const Side m = Utils::MirrorSide(side);
        // Copied out of the map so that this pull can still reach the neighbour after another
        // side's pull has destroyed this cell.
        engine::Ref<Yarn> linked;
        if (auto it = y->dicYarn.find(side); it != y->dicYarn.end()) linked = it->second;
        if (linked.Get() && y->RemoveThreadImage(side)) co_await engine::WaitSeconds{PullStep};
        if (Yarn* l = linked.Get()) l->RemoveThreadImage(m);
        if (!linked.Get()) co_return;
        // The next cell is handled before this one goes, so the pull never waits on a dead host.
        if (Yarn* l = linked.Get()) {
            if (l->clothButtonLevel <= 0) {
                if (!l->destroying) l->RemoveYarnPath(side);
            } else {
                // A buttoned neighbour stops the pull. It stays while it has a thread image on
                // another side; otherwise all its buttons go.
                bool threads = false;
                for (const auto& [s, img] : l->dicYarnImg) threads = threads || img.Get();
                if (!threads) l->CrushClothButtonAllLevel();
                // The link back is cut so that a later pull from there skips this cell.
                l->dicYarn.erase(m);
            }
        }
        // Looked up again, because another pull may have removed the cell during the second wait.
        if ((y = self.Get())) y->DestroyBlock();
    });
}

bool Yarn::RemoveThreadImage(Side side) {
    auto it = dicYarnImg.find(side);
    if (it == dicYarnImg.end()) return false;
    engine::GameObject* img = it->second.Get();
    dicYarnImg.erase(it);
    if (!img) return false;
    PlaceEffect(SpawnStringEffectType::RemoveYarn, img->transform()->position(), 5.0f);
    SoundSFX::Play(SFXIndex::YarnBreak);
    Destroy(img);
    return true;
}

engine::Routine Yarn::ProcessCrushClothButtonAllLevel() {
    if (destroying) co_return;
    const int held = clothButtonLevel;
    for (auto& [level, button] : dicClothButton)
        if (engine::GameObject* b = button.Get()) Destroy(b);
    dicClothButton.clear();
    SpawnStringEffectType type = SpawnStringEffectType::RemoveClothButtonHP3Finish;
    float life = 1.5f;
    switch (held) {
        case 1: type = SpawnStringEffectType::RemoveClothButtonHP1; break;
        case 2: type = SpawnStringEffectType::RemoveClothButtonHP2Finish; break;
        case 3: life = 1.433f; break;
        default: break;
    }
    OverCell(type, slot.Get(), life);
    // With the level at zero, BlockCrush ignores hits during the 0.7 s left before the cell goes.
    clothButtonLevel = 0;
    co_await engine::WaitSeconds{0.5f};
    SoundSFX::Play(SFXIndex::ClothButtonBreakFinal);
    co_await engine::WaitSeconds{0.2f};
    DestroyBlock();
}

// Pulls from several sides can reach the same cell, hence the check. The slot is released before
// the object is destroyed.
void Yarn::DestroyBlock() {
    if (destroying) return;
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}
