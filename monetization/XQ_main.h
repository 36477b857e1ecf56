#pragma once
// The cross-promotion module: it never loads a promotion in this build.
#include <memory>
#include <string>

#include "engine/Resources.h"

class XQ_main {
public:
    static inline bool isCrossPromotionSuceess = false;
    static inline std::shared_ptr<const engine::Sprite> XQ_LageBanner;
    static inline std::string TargetAppUrl;
};
