/*
 * Creates the materials, scene objects, particle systems and small pictures that models are made
 * of. The object helpers build on one another: glowSprite uses meshObject, which uses node, and
 * adds the shared quad, a halo material and a Billboard. Pictures and the quad are made on the
 * first call and kept for the rest of the run, so callers share one copy, while each material call
 * returns a new object. The particle presets add a system to an object the caller already has and
 * return it for further tuning.
 */
#include "game/content/ModelKit.h"

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Billboard.h"
#include "game/content/Painter.h"

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::ShaderKind;
using eng::Texture;
using eng::Vec2;
using eng::Vec3;

// The tint stays white so that the vertex colours come through unchanged. Each call makes its own
// material; callers that want copies to share one must keep the pointer.
std::shared_ptr<Material> ModelKit::lit(Color rim, float rimPower) {
    auto m = Material::create(ShaderKind::Lit, Color::white());
    m->SetColor("_RimColor", rim);
    m->SetFloat("_RimPower", rimPower);
    return m;
}

std::shared_ptr<Material> ModelKit::glow(Color c) { return Material::create(ShaderKind::Additive, c); }

std::shared_ptr<Material> ModelKit::glow(std::shared_ptr<Texture> picture, Color c) {
    auto m = Material::create(ShaderKind::Additive, c);
    m->setMainTexture(std::move(picture));
    return m;
}

std::shared_ptr<Material> ModelKit::picture(std::shared_ptr<Texture> picture) {
    auto m = Material::create(ShaderKind::Unlit, Color::white());
    m->setMainTexture(std::move(picture));
    return m;
}

// Goes through a MeshBuilder because its build step does the flat shading and returns the shared
// pointer that renderers take; the mesh passed in is left as it was.
std::shared_ptr<eng::Mesh> ModelKit::share(const eng::Mesh& mesh, bool flat) {
    eng::MeshBuilder b;
    b.add(mesh);
    return b.build(flat);
}

GameObject* ModelKit::node(eng::World& w, const std::string& name, GameObject* parent, Vec3 position, Vec3 euler,
                           Vec3 scale) {
    // Position, angles in degrees and scale are all local to the parent.
    GameObject* o = w.CreateGameObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    o->transform().setLocalScale(scale);
    return o;
}

GameObject* ModelKit::meshObject(eng::World& w, const std::string& name, GameObject* parent,
                                 std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                                 Vec3 euler, Vec3 scale) {
    GameObject* o = node(w, name, parent, position, euler, scale);
    o->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

std::shared_ptr<eng::Mesh> ModelKit::spriteQuad() {
    static const std::shared_ptr<eng::Mesh> m = share(eng::MeshBuilder::quad(1, 1, Color::white()), false);
    return m;
}

GameObject* ModelKit::glowSprite(eng::World& w, const std::string& name, GameObject* parent, Color c, float size,
                                 Vec3 position) {
    // The quad is 1 x 1, so its scale is the diameter of the glow, before any scale of the
    // parents. The material is made anew for each sprite, so one can be recoloured without
    // touching the others.
    GameObject* o = meshObject(w, name, parent, spriteQuad(), glow(halo(), c), position, Vec3(0), Vec3(size));
    o->AddComponent<Billboard>();
    return o;
}

eng::ParticleSystem* ModelKit::burst(GameObject* o, Color color, int count, float speed, float lifetime, float size) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->duration = lifetime;
    ps->loop = false;
    // With no steady rate and no loop, the single entry in bursts is what releases particles.
    ps->rateOverTime = 0;
    ps->bursts = {eng::ParticleBurst{0, count, 1, 0.1f}};
    ps->startSpeed = eng::RandomRange(speed * 0.35f, speed);
    ps->startLifetime = eng::RandomRange(lifetime * 0.55f, lifetime);
    ps->startSize = eng::RandomRange(size * 0.6f, size);
    ps->startColor = color;
    ps->endSize = 0.2f;
    ps->drag = 2.5f;
    ps->shape = eng::ParticleShape::Sphere;
    ps->radius = 0.15f;
    ps->additive = true;
    // Leaves room for twice the burst and never less than 32: a count of 10 gives 32, a count of
    // 40 gives 80.
    ps->maxParticles = std::max(count * 2, 32);
    return ps;
}

eng::ParticleSystem* ModelKit::stream(GameObject* o, Color color, float rate, float radius, float speed, float size,
                                      float lifetime) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = rate;
    ps->shape = eng::ParticleShape::Cone;
    ps->angle = 8;
    ps->radius = radius;
    ps->startSpeed = eng::RandomRange(speed * 0.5f, speed);
    ps->startLifetime = eng::RandomRange(lifetime * 0.6f, lifetime);
    ps->startSize = eng::RandomRange(size * 0.5f, size);
    ps->startColor = color;
    ps->endSize = 0.15f;
    ps->additive = true;
    // About rate * lifetime particles are alive at once, and the cap adds half of that again plus
    // 8. A rate of 20 with a lifetime of 1.2 gives 36 + 8 = 44; a cap below 24 would thin the
    // stream.
    ps->maxParticles = int(rate * lifetime * 1.5f) + 8;
    return ps;
}

eng::ParticleSystem* ModelKit::sparkle(GameObject* o, Color color, float rate, float radius, float size) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = rate;
    ps->shape = eng::ParticleShape::Sphere;
    ps->radius = radius;
    ps->startSpeed = eng::RandomRange(0.05f, 0.3f);
    ps->startLifetime = eng::RandomRange(0.5f, 1.1f);
    ps->startSize = eng::RandomRange(size * 0.5f, size);
    ps->startRotation = eng::RandomRange(0, 90);
    ps->startColor = color;
    // Each twinkle takes a colour between the given one and white; the alpha is kept, so the
    // strength does not change.
    ps->startColor2 = Color(1, 1, 1, color.a);
    ps->randomBetweenColors = true;
    ps->endSize = 0.1f;
    ps->texture = spark();
    ps->additive = true;
    // The longest life is 1.1 seconds, so 1.6 per unit of rate stays above what can be alive at
    // once: a rate of 10 needs 11 and gets 24.
    ps->maxParticles = int(rate * 1.6f) + 8;
    return ps;
}

std::shared_ptr<Texture> ModelKit::softDot() {
    // A function-local static runs its lambda on the first call only. The picture is shared, so
    // drawing on it later would change it for each user.
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Texture::create(64, 64);
        tex->radialGradient(32, 32, 32, Color(1, 1, 1, 1), Color(1, 1, 1, 0));
        // A harder core reads as a spark rather than fog.
        Painter p(*tex);
        p.glow(Painter::circle(Vec2(32, 32), 4), 14, Color(1, 1, 1, 0.9f));
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture> ModelKit::spark() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Texture::create(64, 64);
        Painter p(*tex);
        const Vec2 c(32, 32);
        // Painted from back to front: a faint round haze, the four rays over it, and a solid core
        // on top. It is all white, so the colour comes from the particle or material.
        p.glow(Painter::circle(c, 3), 18, Color(1, 1, 1, 0.55f));
        p.glow(Painter::star(c, 30, 3.5f, 4), 3, Color(1, 1, 1, 0.9f));
        p.fill(Painter::circle(c, 4), Color::white());
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture> ModelKit::ringPicture() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Texture::create(128, 128);
        Painter p(*tex);
        // The ring is centred in the 128 pixel picture, with its radius of 52 leaving a margin for
        // the glow to fade in.
        p.glow(Painter::ring(Vec2(64, 64), 52, 3), 10, Color(1, 1, 1, 0.9f));
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture> ModelKit::smoke() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Texture::create(64, 64);
        Painter p(*tex);
        // Three overlapping puffs: a blob with a ragged edge.
        p.glow(Painter::circle(Vec2(28, 34), 12), 14, Color(1, 1, 1, 0.55f));
        p.glow(Painter::circle(Vec2(38, 28), 10), 12, Color(1, 1, 1, 0.5f));
        p.glow(Painter::circle(Vec2(34, 40), 9), 12, Color(1, 1, 1, 0.45f));
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture> ModelKit::halo() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Texture::create(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Distance from the picture's centre to the pixel's centre, as a share of the half
                // width: near 0 in the middle, 1 at the edge and about 1.4 in the corners.
                const float d = std::hypot(float(x) + 0.5f - 64, float(y) + 0.5f - 64) / 64.0f;
                // The clamp keeps the corners at zero, since a negative base with a fractional
                // power is not a number. Halfway out the alpha is 0.5 to the power 2.2, about
                // 0.22, so the glow drops quickly and ends softly.
                const float a = std::pow(std::max(0.0f, 1.0f - d), 2.2f);
                tex->setPixel(x, y, Color(1, 1, 1, a));
            }
        return tex;
    }();
    return t;
}
