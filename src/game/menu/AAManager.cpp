/*
 * Both overloads end in one request to the current world; a missing world and a refused name log
 * the same error, and the caller gets no result.
 */
#include "game/menu/AAManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

AAManager& AAManager::Instance() {
    static AAManager instance;
    return instance;
}

void AAManager::LoadScene(const std::string& sceneName) {
    LoadScene(sceneName, [] {});
}

void AAManager::LoadScene(const std::string& sceneName, std::function<void()> /*ac*/) {
    if (!eng::World::hasCurrent() || !eng::World::current().LoadScene(sceneName))
        eng::Debug::LogError("AAManager: there is no scene named \"" + sceneName + "\"");
}
