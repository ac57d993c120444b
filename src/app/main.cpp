/*
 * Logs one line through the engine and exits with success.
 */
#include "engine/platform/Log.h"

int main() {
    engine::Log::Info("Longshot");
    return 0;
}
