/*
 * Fills one dial cell's text and picture and switches its lamp. Each widget reference is checked
 * by itself, so a cell lacking one still updates the others.
 */
#include "activities/DialPhoneCell.h"

#include "activities/PhoneDataMgr.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(DialPhoneCell);

void DialPhoneCell::UpdateCell(std::shared_ptr<const engine::Sprite> sprite, const std::string& reward) {
    if (engine::Text* text = _txtReward.Get()) text->SetText(reward);
    // The text is already set here, so a cell that keeps its picture still shows its reward.
    if (_prizeId == KeepImagePrizeId) return;
    if (engine::Image* image = _imageReward.Get()) image->sprite = std::move(sprite);
}

void DialPhoneCell::UpdateCell(std::shared_ptr<const engine::Sprite> sprite) {
    const PhoneWheelData prize = GetPhoneDataMgr::getInstance().GetPhoneWheelData(_prizeId);
    if (engine::Text* text = _txtReward.Get()) text->SetText(PhoneDialPrizeText(_prizeId, prize.descr));
    if (engine::Image* image = _imageReward.Get()) image->sprite = std::move(sprite);
}

void DialPhoneCell::SetSelectStatue(bool visible) {
    // The lamp's object holds the selected state itself: IsSelected reads back the same active
    // flag, and a cell without a lamp is never selected.
    if (engine::Image* lamp = _imageSelect.Get()) lamp->gameObject()->SetActive(visible);
}

bool DialPhoneCell::IsSelected() const {
    const engine::Image* lamp = _imageSelect.Get();
    return lamp && lamp->gameObject()->activeSelf();
}
