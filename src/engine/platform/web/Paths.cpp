#include "engine/platform/Paths.h"

namespace eng {

// The page's environment is made up by the runtime (HOME=/home/web_user in its memory file
// system), so it is not asked; no folder of the page outlives it either way.
std::string Paths::userDataDir() { return "/gongde"; }

}  // namespace eng
