#pragma once
// The table of analytics events: for every builder its event name, whether it carries a
// value to sum, and its keys in the order the event carries them (event keys, then the
// common keys). A key marked '?' is written only when the builder asks for it; a key
// ending in '*' stands for the builder's keys with that prefix.
#include <string>
#include <string_view>
#include <vector>

struct AppEventDefinition {
    std::string builder;
    std::string name;  // empty: a parameter map without an event name
    bool hasValue = false;
    bool hasParameters = true;
    std::vector<std::string> keys;
};

class AppEventTable {
public:
    static const std::vector<AppEventDefinition>& All();
    // Null for a builder that is not in the table.
    static const AppEventDefinition* Find(std::string_view builder);
};
