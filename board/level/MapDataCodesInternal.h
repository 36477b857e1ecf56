#pragma once
// Block-code reading with the reason of a failure, for the level reader.
#include <string>

#include "board/level/LevelCodes.h"

enum class BlockCodeStatus { Known, Unknown, Malformed };

// Known: type is set. Unknown: the first piece is no block code. Malformed: a number piece is
// missing, not a number, or outside its family. why says what is wrong unless Known.
BlockCodeStatus ParseBlockCode(const std::string& code, IBlockType& type, std::string& why);
