/*
 * Passes each play call straight on to the panels, skipping missing entries; the tweens and their
 * order stay with each panel.
 */
#include "core/components/UITweenListPlayer.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(UITweenListPlayer);

void UITweenListPlayer::PlayTweenListOpen() {
    for (const auto& ref : arrUITweenList)
        if (UITweenList* list = ref.Get()) list->PlayTweenListOpen();
}

void UITweenListPlayer::PlayTweenListClose() {
    for (const auto& ref : arrUITweenList)
        if (UITweenList* list = ref.Get()) list->PlayTweenListClose();
}
