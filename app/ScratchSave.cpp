#include "app/ScratchSave.h"

#include <unistd.h>

#include <filesystem>

#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;

ScratchSave::~ScratchSave() {
    if (path_.empty()) return;
    // SQLite writes its journal back when the store closes; closed first, nothing comes back.
    eng::KeyValueStore& shared = eng::KeyValueStore::shared();
    if (shared.isOpen() && shared.path() == path_) shared.close();
    remove();
}

const std::string& ScratchSave::path() {
    if (path_.empty()) {
        std::error_code ec;
        const fs::path folder = fs::temp_directory_path(ec);
        path_ = ((ec ? fs::path("/tmp") : folder) / ("gongde-demo-" + std::to_string(::getpid()) + ".sqlite")).string();
        remove();  // a leftover of a killed run with the same process id
    }
    return path_;
}

void ScratchSave::remove() const {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_ + suffix, ec);
}
