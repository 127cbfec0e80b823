#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/content/RigModel.h"

// One copy of a rigged model: the mesh its renderer draws and the pose it is in. apply()
// moves the mesh's vertices to the pose (each part about its pivot, parents first).
class RigPose {
public:
    explicit RigPose(std::shared_ptr<const RigModel> model);

    // The model behind the copies that a world never drawn makes: no parts and no vertices.
    // Nothing would ever show a body there, and nothing of the game's rules reads one (the
    // colliders are sized by the content, not from vertices), so its model is not built.
    static const std::shared_ptr<const RigModel>& unshown();

    const RigModel& model() const { return *model_; }
    // Handed to the MeshRenderer: the model in its current pose, in the model's units.
    std::shared_ptr<eng::Mesh> mesh;
    // One entry per part; reset() returns them all to rest.
    std::vector<PartPose> local;

    void reset();
    void apply();
    // Where a part's pivot is now, in the model's units.
    eng::Vec3 pivotNow(int part) const;

private:
    std::shared_ptr<const RigModel> model_;
    std::vector<eng::Mat4> world_;
};
