#include "engine/core/desktop/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

bool SharedLibrary::open(const char* fileName, std::string& whyNot) {
    fileName_ = fileName;
    // Every symbol bound now: a missing one shows here, not in the middle of a frame.
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        whyNot = why ? why : fileName_ + " cannot be loaded";
    }
    return handle_ != nullptr;
}

void* SharedLibrary::find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace eng
