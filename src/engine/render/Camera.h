#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class World;

// A perspective view from its object's world placement, looking along the object's forward
// (+z) with its up (+y).
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in ascending depth; the lowest active one is the main camera.
    int depth = 0;

    Camera();
    ~Camera() override;

    // The active, enabled camera of the current world with the lowest depth (the first created
    // among equals); nullptr when there is none.
    static Camera* main();
    static Camera* main(const World& world);
    // Changes whenever a camera is made or goes: a camera pointer kept since it last changed
    // still points to a live camera.
    static unsigned long generation() { return generation_; }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Screen pixels of a world point, origin top-left, y down; z is the distance in front
    // of the camera (negative: behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    // The same for many points while the camera stands still: its placement and matrices are
    // looked up once (labels project several points each, every frame).
    struct ScreenProjection {
        Mat4 viewProjection{1.0f};
        Vec3 eye{0, 0, 0};
        Vec3 forward{0, 0, 1};
        Vec2 screen{1, 1};
        Vec3 toScreen(const Vec3& world) const;
    };
    ScreenProjection screenProjection(Vec2 screenSize) const;
    // The world ray under a screen pixel: origin on the near plane, unit direction.
    void ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const;

private:
    // Projection times view for the camera as it stands and a screen shape, kept while neither
    // changes: labels ask for screen points of many objects every frame.
    struct Seen {
        bool valid = false;
        Vec3 eye{0, 0, 0};
        Quat turn{1, 0, 0, 0};
        float aspect = 0, fieldOfView = 0, nearClip = 0, farClip = 0;
        Mat4 viewProjection{1.0f};
    };
    const Mat4& viewProjection(float aspect, const Vec3& eye, const Quat& turn) const;
    mutable Seen seen_;
    // Read by every camera-facing glow every frame, so in line.
    static inline unsigned long generation_ = 0;
};

}  // namespace eng
