#pragma once
// A number text and its unit text, as given to the constructor.
#include <string>
#include <utility>

class SaveStringConfig {
public:
    std::string numberStr;
    std::string unitStr;

    SaveStringConfig(std::string number, std::string unit) : numberStr(std::move(number)), unitStr(std::move(unit)) {}
};
