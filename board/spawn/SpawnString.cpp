/*
 * Turns a numeric kind into a pooled game object. Three classes share one path: the kind is looked
 * up in that class's own table of template names, and the name goes to PoolManager::Spawn together
 * with that class's fixed pool name. A kind missing from its table becomes an empty name, which
 * ends in a logged error and a null object. On top of this, the macros at the end define spawn
 * functions that add an id to the first kind of a family, so the numbering of the tables carries
 * meaning and has to stay in step with both the enums and the macro arguments.
 */
#include "board/spawn/SpawnString.h"

#include "engine/Log.h"
#include "engine/PoolManager.h"

namespace {
// The shared last step of the three spawn functions. An empty name is the sign from Lookup that
// the kind has no row, so the pool isn't asked and the caller gets null. Otherwise the pool's
// answer is handed on as it comes, without a check here.
engine::GameObject* SpawnFrom(const char* pool, const std::string& name, int kind) {
    if (name.empty()) {
        // The number is logged because the name is empty and could not tell which kind was asked
        // for. Block kind 78, for instance, has no row and gives "SpawnString: kind 78 of pool
        // Blocks has no template name".
        engine::Log::Error(std::string("SpawnString: kind ") + std::to_string(kind) + " of pool " + pool +
                           " has no template name");
        return nullptr;
    }
    return engine::PoolManager::Spawn(pool, name);
}
// Uses find so that asking for an unknown kind leaves the table as it is and gives an empty
// string. No row in the three tables holds an empty name, so empty can stand for "not found"
// without ambiguity; a new row with an empty name would be reported as missing by SpawnFrom. The
// result is a copy, which the caller may keep or change freely.
std::string Lookup(const DictEnumKeyGenericVal<std::string>& table, int kind) {
    auto it = table.find(kind);
    return it == table.end() ? std::string() : it->second;
}
}  // namespace

// The table is a function-local static, built on the first call and shared by later ones, so it is
// ready even if another static object asks for it during start-up.
const DictEnumKeyGenericVal<std::string>& SpawnStringBlock::dicSpawnStringType() {
    // The coloured kinds come in runs of six in the order R, O, Y, G, B, P, so a kind is the first
    // number of its run plus the colour's place: the V bomb run starts at 18, and G, in place 3,
    // is 21, "EffVBombG". The family functions below rely on this, so inserting or reordering rows
    // inside a run would make them spawn the wrong colour. Kinds 76 to 81 have no row, and looking
    // one up gives an empty name.
    static const DictEnumKeyGenericVal<std::string> table({
        {0, "EffSimpleR"},
        {1, "EffSimpleO"},
        {2, "EffSimpleY"},
        {3, "EffSimpleG"},
        {4, "EffSimpleB"},
        {5, "EffSimpleP"},
        {6, "EffBombR"},
        {7, "EffBombO"},
        {8, "EffBombY"},
        {9, "EffBombG"},
        {10, "EffBombB"},
        {11, "EffBombP"},
        {12, "EffHBombR"},
        {13, "EffHBombO"},
        {14, "EffHBombY"},
        {15, "EffHBombG"},
        {16, "EffHBombB"},
        {17, "EffHBombP"},
        {18, "EffVBombR"},
        {19, "EffVBombO"},
        {20, "EffVBombY"},
        {21, "EffVBombG"},
        {22, "EffVBombB"},
        {23, "EffVBombP"},
        {24, "EffRainbow"},
        {25, "EffRainbowUse"},
        {26, "EffSmallCandy"},
        {27, "BringDownObjectHat"},
        {28, "BringDownObjectBag"},
        {29, "BringDownObjectShoes"},
        {30, "SimpleSimpleMixEffect"},
        {31, "HVBombMixEffect"},
        {32, "SimpleHBombMixEffect"},
        {33, "SimpleVBombMixEffect"},
        {34, "RainbowChipMixEffect"},
        {35, "RainbowRainbowMixEffect"},
        {36, "RainbowSimpleMixEffect"},
        {37, "RainbowHBombMixEffect"},
        {38, "RainbowVBombMixEffect"},
        {39, "LargeCandyMixEffect"},
        {40, "SmallCandyMixEffect"},
        {41, "SmallCandyHVBombMixEffect"},
        {42, "SmallCandySimpleBombMixEffect"},
        {43, "SmallCandyRainbowBombMixEffect"},
        {44, "CandyAfterMixEffectBomb"},
        {45, "CandyAfterMixEffectHVBomb"},
        {46, "EffPlusMoveR"},
        {47, "EffPlusMoveO"},
        {48, "EffPlusMoveY"},
        {49, "EffPlusMoveG"},
        {50, "EffPlusMoveB"},
        {51, "EffPlusMoveP"},
        {52, "EffBombMakeR"},
        {53, "EffBombMakeO"},
        {54, "EffBombMakeY"},
        {55, "EffBombMakeG"},
        {56, "EffBombMakeB"},
        {57, "EffBombMakeP"},
        {58, "EffHBombMakeR"},
        {59, "EffHBombMakeO"},
        {60, "EffHBombMakeY"},
        {61, "EffHBombMakeG"},
        {62, "EffHBombMakeB"},
        {63, "EffHBombMakeP"},
        {64, "EffVBombMakeR"},
        {65, "EffVBombMakeO"},
        {66, "EffVBombMakeY"},
        {67, "EffVBombMakeG"},
        {68, "EffVBombMakeB"},
        {69, "EffVBombMakeP"},
        {70, "EffSmallCandyMake"},
        {71, "EffRainbowMake"},
        {72, "EffLargeCandyMake"},
        {73, "EffRainbowRainbowMixMake"},
        {74, "EffSmallCandyRolling"},
        {75, "EffLargeCandyRolling"},
        {82, "Oreo"},
        {83, "NumberChocolateChip"},
    });
    return table;
}

const DictEnumKeyGenericVal<std::string>& SpawnStringEffect::dicSpawnStringType() {
    // Numbered separately from the blocks: 26 is "EffSmallCandy" there and "EffHBombBombMix" here.
    // The colour runs keep the same R, O, Y, G, B, P order, except that the two jam runs, from 32
    // and from 38, have a "yellow" name in the sixth place. The keys are written out because the
    // numbering has holes, at 136, 138, 143 and 148 to 151, so a row's position in the list can't
    // be used as its kind.
    static const DictEnumKeyGenericVal<std::string> table({
        {0, "EffSimpleRemoveR"},
        {1, "EffSimpleRemoveO"},
        {2, "EffSimpleRemoveY"},
        {3, "EffSimpleRemoveG"},
        {4, "EffSimpleRemoveB"},
        {5, "EffSimpleRemoveP"},
        {6, "EffBombRemoveR"},
        {7, "EffBombRemoveO"},
        {8, "EffBombRemoveY"},
        {9, "EffBombRemoveG"},
        {10, "EffBombRemoveB"},
        {11, "EffBombRemoveP"},
        {12, "EffHBombRemoveR"},
        {13, "EffHBombRemoveO"},
        {14, "EffHBombRemoveY"},
        {15, "EffHBombRemoveG"},
        {16, "EffHBombRemoveB"},
        {17, "EffHBombRemoveP"},
        {18, "EffVBombRemoveR"},
        {19, "EffVBombRemoveO"},
        {20, "EffVBombRemoveY"},
        {21, "EffVBombRemoveG"},
        {22, "EffVBombRemoveB"},
        {23, "EffVBombRemoveP"},
        {24, "EffRainbowThrow"},
        {25, "EffBombBombMix"},
        {26, "EffHBombBombMix"},
        {27, "EffVBombBombMix"},
        {28, "EffHVBombMix"},
        {29, "EffRainbowRainbowMixRemove"},
        {30, "EffCandyCrush"},
        {31, "EffLargeCandyCrush"},
        {32, "Eff_jam_attack_R"},
        {33, "Eff_jam_attack_O"},
        {34, "Eff_jam_attack_Y"},
        {35, "Eff_jam_attack_G"},
        {36, "Eff_jam_attack_B"},
        {37, "Eff_jam_yellow_attack"},
        {38, "Eff_jam_damage_R"},
        {39, "Eff_jam_damage_O"},
        {40, "Eff_jam_damage_Y"},
        {41, "Eff_jam_damage_G"},
        {42, "Eff_jam_damage_B"},
        {43, "Eff_jam_yellow_damage"},
        {44, "EffSmallCandyHVMixMakeR"},
        {45, "EffSmallCandyHVMixMakeO"},
        {46, "EffSmallCandyHVMixMakeY"},
        {47, "EffSmallCandyHVMixMakeG"},
        {48, "EffSmallCandyHVMixMakeB"},
        {49, "EffSmallCandyHVMixMakeP"},
        {50, "EffSmallCandyHVMixRemoveR"},
        {51, "EffSmallCandyHVMixRemoveO"},
        {52, "EffSmallCandyHVMixRemoveY"},
        {53, "EffSmallCandyHVMixRemoveG"},
        {54, "EffSmallCandyHVMixRemoveB"},
        {55, "EffSmallCandyHVMixRemoveP"},
        {56, "EffSmallCandyHVMixLineR"},
        {57, "EffSmallCandyHVMixLineO"},
        {58, "EffSmallCandyHVMixLineY"},
        {59, "EffSmallCandyHVMixLineG"},
        {60, "EffSmallCandyHVMixLineB"},
        {61, "EffSmallCandyHVMixLineP"},
        {62, "EffSmallCandyBombMixMakeR"},
        {63, "EffSmallCandyBombMixMakeO"},
        {64, "EffSmallCandyBombMixMakeY"},
        {65, "EffSmallCandyBombMixMakeG"},
        {66, "EffSmallCandyBombMixMakeB"},
        {67, "EffSmallCandyBombMixMakeP"},
        {68, "EffSmallCandyBombMixRemoveR"},
        {69, "EffSmallCandyBombMixRemoveO"},
        {70, "EffSmallCandyBombMixRemoveY"},
        {71, "EffSmallCandyBombMixRemoveG"},
        {72, "EffSmallCandyBombMixRemoveB"},
        {73, "EffSmallCandyBombMixRemoveP"},
        {74, "EffSmallCandyBombMixLineR"},
        {75, "EffSmallCandyBombMixLineO"},
        {76, "EffSmallCandyBombMixLineY"},
        {77, "EffSmallCandyBombMixLineG"},
        {78, "EffSmallCandyBombMixLineB"},
        {79, "EffSmallCandyBombMixLineP"},
        {80, "ScoreEffect"},
        {81, "Eff_bd_light"},
        {82, "Obstacle_bd_cap"},
        {83, "Obstacle_bd_bag"},
        {84, "Obstacle_bd_shoes"},
        {85, "Eff_bd_taillight"},
        {86, "Eff_Collect_Obastacle"},
        {87, "EffRescueFriendCrush"},
        {88, "EffRescueFriendCollect"},
        {89, "EffFillingSweetMilk"},
        {90, "EffFillingSweetMilkDiagonal"},
        {91, "Eff_Collect_Red"},
        {92, "Eff_Collect_Orange"},
        {93, "Eff_Collect_Yellow"},
        {94, "Eff_Collect_Green"},
        {95, "Eff_Collect_Blue"},
        {96, "Eff_Collect_Purple"},
        {97, "Eff_Collect_block_Red"},
        {98, "Eff_Collect_block_Orange"},
        {99, "Eff_Collect_block_Yellow"},
        {100, "Eff_Collect_block_Green"},
        {101, "Eff_Collect_block_Blue"},
        {102, "Eff_Collect_block_Purple"},
        {103, "CollectMakeSpecialCandyBlock"},
        {104, "CollectMakeSpecialRainbowBlock"},
        {105, "Eff_txt_5move"},
        {106, "Eff_txt_shuffle"},
        {107, "Eff_txt_sweet_party"},
        {108, "Eff_Jam_make"},
        {109, "EffPastryBagAction"},
        {110, "EffPastryBagDamaged"},
        {111, "EffPastryBagCrushed"},
        {112, "EffThrowingChocolateDrop"},
        {113, "Obstacle_chocolatejail_make"},
        {114, "EffChameleonChipIdle"},
        {115, "EffChameleonChipAction"},
        {116, "Eff_gauge_item"},
        {117, "EffRemoveRibbonHV"},
        {118, "EffRemoveRibbonCorner"},
        {119, "EffRemoveRibbonCornerReverse"},
        {120, "EffRemoveRibbonEdge"},
        {121, "EffRemoveRibbonStart"},
        {122, "EffRemoveRibbonEnd"},
        {123, "EffRemoveRibbonRolling"},
        {124, "EffRemoveRibbonRollingEnd"},
        {125, "EffRemoveKnotHP1"},
        {126, "EffRemoveKnotHP2"},
        {127, "EffRemoveKnotHP3"},
        {128, "EffRemoveClothButtonHP1"},
        {129, "EffRemoveClothButtonHP2"},
        {130, "EffRemoveClothButtonHP3"},
        {131, "EffRemoveClothButtonHP2Finish"},
        {132, "EffRemoveClothButtonHP3Finish"},
        {133, "EffRemoveYarn"},
        {134, "Eff_Success_Buy_Move"},
        {135, "Eff_Success_Buy_magic_hammer"},
        {137, "Eff_Success_Buy_candy_pack"},
        {139, "Eff_Success_Buy_H_Bomb"},
        {140, "Eff_Success_Buy_V_Bomb"},
        {141, "Eff_text_add_stuffs"},
        {142, "Eff_move_booster"},
        {144, "Eff_Rainbow_idle"},
        {145, "EffPastryBagStunStart"},
        {146, "EffPastryBagStunLoop"},
        {147, "EffPastryBagStunEnd"},
        {152, "EffGreenSlimeParentBreed"},
        {153, "EffGreenSlimePop"},
        {154, "EffGreenSlimeBreedingStartT"},
        {155, "EffGreenSlimeBreedingStartB"},
        {156, "EffGreenSlimeBreedingStartR"},
        {157, "EffGreenSlimeBreedingStartL"},
        {158, "EffGreenSlimeBreedingEndT"},
        {159, "EffGreenSlimeBreedingEndB"},
        {160, "EffGreenSlimeBreedingEndR"},
        {161, "EffGreenSlimeBreedingEndL"},
        {162, "EffGreenSlimeParentDeathStart"},
        {163, "EffGreenSlimeParentDeathLoop"},
        {164, "EffGreenSlimeParentStunStart"},
        {165, "EffGreenSlimeParentStunLoop"},
        {166, "EffGreenSlimeParentStunEnd"},
        {167, "EffPocketCollectFinish"},
        {168, "EffPocketGoalInTop"},
        {169, "EffPocketGoalInBottom"},
        {170, "EffPocketGoalInRight"},
        {171, "EffPocketGoalInLeft"},
    });
    return table;
}

const DictEnumKeyGenericVal<std::string>& SpawnStringGamePlaying::dicSpawnStringType() {
    // Kinds 0 to 16 without a hole. No family function counts from a first kind here, so the rows
    // depend on the enum values alone.
    static const DictEnumKeyGenericVal<std::string> table({
        {0, "Eff_board_light_04"},
        {1, "Eff_Boss_stick_appear"},
        {2, "Eff_Boss_stick"},
        {3, "Eff_witch_hit"},
        {4, "Eff_Crow_move"},
        {5, "Eff_Crow_attack"},
        {6, "Eff_Crow_remove"},
        {7, "Eff_MC_move"},
        {8, "Eff_MC_attack"},
        {9, "Eff_MC_remove"},
        {10, "Eff_MC_hit"},
        {11, "Eff_MC_magic"},
        {12, "Effect_Digging_Collect"},
        {13, "Effect_Digging_Collect_Treasure_G1"},
        {14, "Effect_Digging_Collect_Treasure_G2"},
        {15, "Effect_Digging_Collect_Treasure_G3"},
        {16, "Obstacle_Pocket_collect_02"},
    });
    return table;
}

// The three Get functions return the bare name without touching a pool. An unknown kind gives an
// empty string and no log line; the error is written when the object is asked for through a spawn
// function.
std::string SpawnStringBlock::Get(SpawnStringBlockType type) { return Lookup(dicSpawnStringType(), static_cast<int>(type)); }
std::string SpawnStringEffect::Get(SpawnStringEffectType type) { return Lookup(dicSpawnStringType(), static_cast<int>(type)); }
std::string SpawnStringGamePlaying::Get(SpawnStringGamePlayingType type) {
    return Lookup(dicSpawnStringType(), static_cast<int>(type));
}

// The pool name has to belong to the same class as the table, since the template name is looked up
// within that pool. The kind is passed along as a plain number just for the error text.
engine::GameObject* SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType type) {
    return SpawnFrom("Blocks", Get(type), static_cast<int>(type));
}
// Effects are taken from the "GameEffect" pool. The effect family and fixed functions below come
// through here, so they share its handling of a missing row.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType type) {
    return SpawnFrom("GameEffect", Get(type), static_cast<int>(type));
}
// Same path for the "GamePlaying" pool. Kind 17 or above has no row in this table, so it is logged
// and returns null.
engine::GameObject* SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType type) {
    return SpawnFrom("GamePlaying", Get(type), static_cast<int>(type));
}

// Defines a member function that spawns kind first + id. With first 12, id 2 gives kind 14,
// "EffHBombY". The sum isn't checked against the family's end, so the id must stay inside it, 0 to
// 5 for a colour run: id 6 from first 12 is kind 18, which is a valid row of the next family and
// therefore raises no error.
#define VEX_BLOCK_FAMILY(Fn, first) \
    engine::GameObject* SpawnStringBlock::Fn(int id) { return GetSpawnBlockObject(static_cast<SpawnStringBlockType>(first + id)); }
// The same sum for effects, looked up in the effect table and spawned from its pool.
#define VEX_EFFECT_FAMILY(Fn, first) \
    engine::GameObject* SpawnStringEffect::Fn(int id) { return GetSpawnEffectObject(static_cast<SpawnStringEffectType>(first + id)); }
// For effects with a single look: the int parameter is kept, so the signature matches the family
// functions, but its value is ignored and the same kind is spawned whatever is passed.
#define VEX_EFFECT_FIXED(Fn, kind) \
    engine::GameObject* SpawnStringEffect::Fn(int) { return GetSpawnEffectObject(static_cast<SpawnStringEffectType>(kind)); }

// Each number is the kind of the family's first row in the matching table and must move with that
// row. Most families have six members, but the two bring-down ones have three: blocks 27 to 29 and
// effects 82 to 84, in the same order hat or cap, bag, shoes, so one id from 0 to 2 picks a
// matching pair. Id 1 gives "BringDownObjectBag" and "Obstacle_bd_bag". Id 3 would already reach
// unrelated rows, 30 and 85.
VEX_BLOCK_FAMILY(GetSpawnBlockObjectSimpleChip, 0)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectSimpleBomb, 6)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectHBomb, 12)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectVBomb, 18)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectBringDown, 27)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectPlusMoveChip, 46)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectBombMake, 52)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectHBombMake, 58)
VEX_BLOCK_FAMILY(GetSpawnBlockObjectVBombMake, 64)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSimpleChipCrush, 0)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSimpleBombCrush, 6)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectHBombCrush, 12)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectVBombCrush, 18)
VEX_EFFECT_FIXED(GetSpawnEffectObjectRainbowThrow, 24)
VEX_EFFECT_FIXED(GetSpawnEffectObjectHBombBombMixCrush, 26)
VEX_EFFECT_FIXED(GetSpawnEffectObjectVBombBombMixCrush, 27)
VEX_EFFECT_FIXED(GetSpawnEffectObjectHVBombMixCrush, 28)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectJamShoot, 32)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectJamSpread, 38)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyHVMixMake, 44)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyHVMixRemove, 50)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyHVMixLine, 56)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyBombMixMake, 62)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyBombMixRemove, 68)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectSmallCandyBombMixLine, 74)
VEX_EFFECT_FAMILY(GetSpawnEffectObjectBringDownSwallow, 82)
