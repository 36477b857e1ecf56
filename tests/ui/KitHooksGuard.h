#pragma once
// Keeps the kit's hooks as app/ wired them and puts them back however a test ends.
#include "ui/KitHooks.h"

struct KitHooksGuard {
    KitHooks saved = kitHooks;
    ~KitHooksGuard() { kitHooks = saved; }
};
