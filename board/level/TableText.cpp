/*
 * Renders a table as file text, adding the final newline dump omits.
 */
#include "board/level/TableText.h"

std::string LevelTableText(const nlohmann::ordered_json& table) { return table.dump(1) + "\n"; }
