#pragma once

namespace eng {

// Hands the heap's free pages back to the system. Blocks freed on the helper threads that paint
// pictures (and the menu's pictures freed when the battle loads) stay in their arenas, counted in
// the process's resident memory, until the C library is asked to give them back. One system
// call's worth of work; nothing where the C library has no such call (the web build).
void returnFreedMemory();

}  // namespace eng
