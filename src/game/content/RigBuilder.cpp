/*
 * Gathers mesh pieces into one flat-shaded mesh and notes for each vertex the part that moves it.
 * Parts are only appended and can only name an earlier part as parent, the order RigPose::apply()
 * needs. build() copies the result, so the builder can go on.
 */
#include "game/content/RigBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

RigBuilder::RigBuilder() { model_.parts.push_back(RigPart{eng::Vec3(0), -1, PartRole::Body, 0, 1}); }

int RigBuilder::addPart(RigPart part) {
    // A parent that does not exist yet, or -1, becomes the root.
    if (part.parent < 0 || part.parent >= int(model_.parts.size())) part.parent = 0;
    model_.parts.push_back(part);
    return int(model_.parts.size()) - 1;
}

void RigBuilder::add(int part, const eng::Mesh& piece, const eng::Mat4& placement, eng::Color tint) {
    if (part < 0 || part >= int(model_.parts.size())) part = 0;
    eng::MeshBuilder placed;
    placed.add(piece, placement, tint);
    const eng::Mesh flat = eng::MeshBuilder::flatShaded(placed.mesh());
    eng::Mesh& m = model_.rest;
    // Taken before the append: with 100 vertices present, the piece's index 2 becomes 102.
    const auto base = std::uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), flat.positions.begin(), flat.positions.end());
    m.normals.insert(m.normals.end(), flat.normals.begin(), flat.normals.end());
    m.colors.insert(m.colors.end(), flat.colors.begin(), flat.colors.end());
    m.uvs.insert(m.uvs.end(), flat.uvs.begin(), flat.uvs.end());
    for (std::uint32_t i : flat.indices) m.indices.push_back(base + i);
    model_.partOf.insert(model_.partOf.end(), flat.positions.size(), std::uint16_t(part));
}

void RigBuilder::addMirrored(int left, int right, const eng::Mesh& piece, const eng::Mat4& placement,
                             eng::Color tint) {
    add(right, piece, placement, tint);
    // The mirror acts after the placement, so the position flips too.
    add(left, piece, glm::scale(eng::Mat4(1.0f), eng::Vec3(-1, 1, 1)) * placement, tint);
}

std::shared_ptr<RigModel> RigBuilder::build(float scale) const {
    auto m = std::make_shared<RigModel>(model_);
    m->scale = scale;
    m->rest.markChanged();
    return m;
}
