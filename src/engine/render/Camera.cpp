/*
 * Turns a camera's placement and lens values into view and projection matrices, and uses them to
 * map world points to screen pixels and pixels back to world rays. Constructor and destructor keep
 * a list of live cameras, which main searches. WorldToScreenPoint goes through screenProjection,
 * whose matrix comes from a cache recomputed only when placement, aspect or lens values differ;
 * ScreenPointToRay builds and inverts its own matrix on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Every camera alive, in creation order: labels that face the camera ask for the main camera
// every frame, and a search through every component of the world would cost them dearly.
std::vector<Camera*>& allCameras() {
    static std::vector<Camera*> all;
    return all;
}

// Left-handed, as the object model is: +x right, +y up, +z forward on screen.
Mat4 lookFrom(const Vec3& eye, const Quat& turn) { return glm::lookAtLH(eye, eye + turn * Vec3(0, 0, 1), turn * Vec3(0, 1, 0)); }
}  // namespace

Camera::Camera() {
    allCameras().push_back(this);
    ++generation_;
}

Camera::~Camera() {
    ++generation_;
    auto& all = allCameras();
    // Keeps the order of the rest, which decides between equal depths in main.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() { return World::hasCurrent() ? main(World::current()) : nullptr; }

Camera* Camera::main(const World& world) {
    // As FindObjectsOfType would find them: of this world, active, enabled, not destroyed.
    Camera* best = nullptr;
    for (Camera* c : allCameras()) {
        if (!c->gameObject() || &c->world() != &world || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return lookFrom(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // NO maps depth to -1..1, which ScreenPointToRay relies on; an aspect not above 0 becomes 1.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

// The result refers to the cache and changes with the next call for another view, so
// screenProjection stores a copy.
const Mat4& Camera::viewProjection(float aspect, const Vec3& eye, const Quat& turn) const {
    Seen& s = seen_;
    if (!s.valid || s.eye != eye || s.turn != turn || s.aspect != aspect || s.fieldOfView != fieldOfView ||
        s.nearClip != nearClipPlane || s.farClip != farClipPlane) {
        s = {true, eye, turn, aspect, fieldOfView, nearClipPlane, farClipPlane, projectionMatrix(aspect) * lookFrom(eye, turn)};
    }
    return s.viewProjection;
}

Camera::ScreenProjection Camera::screenProjection(Vec2 screen) const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    const Quat turn = t.rotation();
    return {viewProjection(screen.x / screen.y, eye, turn), eye, turn * Vec3(0, 0, 1), screen};
}

Vec3 Camera::ScreenProjection::toScreen(const Vec3& world) const {
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    const float depthAlong = glm::dot(world - eye, forward);
    // Avoids dividing by zero for a point level with the eye; behind the camera w is negative, so
    // x and y come out mirrored and the sign of z must be checked.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    // On 800x600, ndc (0, 0) gives pixel (400, 300), and an ndc y of 1 gives 0, the top.
    return {(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y, depthAlong};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
    return screenProjection(screen).toScreen(world);
}

void Camera::ScreenPointToRay(Vec2 s, Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Mat4 inv = glm::inverse(projectionMatrix(screen.x / screen.y) * viewMatrix());
    const Vec2 ndc(s.x / screen.x * 2 - 1, 1 - s.y / screen.y * 2);
    // Both ends of the depth range, for two points on the pixel's ray.
    Vec4 nearP = inv * Vec4(ndc, -1, 1);
    Vec4 farP = inv * Vec4(ndc, 1, 1);
    nearP /= nearP.w;
    farP /= farP.w;
    origin = Vec3(nearP);
    direction = glm::normalize(Vec3(farP - nearP));
}

}  // namespace eng
