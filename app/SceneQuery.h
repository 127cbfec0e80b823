#pragma once
#include <string_view>
#include <vector>

#include "engine/core/World.h"

// Finding objects the way a script names them: "btnStart" is any object of that name,
// "PanelLevel/btnStart" any object whose path from the top ends with those names.
namespace SceneQuery {

// Whether the names up the object's parents end with nameOrPath.
bool pathEndsWith(const eng::GameObject& object, std::string_view nameOrPath);

// Matching objects in creation order, leaving out those being destroyed; inactive ones
// only when asked.
std::vector<eng::GameObject*> matching(const eng::World& world, std::string_view nameOrPath, bool includeInactive);

// The first active match that carries a T (enabled or not), or nullptr.
template <class T>
T* firstWith(const eng::World& world, std::string_view nameOrPath) {
    for (eng::GameObject* o : matching(world, nameOrPath, false))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace SceneQuery
