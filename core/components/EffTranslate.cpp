/*
 * Swaps the sprite once in Start; other channels and an unset textObject change nothing.
 */
#include "core/components/EffTranslate.h"

#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(EffTranslate);

void EffTranslate::Start() {
    if (!LocalizeUtil::IsChineseChannel()) return;
    if (engine::SpriteRenderer* r = textObject.Get()) r->sprite = cnSprite;
}
