#pragma once
// The layered rock-candy cover of a cell; each crush of the blockless cell peels one layer.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace engine {
class SpriteRenderer;
}

class RockCandy : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::SpriteRenderer> effSr;
    float effSpeed = 0.2f;
    int x = 0, y = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("sprites", &RockCandy::sprites);
        f.Field("sr", &RockCandy::sr);
        f.Field("effSr", &RockCandy::effSr);
        f.Field("effSpeed", &RockCandy::effSpeed);
    }

    int Level() const { return level_; }
    void SetLevel(int value);
    // True when the last layer went.
    bool Crush();
    void Remove();
    void Fill() { SetLevel(level_ + 1); }

private:
    engine::Routine CreateEffect(int value);
    engine::Routine RemoveEffect(int value);
    void ShowLevel(engine::SpriteRenderer* r, int lv) const;
    int level_ = 0;
};
