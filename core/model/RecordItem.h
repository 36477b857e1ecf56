#pragma once
// One cash-out record; "FAIL" as the result code marks a failed withdrawal.
#include <string>

struct RecordItem {
    int id = 0;
    std::string time;
    float amount = 0;
    std::string resultCode;
};
