#pragma once
// The heads-up display of a level: level, moves, score with its star gauges, goal widgets and
// booster buttons, drawn through the portrait layout. The play session pushes score, moves and
// goal counts into it and calls its end-of-move step; the board asks it where the board and
// the goal widgets stand. It publishes itself in `Instance` while it exists.
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/level/LevelCodes.h"
#include "board/level/MapDataCollectBlock.h"
#include "board/spawn/SpawnString.h"
#include "core/model/BoosterType.h"
#include "core/model/ItemEarnedBy.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/hud/CPanel.h"

class InGameUIBoosterUsingGuide;
class InGameUIOrientationPortrait;
class Slot;
namespace engine {
class Camera;
class Sprite;
}  // namespace engine

class CPanelGameUI : public CPanel {
public:
    enum class GameCameraMaskingType : int { Lollimere = 0, Digging = 1 };

    static inline engine::Ref<CPanelGameUI> Instance;
    // `Instance`, else the first HUD among the loaded objects (then kept), else null.
    static CPanelGameUI* Find();
    static constexpr float MaskBoardOffsetValue = 312.0f;
    // Sends the removed-gem report (target type, target id, extra, count); the reward
    // server's player event unless replaced.
    static inline std::function<void(int, int, int, int)> sendPlayerEvent;
    // Highest praise level that special chips earned in the running move; -1 none.
    static inline int chipTypeSoundIndex = -1;

    int targetScore = 0;
    int oldScore = 0;
    float lerpScoreTimeDuration = 0;
    int stepScore = 0;
    // Turns started in this play (the session adds one at each turn start).
    int removeGemCount = 0;
    // Gems cleared since the last report to the reward server.
    int reportGemCount = 0;
    int StepFinished = 0;
    bool isRandomSurpriseHappen = false;
    bool IsOrientationPortrait = true;
    bool isPlayingBoosterItem = false;
    // The overlay shown while a booster is selected.
    engine::Ref<InGameUIBoosterUsingGuide> boosterGuide;

    engine::Ref<InGameUIOrientationPortrait> varPortrait;
    engine::Ref<engine::Gradient> portraitMoveCountGradient;
    engine::Ref<engine::GameObject> ObjOptionButton;
    engine::Tween optionButtonTweener;
    engine::Ref<engine::GameObject> amazeItem;
    std::vector<std::shared_ptr<const engine::Sprite>> amazeingSprs;
    engine::Ref<engine::Image> ImageGameBG;
    engine::Ref<engine::GameObject> ObjBGMask;
    engine::Ref<engine::Image> ImageBGMask;
    engine::Ref<engine::Image> ImageGameMaskBG;
    engine::Ref<engine::CanvasScaler> BGCanvasScaler;
    engine::Ref<engine::CanvasScaler> BGMaskCanvasScaler;
    // A copy of the background over the cells where new chips appear beyond the board's edge,
    // so that they come in from behind the frame.
    engine::Ref<engine::Image> ImageBoardCover;
    engine::Ref<engine::GameObject> panelBubble;
    engine::Ref<engine::Text> textMission;
    engine::Ref<engine::Text> textMove;
    engine::Ref<engine::GameObject> TestVersionWatermark;
    // The camera of the HUD canvas: used while the play session has no UI camera of its own.
    engine::Ref<engine::Camera> uiCamera;

    // ---- shown values ----
    int currentMoveCount() const { return currentMoveCount_; }
    void SetCurrentMoveCount(int value);
    int currentScore() const { return currentScore_; }
    void SetCurrentScore(int value);

    // ---- the play session ----
    void Reset(int startScore, int moveCount, std::span<const int> starPosition,
               std::span<const MapDataCollectBlock> collectBlocks, int gid);
    void SetMoveCount(int moveCount) { SetCurrentMoveCount(moveCount); }
    void SetTargetScore(int target);
    void StepEnd(bool result);
    engine::Routine ShowStepScoreEffect(bool result);
    void UpdateChipType(ChipType _chipType);
    void UpdateCollect(CollectBlockType collectBlockType, int count);
    void UpdateTextBoosterCount();
    void ShowUITween();
    void HideUITween();

    // ---- positions ----
    static engine::Vector3 GetBoardPosition();
    static engine::Vector3 GetCollectObjectPosition(CollectBlockType type);
    static engine::Vector3 GetCollectObjectGameCameraPosition(CollectBlockType type);
    static std::string GetCollectIconNormalBlockName(const std::string& blockTypeName) {
        return "UI/CollectIcon/" + blockTypeName;
    }
    // The resource path the goal icon is drawn from.
    static std::string GetCollectIconSpritePath(const std::string& blockTypeName) {
        return "Art/HUD/" + GetCollectIconNormalBlockName(blockTypeName);
    }
    // The UI camera when the play session has none: the HUD's own.
    static engine::Camera* FallbackUiCamera();

    // ---- background mask ----
    void EnableGameCameraMasking(GameCameraMaskingType maskingType);
    void DisableGameCameraMasking();
    // Builds the mask of that kind for the current screen and board, and caches it.
    std::shared_ptr<const engine::Sprite> InitGameCameraMasking(GameCameraMaskingType maskingType);
    // The open window of a mask in screen pixels.
    struct MaskWindow {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    // `topHeight`/`bottomHeight`: viewport heights of the board anchors (portrait sub-board
    // change); `boardViewport`: the viewport point of the board's cell group (the other
    // sub-board change uses its x); `digTop`, `digBottom`, `digLeft`, `digRight`: viewport
    // coordinates of the digging window's edges.
    struct MaskInputs {
        float topHeight = 0, bottomHeight = 0;
        float boardViewportX = 0.5f;
        float digTop = 0, digBottom = 0, digLeft = 0, digRight = 0;
    };
    static MaskWindow ComputeMaskWindow(GameCameraMaskingType type, int width, int height, const MaskInputs& in);
    // One byte per pixel, row 0 at the bottom: 0 inside the window (edges included), 255 outside.
    static std::vector<uint8_t> BuildMaskAlpha(int width, int height, const MaskWindow& w);
    // Forgets every cached mask (a new run).
    static void ClearMaskCache();

    // ---- board entry cover ----
    // A rectangle in world units.
    struct WorldBox {
        float left = 0, right = 0, bottom = 0, top = 0;
        bool operator==(const WorldBox&) const = default;
    };
    // Where the current board's new chips appear outside its cells: for each generator, the
    // cells upstream of it up to the first cell of the board, two and a half cells at most,
    // kept off the frame that runs along the cells' edges.
    static std::vector<WorldBox> BoardEntryBoxes();
    // One byte per pixel, row 0 at the bottom, of a picture whose lower-left corner is the
    // screen point `origin`: 0 over the boxes (as `cam` shows them), 255 elsewhere.
    static std::vector<uint8_t> BuildCoverAlpha(int width, int height, engine::Vector2 origin,
                                                const std::vector<WorldBox>& boxes, const engine::Camera& cam);
    // Builds the cover for the board as it stands and shows it; hides it without a board.
    void CoverBoardEntries();
    void UncoverBoardEntries();

    // ---- bought items ----
    void ThrowPurchasedItemEffect(SpawnStringEffectType EffectType, int NumOfItem);
    void ThrowPurchasedItemEffectForDigging(SpawnStringEffectType EffectType, int NumOfItem, engine::Vector3 startPos);
    void ThrowPurchasedBoosterItemEffect(SpawnStringEffectType EffectType, int boosterTypeToInt, int NumOfItem,
                                         ItemEarnedBy earnedBy);

    // ---- pure rules (also read by the tests) ----
    // The praise of a move: the largest of the booster's, the combo's and the chips' levels.
    static int PraiseLevel(int itemBoosterType, int comboCount, int chipSoundIndex);
    static int ChipPraiseLevel(ChipType type);
    // The surprise walk over score thresholds, highest first, one draw per entry; true on a
    // hit. `draw` gives a uniform number in 0..1.
    template <class Draw>
    static bool SurpriseHit(const std::map<int, float>& scoreProbability, int gained, Draw&& draw) {
        for (auto it = scoreProbability.rbegin(); it != scoreProbability.rend(); ++it) {
            const float r = draw();
            if (r < it->second && gained >= it->first) return true;
        }
        return false;
    }

    template <class F>
    static void DescribeFields(F& f) {
        CPanel::DescribeFields(f);
        f.Field("varPortrait", &CPanelGameUI::varPortrait);
        f.Field("boosterGuide", &CPanelGameUI::boosterGuide);
        f.Field("ObjOptionButton", &CPanelGameUI::ObjOptionButton);
        f.Field("amazeItem", &CPanelGameUI::amazeItem);
        f.Field("amazeingSprs", &CPanelGameUI::amazeingSprs);
        f.Field("ImageGameBG", &CPanelGameUI::ImageGameBG);
        f.Field("ObjBGMask", &CPanelGameUI::ObjBGMask);
        f.Field("ImageBGMask", &CPanelGameUI::ImageBGMask);
        f.Field("ImageGameMaskBG", &CPanelGameUI::ImageGameMaskBG);
        f.Field("ImageBoardCover", &CPanelGameUI::ImageBoardCover);
        f.Field("BGCanvasScaler", &CPanelGameUI::BGCanvasScaler);
        f.Field("BGMaskCanvasScaler", &CPanelGameUI::BGMaskCanvasScaler);
        f.Field("panelBubble", &CPanelGameUI::panelBubble);
        f.Field("textMission", &CPanelGameUI::textMission);
        f.Field("textMove", &CPanelGameUI::textMove);
        f.Field("TestVersionWatermark", &CPanelGameUI::TestVersionWatermark);
        f.Field("uiCamera", &CPanelGameUI::uiCamera);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PanelUpdate() override;

private:
    void ShowPraise(int index);
    // The cover follows the board: rebuilt once moved generators rest, hidden while they move.
    void KeepBoardCover();
    std::vector<WorldBox> coverBoxes_;
    std::vector<std::pair<engine::Ref<Slot>, engine::Vector3>> coverGenerators_;
    int coverWidth_ = 0, coverHeight_ = 0;
    bool coverWanted_ = false, coverMoving_ = false;
    void ReportRemovedGems();

    // Counts the HUDs in existence (copies too): with none, Find has nothing to search for.
    struct Census {
        Census();
        Census(const Census&);
        Census& operator=(const Census&) = default;
        ~Census();
    };
    Census census_;

    int currentMoveCount_ = 0;
    int currentScore_ = 0;
};
