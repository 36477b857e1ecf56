#pragma once
// Draw weights of the lobby's flying reward box.
class RandomMgr {
public:
    // Fills the draw weights (the boot calls it once).
    static void InitConfig();
};
