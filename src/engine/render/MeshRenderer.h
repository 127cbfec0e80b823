#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

// Draws a mesh at its object's world placement with one material (extra entries are kept
// for content that names several, only the first is drawn). Switching it off with
// setEnabled(false) hides it; an inactive object is never drawn.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    // The renderer's own material: on the first call a shared first material is replaced by
    // a copy, so changes touch this renderer only (a renderer without one gets a new Lit one).
    std::shared_ptr<Material> material();
    // Takes m as this renderer's own material.
    void setMaterial(std::shared_ptr<Material> m);
    // The first material as it is, possibly shared with other renderers; nullptr when none.
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts a shared material first; a later material() copies it again.
    void setSharedMaterial(std::shared_ptr<Material> m);

    // Drawn at all: enabled, active in the hierarchy, with a mesh and a material.
    bool visible() const;

private:
    std::shared_ptr<Material> own_;  // the copy material() made, while it is still first
};

// Animated models of the game call their renderer "skinned"; ours are moved procedurally.
using SkinnedMeshRenderer = MeshRenderer;

}  // namespace eng
