#pragma once
// The desktop's store: the scriptable fake, filled from the "store.demo" settings (each product
// id with its title and price text), whose purchases ask the player for a plain yes/no that says no
// money is taken. Nothing is installed when the settings hold no demo store.
#include <memory>

#include "sdk/StoreSdk.h"

// The fake made from the settings, or null when they name no demo store.
std::shared_ptr<sdk::FakeStoreSdk> MakeDemoStore();
// Installs it as the store (the null store stays when there is none).
void InstallDemoStore();
