/*
 * Shows one prize type and passes presses on to the actions its owner set. UpdateProgress decides
 * whether the redeem button or the progress group is visible, and CanRedeem reads that visibility
 * back, so the button's active flag is the cell's only record of being redeemable.
 */
#include "redpacket/MyPrizeCell.h"

#include "core/Format.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(MyPrizeCell);

void MyPrizeCell::UpdateInfo(int typeid_, std::shared_ptr<const engine::Sprite> sprite, const std::string& name) {
    _typeid = typeid_;
    if (engine::Image* icon = imgIcon.Get()) icon->sprite = std::move(sprite);
    if (engine::Text* text = textName.Get()) text->SetText(name);
}

void MyPrizeCell::UpdateProgress(float progress, int total) {
    if (engine::Text* text = textProgress.Get()) text->SetText(Format("{0}", progress) + " / " + std::to_string(total));
    // With 3 of 12 the bar stands at 0.25; a total of 0 or less gives an empty bar and avoids the
    // division.
    if (engine::Image* bar = imgProgress.Get()) bar->SetFillAmount(total > 0 ? progress / static_cast<float>(total) : 0.0f);
    const bool full = progress >= static_cast<float>(total);
    if (engine::GameObject* button = objButton.Get()) button->SetActive(full);
    if (engine::GameObject* group = objProgress.Get()) group->SetActive(!full);
}

bool MyPrizeCell::CanRedeem() const {
    const engine::GameObject* button = objButton.Get();
    return button && button->activeSelf();
}

void MyPrizeCell::GetButtonPressed() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (_redeemAction) _redeemAction(_typeid);
}

void MyPrizeCell::IconButtonPressed() {
    // A redeemable prize ignores the icon without even a click sound.
    if (CanRedeem()) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (_iconAction) _iconAction(_typeid);
}
