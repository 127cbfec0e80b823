/*
 * Answers the thread query with a constant false for web.
 */
#include "engine/core/Concurrency.h"

namespace eng {

bool threadsAvailable() { return false; }

}  // namespace eng
