/*
 * Manages which material a renderer draws with and whether it is drawn. own_ records the material
 * this renderer may change freely; material() compares it with the first entry to decide whether a
 * clone is due.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    if (mat) materials.push_back(std::move(mat));
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials.empty() || !materials[0]) {
        own_ = Material::create();
        if (materials.empty())
            materials.push_back(own_);
        else
            materials[0] = own_;
        return own_;
    }
    // Whatever was put first since the last copy (a shared one) is copied again.
    if (materials[0] != own_) {
        own_ = materials[0]->clone();
        materials[0] = own_;
    }
    return own_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    // Set before m is moved from below. With own_ equal to the first entry, material() returns m
    // itself without cloning.
    own_ = m;
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // Even if m is the copy own_ held, the next material() clones it.
    own_.reset();
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

bool MeshRenderer::visible() const {
    return enabled() && gameObject() && gameObject()->activeInHierarchy() && !isDestroyed() && mesh &&
           mesh->triangleCount() > 0 && sharedMaterial();
}

}  // namespace eng
