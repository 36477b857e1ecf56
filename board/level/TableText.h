#pragma once
// The text of a level table file ("LevelData", "MapData"): the records with a one-space indent,
// keys in insertion order, and a final newline. The level generator and the editor's store
// both write through it, so a table written back unchanged is the shipped text byte for byte.
#include <string>

#include <nlohmann/json.hpp>

std::string LevelTableText(const nlohmann::ordered_json& table);
