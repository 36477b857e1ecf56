#pragma once
// One running buff of the buff manager. Its countdown timer lowers remainSeconds once a
// second, so the manager and its views read the live value.
struct BuffTimeItem {
    int remainSeconds = 0;
};
