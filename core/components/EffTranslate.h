#pragma once
// On a text sprite of an effect: the Chinese channel shows the Chinese picture instead.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/ui/SpriteRenderer.h"

class EffTranslate : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> textObject;
    std::shared_ptr<const engine::Sprite> cnSprite;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("textObject", &EffTranslate::textObject);
        f.Field("cnSprite", &EffTranslate::cnSprite);
    }

protected:
    void Start() override;
};
