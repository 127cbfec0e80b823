/*
 * Builds the look of the block: one mesh of stone and crystals, a normal and a hit material, and a
 * prefab that puts copies together from them. make() does the heavy work once, and the prefab
 * holds on to the mesh and the normal material, so its copies share both. The hit material is
 * handed out beside the prefab, which does not put it on the rock itself.
 */
#include "game/content/BlockModel.h"

#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/TextMesh.h"
#include "game/content/ContentPalette.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"

using eng::Color;
using eng::GameObject;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Vec3;
using eng::World;
using P = ContentPalette;

namespace {

Mesh rockMesh() {
    MeshBuilder b;
    b.add(MeshKit::rock(0.8f, 0.17f, 7, P::hex("6E6052")));
    // Clusters of amber crystal growing out of the stone at fixed spots, all round, since
    // the rock rolls.
    const Vec3 spots[] = {{0.55f, 0.5f, -0.3f}, {-0.62f, 0.25f, 0.4f}, {0.1f, -0.7f, -0.45f}, {-0.2f, 0.45f, 0.7f},
                          {0.7f, -0.35f, 0.35f}, {-0.5f, -0.5f, -0.4f}, {0.05f, 0.2f, -0.9f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        // Only the direction of a spot counts, as each cluster sits 0.66 from the centre: (0.55,
        // 0.5, -0.3) ends up near (0.45, 0.41, -0.25). glm::rotation also needs both its vectors
        // at unit length.
        const Vec3 dir = glm::normalize(spots[i]);
        const eng::Quat turn = glm::rotation(Vec3(0, 1, 0), dir);
        const eng::Mat4 place = glm::translate(eng::Mat4(1.0f), dir * 0.66f) * glm::mat4_cast(turn);
        // Every other cluster is smaller: its main crystal is 0.12 by 0.44 instead of 0.15 by
        // 0.55.
        const float k = i % 2 ? 0.8f : 1.0f;
        b.add(MeshBuilder::cone(0.15f * k, 0.55f * k, 5, P::hex("FF9F2E")), place);
        // With place on the left, the offset and the tilt are taken in the cluster's own frame, so
        // the side crystals lean the same way about each main one.
        b.add(MeshBuilder::cone(0.09f * k, 0.36f * k, 5, P::hex("FFD27A")),
              place * MeshBuilder::place(Vec3(0.13f, -0.06f, 0.03f), Vec3(0, 0, -30)));
        b.add(MeshBuilder::cone(0.08f * k, 0.3f * k, 5, P::hex("FFC04A")),
              place * MeshBuilder::place(Vec3(-0.11f, -0.07f, -0.05f), Vec3(20, 0, 28)));
    }
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(m, P::hex("2E2822"), 0.5f, 3);
    MeshKit::mottle(m, P::hex("9A8A72"), 0.35f, 5);
    return m;
}

GameObject* label(World& w, const std::string& name, GameObject* parent, Vec3 at, float size) {
    GameObject* o = ModelKit::node(w, name, parent, at);
    auto* text = o->AddComponent<eng::TextMesh>();
    text->characterSize = size;
    text->fontSize = 10;
    text->color = Color::white();
    text->outline = true;
    // A broad dark edge: the labels are read small, from far down the beige lane.
    text->outlinePixels = 7;
    return o;
}

}  // namespace

eng::Vec3 BlockModel::colliderSize() { return Vec3(2, 2, 2); }

BlockModel BlockModel::make() {
    BlockModel look;
    auto mesh = ModelKit::share(rockMesh(), false);
    look.defaultMaterial = ModelKit::lit(P::hex("FFD9A0"), 2.2f);
    look.defaultMaterial->name = "rock";
    look.hitMaterial = ModelKit::lit(P::hex("FFFFFF"), 1.1f);
    look.hitMaterial->setColor(P::hex("FFD0C0"));
    look.hitMaterial->SetColor("_Emission", P::hex("7A2A14"));
    look.hitMaterial->name = "rockHit";
    const auto normal = look.defaultMaterial;
    look.prefab = [mesh, normal](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("prop", parent);
        ModelKit::meshObject(w, "rock", root, mesh, normal, Vec3(0, 0.05f, 0));
        w.CreateGameObject("propInfo", root);
        // Hangs on the root, not on the rock, so that the number stays put while the rock spins.
        label(w, "HealthText", root, Vec3(0, 0.05f, -1.15f), 0.62f);
        label(w, "NameText", root, Vec3(0, 2.35f, 0), 0.36f);
        return root;
    };
    return look;
}
