/*
 * Runs one scratch card from dealing the pictures to handing over the prize. InitView reads the
 * prize from the parameters, deals decoys and hides the prize among them. Scratch marks come in
 * through CheckPosition, which counts them per cell; once the prize cell is clear, Reveal plays
 * once through and opens the reward view. isPop says the prize was uncovered and rewardOpened_
 * that the reward view was asked for; together they keep the reveal from running twice yet let it
 * restart after an interruption.
 */
#include "screens/views/ScratchCardView.h"

#include <numeric>

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/ServerItemIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiRuntime.h"
#include "redpacket/UIDaySignView.h"
#include "screens/views/DrawMask.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ScratchCardView);

namespace {

struct ScratchCateRow {
    RewardObjectCate cate;
    ServerItemIndex item;
    ResKey key;
};

// The item prizes: the icon's item kind and the reward key passed on.
constexpr ScratchCateRow kScratchItemRows[] = {
    {RewardObjectCate::CLIENTOBJECT_CUSTOM, ServerItemIndex::Coin, ResKey::Coin},
    {RewardObjectCate::KEY101, ServerItemIndex::BoosterHBomb, ResKey::BoosterHBomb},
    {RewardObjectCate::KEY102, ServerItemIndex::BoosterVBomb, ResKey::BoosterVBomb},
    {RewardObjectCate::KEY103, ServerItemIndex::BoosterCandyPack, ResKey::BoosterCandyPack},
    {RewardObjectCate::KEY104, ServerItemIndex::BoosterHammer, ResKey::BoosterHammer},
};

// Null for a kind outside the table: the picture then falls back to the coin and ResKeyOf reports
// no key.
const ScratchCateRow* ScratchItemRow(int cate) {
    for (const ScratchCateRow& row : kScratchItemRows)
        if (static_cast<int>(row.cate) == cate) return &row;
    return nullptr;
}

void ScratchViewText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

// The points and scratch-cash kinds have no row in the item table, so they are matched first.
std::optional<int> ScratchCardView::ResKeyOf(int cate) {
    if (cate == static_cast<int>(RewardObjectCate::SCORE)) return static_cast<int>(ResKey::Redpack);
    if (cate == static_cast<int>(RewardObjectCate::SCRACHAMOUNT)) return static_cast<int>(ResKey::MoneyPage);
    if (const ScratchCateRow* row = ScratchItemRow(cate)) return static_cast<int>(row->key);
    return std::nullopt;
}

ViewParams ScratchCardView::RewardParams(int cate, int count, int id) {
    ViewParams p;
    // A kind without a key leaves "ResKey" out altogether rather than passing a made-up value.
    if (std::optional<int> key = ResKeyOf(cate)) p["ResKey"] = *key;
    // A points prize of a dollar or more is not doubled by the video.
    if (cate == static_cast<int>(RewardObjectCate::SCORE) && count >= 10000) p["isNeedDouble"] = false;
    p["rewardNum"] = count;
    p["scratchId"] = id;
    return p;
}

void ScratchCardView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    InitTitle(id);
    const int type = ParamInt(params, "type").value_or(0);
    // Types 1, 2 and 3 stand for cards of 1, 5 and 10 dollars, the amount shown in textInfo1; a
    // missing or unknown type gives 0.
    packIndex = type == 1 ? 1 : type == 2 ? 5 : type == 3 ? 10 : 0;
    // type counts from 1 and cardSprites from 0, so the range is checked before one is subtracted.
    if (engine::Image* card = cardBack.Get(); card && type >= 1 && type <= static_cast<int>(cardSprites.size()))
        card->sprite = cardSprites[type - 1];
    rewardCate = static_cast<RewardObjectCate>(ParamInt(params, "cate").value_or(0));
    rewardCount = ParamInt(params, "count").value_or(0);
    scratchId = ParamInt(params, "scratchId").value_or(0);
    instance = this;
    isPop = false;
    rewardOpened_ = false;

    posConfigList.clear();
    // One record per cell: its index, no marks yet, a position still to be measured, not cleared.
    // The list must be filled before MeasureCells, which only writes into existing records.
    for (size_t i = 0; i < itemList.size(); ++i) posConfigList.push_back({static_cast<int>(i), 0, {}, false});
    MeasureCells();
    for (auto& t : textList) ScratchViewText(t, "");

    // Deal the decoys: no picture twice; then the prize takes one cell.
    std::vector<int> decoys(sprList.size());
    std::iota(decoys.begin(), decoys.end(), 0);
    for (size_t i = 0; i < imgList.size(); ++i) {
        engine::Image* img = imgList[i].Get();
        if (decoys.empty()) {
            engine::Log::Error("ScratchCardView: fewer decoy pictures than cells");
            break;
        }
        // The upper bound is exclusive, so pick is a valid index. From pictures 0, 1, 2, 3 a pick
        // of 1 deals picture 1 and leaves 0, 2, 3 for the next cell.
        const int pick = engine::Random::Range(0, static_cast<int>(decoys.size()));
        if (img) img->sprite = sprList[decoys[pick]];
        decoys.erase(decoys.begin() + pick);
    }
    // Gives a cell from 0 to 8. The prize picture replaces the decoy dealt there; should the view
    // have fewer pictures than that, the block below is skipped.
    rewardIndexPos = engine::Random::Range(0, 9);
    if (rewardIndexPos < static_cast<int>(imgList.size())) {
        engine::Image* prize = imgList[rewardIndexPos].Get();
        std::string text;
        const int cate = static_cast<int>(rewardCate);
        if (rewardCate == RewardObjectCate::SCORE) {
            if (prize) prize->sprite = RedPacketData::IsChineseRedPacket() ? redpackPointCN : redpackPoint;
            // Points are kept at 10000 to the dollar: a count of 25000 reads 2.50.
            text = LocalizeUtil::GetText("dollars_num", Format("{0:F2}", rewardCount / 10000.0));
        } else if (rewardCate == RewardObjectCate::SCRACHAMOUNT) {
            if (prize) prize->sprite = moneyPage;
        } else {
            const ScratchCateRow* row = ScratchItemRow(cate);
            const ServerItemIndex item = row ? row->item : ServerItemIndex::Coin;
            if (prize)
                if (UIManager* ui = UIManager::instance.Get()) prize->sprite = ui->GetServerRewardItemTypeSprite(item);
            text = Format("{0}", rewardCount);
        }
        if (prize) {
            // The native size has to be set first, because the scale is worked out from the
            // resulting height. A picture twice as tall as PrizeHeight gets 0.5, so all prizes end
            // up equally tall; a height of 0 keeps scale 1.
            prize->SetNativeSize();
            if (engine::RectTransform* rt = prize->gameObject()->rectTransform()) {
                const float h = rt->sizeDelta().y;
                const float s = h > 0 ? PrizeHeight / h : 1.0f;
                rt->SetLocalScale({s, s, 1});
            }
        }
        if (rewardIndexPos < static_cast<int>(textList.size())) ScratchViewText(textList[rewardIndexPos], text);
    }
    // The prize is grayed along with the decoys; CheckClear gives each picture its colour back
    // when its cell is cleared.
    for (auto& img : imgList) Util::SetUIGray(img.Get());

    ScratchViewText(textInfo, LocalizeUtil::GetText("reward_money"));
    ScratchViewText(textInfo1, LocalizeUtil::GetText("dollars_num", Format("{0}", packIndex)));

    const engine::Vector2 screen = engine::detail::ScreenPixels();
    if (engine::GameObject* quad = Quad.Get()) {
        if (engine::RectTransform* rt = quad->rectTransform()) {
            const engine::RectTransform* mine = gameObject()->rectTransform();
            // The height comes from the canvas when known, else from this view's own rect, else
            // from a fixed default.
            const float height = ViewContoller::canvasOrigialHeight > 0 ? ViewContoller::canvasOrigialHeight
                                                                         : (mine ? mine->rect().height : 1136.0f);
            // With both anchors at the centre the size delta is the full size, not an offset from
            // the parent's edges.
            rt->SetAnchorMin({0.5f, 0.5f});
            rt->SetAnchorMax({0.5f, 0.5f});
            rt->SetAnchoredPosition({0, 0});
            rt->SetSizeDelta({mine ? mine->rect().width : 640.0f, height});
        }
        // The cover picture is chosen by height over width: 1080 by 1920 pixels gives about 1.78.
        // An unknown width counts as a square screen.
        const int shape = DrawMask::ShapeIndex(screen.x > 0 ? screen.y / screen.x : 1.0f);
        if (auto* img = quad->GetComponent<engine::Image>()) {
            if (shape < static_cast<int>(matList.size())) img->sprite = matList[shape];
        }
    }
}

void ScratchCardView::Start() {
    // The layout has run: the cell centres as the player sees them.
    MeasureCells();
    if (engine::GameObject* quad = Quad.Get())
        if (auto* img = quad->GetComponent<engine::Image>())
            if (DrawMask* mask = drawMask.Get()) {
                // The mask is prepared before its texture is handed to the cover, which uses it as
                // its cut-out.
                mask->Prepare();
                img->cutoutMask = mask->MaskTexture();
            }
    if (RedPacketData::IsChineseRedPacket())
        Util::RestImg(redpackImg.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
}

// Once rewardOpened_ is set, coming back into view does not start the reveal or open the reward
// again.
void ScratchCardView::OnEnable() {
    // Covered during the reveal, its routine stopped: the reveal goes again.
    if (isPop && !rewardOpened_) StartCoroutine(Reveal());
}

void ScratchCardView::MeasureCells() {
    // Pending layout is applied first; otherwise the corners read below could still be those from
    // before it.
    engine::Canvas::ForceUpdateCanvases();
    engine::Camera* cam = nullptr;
    // The root canvas decides the camera. With none, world coordinates are taken as screen
    // coordinates.
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true))
        if (engine::Canvas* root = canvas->rootCanvas()) cam = root->renderCamera();
    for (size_t i = 0; i < itemList.size() && i < posConfigList.size(); ++i) {
        engine::Image* cell = itemList[i].Get();
        engine::RectTransform* rt = cell ? cell->gameObject()->rectTransform() : nullptr;
        if (!rt) continue;
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (30,
        // 60) give (20, 40).
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const engine::Vector3 screen = cam ? cam->WorldToScreenPoint(centre) : centre;
        posConfigList[i].pos = {screen.x, screen.y};
    }
}

// Takes a mark in the same screen coordinates that MeasureCells stores. A mark counts for one cell
// at most, the first in list order that is nearer than MarkRadius. Cleared cells are passed over,
// so a mark near one can still count for its neighbour.
void ScratchCardView::CheckPosition(engine::Vector2 pos) {
    for (PositionConfig& cell : posConfigList) {
        if (cell.isClear) continue;
        if (engine::Vector2::Distance(cell.pos, pos) >= MarkRadius) continue;
        ++cell.dotNum;
        CheckClear(cell.index);
        return;
    }
}

void ScratchCardView::CheckClear(int index) {
    if (index < 0 || index >= static_cast<int>(posConfigList.size())) return;
    PositionConfig& cell = posConfigList[index];
    // The count has to exceed ClearMarks: were it 3, the fourth mark would clear the cell.
    if (cell.dotNum <= ClearMarks) return;
    if (index < static_cast<int>(textList.size()) && index != rewardIndexPos) ScratchViewText(textList[index], "");
    cell.isClear = true;
    if (index < static_cast<int>(imgList.size())) Util::Recovery(imgList[index].Get());
    // Called for every cleared cell; it returns at once unless the prize cell is among the cleared
    // ones.
    ShowRewardView();
}

void ScratchCardView::ShowRewardView() {
    if (rewardIndexPos >= static_cast<int>(posConfigList.size()) || !posConfigList[rewardIndexPos].isClear) return;
    if (isPop) return;
    // Set before the routine starts, so cells cleared afterwards cannot start a second one. It
    // also lets CloseView through from here on.
    isPop = true;
    StartCoroutine(Reveal());
}

// The waits of 0.3, 0.5 and 0.8 seconds put the reward view about 1.6 seconds after the start. A
// restart from OnEnable runs it all from the top, so each step has to bear being repeated.
engine::Routine ScratchCardView::Reveal() {
    if (engine::GameObject* quad = Quad.Get()) quad->SetActive(false);
    if (engine::Canvas* bottom = bottomCanvas.Get()) bottom->sortingOrder = 62;
    co_await engine::WaitSeconds{0.3f};
    // The other pictures fade to half opacity over 0.5 seconds, which the next wait covers
    // exactly.
    for (size_t i = 0; i < imgList.size(); ++i)
        if (engine::Image* img = imgList[i].Get(); img && static_cast<int>(i) != rewardIndexPos)
            engine::Tweens::ToColor(img, {1, 1, 1, 0.5f}, 0.5f);
    co_await engine::WaitSeconds{0.5f};
    // The layers are drawn again in their order.
    for (auto* layer : {&topCanvas, &centerCanvas, &bottomCanvas})
        if (engine::Canvas* c = layer->Get()) {
            // Flipped twice, so the flag ends with the value it had.
            c->overrideSorting = !c->overrideSorting;
            c->overrideSorting = !c->overrideSorting;
        }
    engine::Image* prize = rewardIndexPos < static_cast<int>(imgList.size()) ? imgList[rewardIndexPos].Get() : nullptr;
    if (prize) {
        engine::Transform* t = prize->transform();
        // Four turns of 0.2 seconds make 0.8, the length of the wait that follows, so the shake is
        // over before the reward view opens.
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::LocalRotate(t, {0, 0, 5}, 0.2f))
            .Append(engine::Tweens::LocalRotate(t, {0, 0, -10}, 0.2f))
            .Append(engine::Tweens::LocalRotate(t, {0, 0, 10}, 0.2f))
            .Append(engine::Tweens::LocalRotate(t, {0, 0, -5}, 0.2f));
    }
    co_await engine::WaitSeconds{0.8f};
    // Set before CreateView: the new view may cover this one, and OnEnable must then find the
    // reveal finished.
    rewardOpened_ = true;
    SoundSFX::Play(SFXIndex::Combo_1);
    ViewParams params = RewardParams(static_cast<int>(rewardCate), rewardCount, scratchId);
    // Left out when the prize cell has no picture; the reward view then gets only the prize
    // values.
    if (prize) params["moveFromObject"] = engine::Ref<engine::GameObject>(prize->gameObject());
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::VideoDoubleRewardView, params);
}

// Closes nothing itself; it only shows the message.
void ScratchCardView::CloseClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("clear_all_tip"), 30);
}

void ScratchCardView::CloseView() {
    // Refuses to close until the prize cell is uncovered, and does nothing for a view already
    // marked closedByLayer.
    if (!isPop || closedByLayer) return;
    if (DrawMask* mask = drawMask.Get()) mask->ClearBrush();
    // Dropped at closing, and only if it still points here, so a newer card's registration
    // survives.
    if (instance.Get() == this) instance = nullptr;
    UIBaseView::CloseView();
}
