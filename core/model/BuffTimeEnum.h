#pragma once
// Kinds of the timed buffs: named second countdowns used as cooldowns and rest periods.
enum class BuffTimeEnum : int {
    SuppleSign = 1,
    AdCooldDownSeconds = 2,
    FlyPackRest = 3,
    BuadAdCooldown = 23,
    GDTAdCooldown = 24,
    RedPackRain = 25,
    FlyBox = 26,
};
