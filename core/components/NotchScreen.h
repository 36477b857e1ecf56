#pragma once
// Whether the screen has a notch, as the UI manager answers it; a UI manager that gives no
// answer means no notch.
#include <concepts>

#include "ui/UIManager.h"

template <class Manager = UIManager>
bool ScreenHasNotch() {
    if constexpr (requires { { Manager::IsNotchScreen() } -> std::convertible_to<bool>; })
        return Manager::IsNotchScreen();
    else
        return false;
}
