#pragma once
// An id with its picture, as a template lists them.
#include <memory>

#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

struct CellImag {
    int ID = 0;
    std::shared_ptr<const engine::Sprite> sprite;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ID", &CellImag::ID);
        f.Field("sprite", &CellImag::sprite);
    }
};
