#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/content/RigModel.h"

// Puts a rigged model together: declare parts (the first, the root body, exists from the
// start), then add pieces of mesh to them. Pieces are flat shaded as they are added.
//
//   RigBuilder rig;
//   int head = rig.addPart({Vec3(0, 1.2f, 0), 0, PartRole::Head});
//   rig.add(0, MeshBuilder::icoSphere(0.6f, 1, fur), MeshBuilder::translate(0, 0.6f, 0));
//   rig.add(head, MeshBuilder::icoSphere(0.4f, 1, fur), MeshBuilder::translate(0, 1.4f, 0));
//   std::shared_ptr<RigModel> model = rig.build();
class RigBuilder {
public:
    RigBuilder();

    // A new part; returns its index.
    int addPart(RigPart part);
    // A piece of mesh that moves with the part.
    void add(int part, const eng::Mesh& piece, const eng::Mat4& placement = eng::Mat4(1.0f),
             eng::Color tint = eng::Color::white());
    // The same piece on both sides: as given on `right` (+x), mirrored across x = 0 on `left`.
    void addMirrored(int left, int right, const eng::Mesh& piece, const eng::Mat4& placement = eng::Mat4(1.0f),
                     eng::Color tint = eng::Color::white());

    int partCount() const { return int(model_.parts.size()); }
    const RigPart& part(int index) const { return model_.parts[size_t(index)]; }

    // The finished model; `scale` turns design space into the model's units.
    std::shared_ptr<RigModel> build(float scale = 1.0f) const;

private:
    RigModel model_;
};
