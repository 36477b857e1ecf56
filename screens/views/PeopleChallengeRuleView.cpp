/*
 * Prepares the rules view on opening: the base opening runs first, then a tall screen lowers the
 * top edge; an unset rectangle skips the screen check.
 */
#include "screens/views/PeopleChallengeRuleView.h"

#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "screens/views/PeopleChallengeMainView.h"

VEX_REGISTER_COMPONENT(PeopleChallengeRuleView);

void PeopleChallengeRuleView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    if (engine::RectTransform* rect = rectTransform.Get())
        if (PeopleChallengeMainView::IsTallScreen(engine::Device::ScreenWidth(), engine::Device::ScreenHeight()))
            rect->SetOffsetMax({0, -80});
}
