#pragma once
// The phone's auto-rotation setting; the game keeps a fixed portrait layout, so it is never
// allowed.
class AndroidRotationLockUtil {
public:
    static bool AllowAutorotation() { return false; }
};
