#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextRaster.h"

namespace contenttest {

// A copy of a prefab in a fresh top-level slot of the world.
inline eng::GameObject* make(eng::World& w, const eng::Prefab& prefab) { return w.Instantiate(prefab); }

inline std::vector<eng::MeshRenderer*> renderers(eng::GameObject* root) {
    return root->GetComponentsInChildren<eng::MeshRenderer>(true);
}

inline size_t vertexTotal(eng::GameObject* root) {
    size_t n = 0;
    for (eng::MeshRenderer* r : renderers(root))
        if (r->mesh) n += r->mesh->positions.size();
    return n;
}

// Height of every mesh under root in world units (0 when none).
inline float worldHeight(eng::GameObject* root) {
    float lo = 1e9f, hi = -1e9f;
    for (eng::MeshRenderer* r : renderers(root)) {
        if (!r->mesh) continue;
        const eng::Mat4 m = r->transform().localToWorldMatrix();
        for (const eng::Vec3& p : r->mesh->positions) {
            const float y = (m * eng::Vec4(p, 1.0f)).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    return hi > lo ? hi - lo : 0.0f;
}

// The fonts for pictures with words; false (the test skips) on a machine without CJK fonts.
inline bool fontsUp() {
    std::string error;
    return eng::TextRaster::ready() || eng::TextRaster::init(&error);
}

}  // namespace contenttest
