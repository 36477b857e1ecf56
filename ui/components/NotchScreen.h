#pragma once
// Whether the screen has a notch, as the UI manager answers it.
#include "ui/UIManager.h"

inline bool ScreenHasNotch() { return UIManager::IsNotchScreen(); }
