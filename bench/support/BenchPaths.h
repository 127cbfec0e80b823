#pragma once
#include <filesystem>
#include <string>

// A folder of the build tree for a benchmark's files (save stores): on the disk the game's
// files would live on, never a RAM-backed temporary folder.
inline std::filesystem::path benchScratchDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(GONGDE_BINARY_DIR) / "bench-scratch" / name;
    std::filesystem::create_directories(dir);
    return dir;
}
