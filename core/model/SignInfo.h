#pragma once
// One cash-sign slot: days signed and days required.
struct SignInfo {
    int signId = 0;
    int finishSignCount = 0;
    int signCount = 0;
};
