#include "game/content/PictureCache.h"

#include <map>

#include "game/content/Painter.h"

namespace {
std::map<std::string, std::shared_ptr<eng::Texture>>& store() {
    static std::map<std::string, std::shared_ptr<eng::Texture>> s;
    return s;
}
}  // namespace

std::shared_ptr<eng::Texture> PictureCache::get(const std::string& key, bool hasText,
                                                const std::function<std::shared_ptr<eng::Texture>()>& draw) {
    auto& s = store();
    if (auto it = s.find(key); it != s.end()) return it->second;
    std::shared_ptr<eng::Texture> t = draw();
    if (!hasText || Painter::canWriteText()) s[key] = t;
    return t;
}

void PictureCache::clear() { store().clear(); }
