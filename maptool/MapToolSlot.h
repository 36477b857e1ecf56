#pragma once
// One cell of the editor grid: the cell's state as the editor shows it and one image object
// per layer, stacked in the board's drawing order. The setters follow the toggle rules the
// palette relies on (a second set of most layers removes it) and do nothing on a hole.
#include <array>
#include <string>
#include <vector>

#include "board/level/BoardPosition.h"
#include "board/level/LevelCodes.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

namespace vantrel::qm::maptool {

class MapToolManager;

// A layer's image object and the key it draws.
struct MapToolLayer {
    engine::Ref<engine::GameObject> obj;
    std::string key;
    explicit operator bool() const { return obj.Get() != nullptr; }
    engine::GameObject* operator->() const { return obj.Get(); }
};

class MapToolSlot {
public:
    MapToolSlot(MapToolManager* manager, BoardPosition pos, engine::GameObject* objParent);

    static constexpr std::array<const char*, 6> chipColors{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};

    BoardPosition boardPosition;
    engine::Ref<engine::GameObject> objParent;

    // ---- cell state ----
    bool IsNull = false;
    ChipType chipType = ChipType::None;
    int chipID = 0;
    IBlockType iBlockType = IBlockType::None;
    int obsLayerNo = 0;
    DropDirection dropDirection = DropDirection::Down;
    bool isDropLock = false;
    bool isGenerator = false;
    bool isGeneratorSpecial = false;
    bool isNumberChocolate = false;
    bool isRail = false;
    int railNextX = -1;
    int railNextY = -1;
    bool isBringDownStart = false;
    bool isBringDownEnd = false;

    // ---- layers ----
    MapToolLayer objBackTile, objJellyTile, objMilkTile, objChip, objObstacle, objWallH, objWallV, objDropDirection,
        objGenerator, objRailInfo, objRailImage, objRailNextPosition, objBringDownStartOrEnd, objTutorial, objSafeObs,
        objRoadEnterOrExit, objRescueGingerMan, objTunnel, objRibbon, objKnot, objYarn, objClothButton;
    engine::Ref<engine::Text> TextGeneratorIndex;
    engine::Ref<engine::Text> TextNumberChocolateIndex;

    // ---- setters (the layer table) ----
    void SetRockCandyTile(int level);
    void RemoveRockCandyTile();
    void SetJellyTile();
    void RemoveJellyTile();
    void SetMilkTile();
    void RemoveMilkTile();
    void SetChip(ChipType newChipType, int newChipID);
    void SetEraseChip();
    void SetObs(IBlockType blockType);
    void RemoveObs();
    void SetWall(bool isH);
    void RemoveWall(bool isH);
    void SetDirection(DropDirection dir, bool isLock);
    bool SetGenerator();
    bool SetGeneratorSpecial();
    bool SetRailInfo();
    bool SetRailImage(const std::string& key);
    void SetNextRail(int x, int y);
    bool SetBringDown(bool isStart);
    bool SetTutorial();
    bool SetSafeObs();
    void SetRoadGate(bool isGateEnter);
    void RemoveRoadGate();
    void SetRescueGingerMan(const std::string& sizeName);
    void RemoveRescueGingerMan();
    bool SetTunnel(const std::string& key);
    void RemoveTunnel();
    bool SetRibbon(const std::string& key);
    void RemoveRibbon();
    bool SetKnot(const std::string& key);
    void RemoveKnot();
    bool SetYarn(const std::string& key);
    void RemoveYarn();
    bool SetClothButton(const std::string& key);
    void RemoveClothButton();

    void Reset();
    void SetNull(bool v);
    void ChangeNull();
    // Stores the three values without drawing; a block other than None clears the chip type.
    void SetBlock(ChipType _chipType, int _chipID, IBlockType _iblockType);
    void SetActiveDirectionLayer(bool on);
    // The ribbon image's sprite name, or "" when there is none.
    std::string GetRibbonName() const;
    static int GetChipIdByColorName(const std::string& colorName);

    int GeneratorIndex() const { return generatorIndex_; }
    void SetGeneratorIndex(int n);
    int GeneratorSpecialIndex() const { return generatorSpecialIndex_; }
    void SetGeneratorSpecialIndex(int n);
    int NumberChocolateIndex() const { return numberChocolateIndex_; }
    void SetNumberChocolateIndex(int n);

    // The keys the cell draws, bottom first, as they are stacked (the rescue figure, drawn
    // above the grid, last).
    std::vector<std::string> DrawnKeys() const;
    // Restacks the present layers in the drawing order.
    void ResetSibling();

private:
    void ClearGenerator();
    // A layer image for `key` under the cell (or `parent`), stacked at once.
    MapToolLayer MakeLayer(const std::string& key, engine::Transform* parent = nullptr);
    void DestroyLayer(MapToolLayer& layer);
    void RemoveAllObject();
    // The layers in stacking order, bottom first.
    std::vector<const MapToolLayer*> Stack() const;
    bool ToggleLayer(MapToolLayer& layer, const std::string& key);

    MapToolManager* manager_;
    int generatorIndex_ = 0;
    int generatorSpecialIndex_ = 0;
    int numberChocolateIndex_ = 0;
};

}  // namespace vantrel::qm::maptool
