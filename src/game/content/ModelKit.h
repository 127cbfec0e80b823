#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

// The pieces every model is put together from: the game's materials (vertex-coloured lit
// surfaces with a rim, additive glows), renderer objects, particle presets and the small
// particle pictures. Meshes and textures made here are meant to be shared by every copy of
// a model: build them once outside the prefab and capture them.
class ModelKit {
public:
    // Lit, white tint (the vertex colours show), with a rim light of that colour.
    static std::shared_ptr<eng::Material> lit(eng::Color rim, float rimPower = 2.5f);
    // Additive glow of colour c (its alpha is the strength).
    static std::shared_ptr<eng::Material> glow(eng::Color c);
    // Additive glow with a picture.
    static std::shared_ptr<eng::Material> glow(std::shared_ptr<eng::Texture> picture, eng::Color c);
    // Unlit, with a picture (labels, word plates).
    static std::shared_ptr<eng::Material> picture(std::shared_ptr<eng::Texture> picture);

    // A shared mesh; flat for the faceted look.
    static std::shared_ptr<eng::Mesh> share(const eng::Mesh& mesh, bool flat = true);

    // An object with a MeshRenderer under parent.
    static eng::GameObject* meshObject(eng::World& w, const std::string& name, eng::GameObject* parent,
                                       std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                                       eng::Vec3 position = eng::Vec3(0), eng::Vec3 euler = eng::Vec3(0),
                                       eng::Vec3 scale = eng::Vec3(1));
    static eng::GameObject* node(eng::World& w, const std::string& name, eng::GameObject* parent,
                                 eng::Vec3 position = eng::Vec3(0), eng::Vec3 euler = eng::Vec3(0),
                                 eng::Vec3 scale = eng::Vec3(1));

    // A soft round glow of colour c and the given diameter that always faces the camera.
    static eng::GameObject* glowSprite(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Color c,
                                       float size, eng::Vec3 position = eng::Vec3(0));
    // The quad such glows are drawn on (1 x 1, facing -z).
    static std::shared_ptr<eng::Mesh> spriteQuad();

    // --- particles ---
    // A one-off burst of count particles flying out at up to `speed`.
    static eng::ParticleSystem* burst(eng::GameObject* o, eng::Color color, int count, float speed, float lifetime,
                                      float size);
    // A steady stream rising from a disc of `radius`.
    static eng::ParticleSystem* stream(eng::GameObject* o, eng::Color color, float rate, float radius, float speed,
                                       float size, float lifetime = 1.2f);
    // Slow twinkles hanging around a sphere of `radius`.
    static eng::ParticleSystem* sparkle(eng::GameObject* o, eng::Color color, float rate, float radius, float size);

    // --- particle and glow pictures (made once, shared) ---
    static std::shared_ptr<eng::Texture> softDot();
    static std::shared_ptr<eng::Texture> spark();    // a four-point star
    static std::shared_ptr<eng::Texture> ringPicture();
    static std::shared_ptr<eng::Texture> smoke();
    // A flat halo: bright centre fading out, for glows seen from above or the front.
    static std::shared_ptr<eng::Texture> halo();
};
