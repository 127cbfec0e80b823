/*
 * Holds one posed copy of a shared rig and recomputes its vertices from the rest mesh. The caller
 * edits the local poses, then calls apply(), which fills a matrix per part and moves each vertex
 * by the matrix of its part. Nothing accumulates, since the rest mesh is the source each time.
 * pivotNow() reads the matrices of the last apply(), not later edits.
 */
#include "game/content/RigPose.h"

#include <glm/gtc/matrix_transform.hpp>

RigPose::RigPose(std::shared_ptr<const RigModel> model) : model_(std::move(model)) {
    mesh = std::make_shared<eng::Mesh>(model_->rest);
    local.assign(model_->parts.size(), PartPose{});
    world_.assign(model_->parts.size(), eng::Mat4(1.0f));
    apply();
}

const std::shared_ptr<const RigModel>& RigPose::unshown() {
    static const std::shared_ptr<const RigModel> none = std::make_shared<RigModel>();
    return none;
}

void RigPose::reset() { local.assign(model_->parts.size(), PartPose{}); }

void RigPose::apply() {
    const RigModel& m = *model_;
    for (size_t i = 0; i < m.parts.size(); ++i) {
        const RigPart& part = m.parts[i];
        const PartPose& pose = i < local.size() ? local[i] : PartPose{};
        // Read from the last step back: the pivot goes to the origin, scale and turn act there,
        // then it returns with the offset.
        eng::Mat4 l = glm::translate(eng::Mat4(1.0f), part.pivot + pose.offset);
        l *= glm::mat4_cast(eng::quatFromEuler(pose.euler));
        l = glm::scale(l, eng::Vec3(pose.scale));
        l = glm::translate(l, -part.pivot);
        // Parents are declared before their children, so their matrices are ready.
        world_[i] = part.parent >= 0 && size_t(part.parent) < i ? world_[size_t(part.parent)] * l : l;
    }
    const eng::Mat4 toUnits = glm::scale(eng::Mat4(1.0f), eng::Vec3(m.scale));
    std::vector<eng::Mat4> full(world_.size());
    std::vector<glm::mat3> turn(world_.size());
    for (size_t i = 0; i < world_.size(); ++i) {
        full[i] = toUnits * world_[i];
        // Leaves out the model's scale; the normalize below takes out the part scale, so normals
        // keep unit length.
        turn[i] = glm::mat3(world_[i]);
    }
    const size_t n = m.rest.positions.size();
    for (size_t v = 0; v < n; ++v) {
        const size_t p = m.partOf[v];
        mesh->positions[v] = eng::Vec3(full[p] * eng::Vec4(m.rest.positions[v], 1.0f));
        mesh->normals[v] = glm::normalize(turn[p] * m.rest.normals[v]);
    }
    mesh->markChanged();
}

eng::Vec3 RigPose::pivotNow(int part) const {
    if (part < 0 || size_t(part) >= world_.size()) return eng::Vec3(0);
    const eng::Vec3 pivot = model_->parts[size_t(part)].pivot;
    return eng::Vec3(world_[size_t(part)] * eng::Vec4(pivot, 1.0f)) * model_->scale;
}
