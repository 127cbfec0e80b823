/*
 * Answers the thread query with a constant true for desktop.
 */
#include "engine/core/Concurrency.h"

namespace eng {

bool threadsAvailable() { return true; }

}  // namespace eng
