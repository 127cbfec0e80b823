#pragma once
#include <functional>
#include <string>

// Loads scenes by name. The switch happens after the current frame, so code after the call in
// the same handler still runs; everything goes except objects that survive scene loads.
class AAManager {
public:
    static AAManager& Instance();

    void LoadScene(const std::string& sceneName);
    // ac is never called.
    void LoadScene(const std::string& sceneName, std::function<void()> ac);
    void reloadScene() {}

private:
    AAManager() = default;
};
