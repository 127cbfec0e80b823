/*
 * Finds objects by name or path end, testing each object of the world in turn and climbing its
 * parents.
 */
#include "app/SceneQuery.h"

namespace SceneQuery {

bool pathEndsWith(const eng::GameObject& object, std::string_view nameOrPath) {
    if (nameOrPath.empty()) return false;
    const eng::GameObject* at = &object;
    std::string_view rest = nameOrPath;
    // For "PanelLevel/btnStart" the object itself must be btnStart, then its parent PanelLevel.
    // Running out of parents first is a mismatch; parents above the last name given are not looked
    // at.
    while (true) {
        const size_t slash = rest.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(0, slash);
        at = at->transform().parent();
    }
}

std::vector<eng::GameObject*> matching(const eng::World& world, std::string_view nameOrPath, bool includeInactive) {
    std::vector<eng::GameObject*> out;
    for (const auto& o : world.allObjects()) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (pathEndsWith(*o, nameOrPath)) out.push_back(o.get());
    }
    return out;
}

}  // namespace SceneQuery
