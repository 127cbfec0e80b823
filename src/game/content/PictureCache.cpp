#include "game/content/PictureCache.h"

#include <map>

#include "engine/core/World.h"
#include "game/content/Painter.h"

namespace {

struct Kept {
    std::shared_ptr<eng::Texture> picture;
    bool complete = false;  // drawn with every word it should carry
};

std::map<std::string, Kept>& store() {
    static std::map<std::string, Kept> s;
    return s;
}

}  // namespace

std::shared_ptr<eng::Texture> PictureCache::get(const std::string& key, bool hasText,
                                                const std::function<std::shared_ptr<eng::Texture>()>& draw) {
    auto& s = store();
    const bool canWrite = Painter::canWriteText();
    if (auto it = s.find(key); it != s.end() && (it->second.complete || !canWrite)) return it->second.picture;
    // Nothing draws without a renderer (headless, tests): the picture is painted when first
    // looked at, which in a run that never draws is never. A window paints it now, at load.
    const bool drawn = eng::World::hasCurrent() && eng::World::current().renderer();
    Kept k{drawn ? draw() : eng::Texture::deferred(draw), !hasText || canWrite};
    s[key] = k;
    return k.picture;
}

void PictureCache::clear() { store().clear(); }
