#pragma once
#include <string>

// A save store for a run that must leave the player's alone (the demo played when there is no
// display): a file of this process's own in the temporary folder, gone with its journal when
// the run is over.
class ScratchSave {
public:
    ScratchSave() = default;
    ~ScratchSave();
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    // The store's path, made on the first call; nothing is there yet, so the run starts as a
    // new player would.
    const std::string& path();

private:
    void remove() const;

    std::string path_;
};
