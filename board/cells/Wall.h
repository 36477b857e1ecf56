#pragma once
// A wall on the border of two cells: it cuts their link (and the diagonals over it) for
// matching and falling. DropWall only marks a border chips may not fall across.
#include "engine/Behaviour.h"

class Wall : public engine::Behaviour {
public:
    bool h = false;
    int x = 4, y = 3;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("h", &Wall::h);
    }
    void Initialize();
};

class DropWall : public engine::Behaviour {
public:
    bool h = false;
    int x = 4, y = 3;
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("h", &DropWall::h);
    }
};
