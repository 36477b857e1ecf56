#include "board/BoardManager.h"

void BoardManager::RemoveBoard() {}
