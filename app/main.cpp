#include "engine/Log.h"

int main() {
    engine::Log::Info("Vexmarrow");
    return 0;
}
