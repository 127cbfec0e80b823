/*
 * Builds the game's models in a headless world and checks the things other code relies on: object
 * names, child paths, animator states, heights and separate materials. Models are compared through
 * cheap measures such as vertex totals and summed colours rather than vertex by vertex. Some tests
 * only inspect a freshly made model, while the chest is also stepped through its animation. Each
 * test has its own world, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ContentTestSupport.h"
#include "engine/render/Animator.h"
#include "game/content/ContentCatalog.h"
#include "game/content/MenuModels.h"
#include "game/content/MonsterModels.h"
#include "game/content/PlayerModels.h"
#include "game/content/PropModels.h"

using namespace contenttest;

// Each title's hero is grander than the one before: more to draw, never less.
TEST(Heroes, GrowGranderWithTheTitleAndHaveTheAttackClips) {
    eng::World w;
    size_t previous = 0;
    for (int t = 0; t < PlayerModels::kCount; ++t) {
        SCOPED_TRACE(t);
        eng::GameObject* hero = make(w, PlayerModels::hero(t));
        EXPECT_EQ(hero->name(), "playerModel");
        // A particle system counts as 40 vertices, so a title may outdo the last one by its
        // effects as well as its mesh. A hero of 1000 vertices with two systems scores 1080.
        const size_t size = vertexTotal(hero) + 40 * hero->GetComponentsInChildren<eng::ParticleSystem>(true).size();
        // Strictly greater, so two titles with equal scores fail. The first hero only has to score
        // above zero.
        EXPECT_GT(size, previous);
        previous = size;
        const float h = worldHeight(hero);
        EXPECT_GT(h, 1.5f);
        EXPECT_LT(h, 2.6f);
        auto* anim = hero->GetComponentInChildren<eng::Animator>(true);
        ASSERT_NE(anim, nullptr);
        for (const char* s : {"attack0", "attack1", "run", "idle"}) EXPECT_TRUE(anim->HasState(s)) << s;
        w.DestroyImmediate(hero);
    }
}

namespace {

// What a model looks like, in a few numbers: how much it draws and in which colours.
std::tuple<size_t, int, int, int> looks(eng::GameObject* root) {
    // Colours are summed over all vertices and cut to whole numbers. Only vertex colours count:
    // two models that differ just in their materials, or in the placing of the same vertices, come
    // out equal.
    double r = 0, g = 0, b = 0;
    for (eng::MeshRenderer* m : renderers(root))
        for (const eng::Color& c : m->mesh->colors) {
            r += c.r;
            g += c.g;
            b += c.b;
        }
    return {vertexTotal(root), int(r), int(g), int(b)};
}

}  // namespace

TEST(Props, EachLevelHasItsOwnModelAndGlow) {
    eng::World w;
    const auto models = ContentCatalog::propModelList();
    std::set<std::tuple<size_t, int, int, int>> seen;
    // Equal looks collapse into one entry of the set, so a single repeated prop makes it smaller
    // than the list.
    for (const auto& m : models) seen.insert(looks(make(w, m)));
    EXPECT_EQ(seen.size(), models.size()) << "ten different props";
    size_t lastGlow = 0;
    for (int level = 0; level < 5; ++level) {
        eng::GameObject* glow = make(w, PropModels::glow(level));
        const size_t parts = renderers(glow).size() + glow->GetComponentsInChildren<eng::ParticleSystem>(true).size();
        // Neighbouring levels may tie here; the check after the loop demands a real rise from the
        // first level to the last.
        EXPECT_GE(parts, lastGlow) << "level " << level;
        lastGlow = parts;
    }
    // The right side counts only the renderers of the lowest glow, not its particle systems. If it
    // has two renderers, the highest level needs at least four parts.
    EXPECT_GT(lastGlow, renderers(make(w, PropModels::glow(0))).size() + 1) << "a gold glow has more than a white one";
}

TEST(Chest, BoxOpenThrowsTheLidBackAndHoldsOpen) {
    eng::World w;
    eng::GameObject* chest = make(w, ContentCatalog::chest());
    auto* anim = chest->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->HasState("BoxOpen"));
    eng::GameObject* hinge = chest->Find("body/lidHinge");
    ASSERT_NE(hinge, nullptr);
    // One frame is stepped so that the angle is read after the animator has had a chance to pose
    // the hinge.
    w.step(1.0f / 60);
    EXPECT_NEAR(hinge->transform().localEulerAngles().x, 0.0f, 0.5f) << "closed while idle";
    anim->Play("BoxOpen", 0, 0);
    // A second and a half is enough for BoxOpen to finish and hand over to the state named "open",
    // which is checked next.
    for (int i = 0; i < 90; ++i) w.step(1.0f / 60);
    EXPECT_EQ(anim->currentState(), "open");
    // Turning the up vector avoids reading an Euler angle, which can be written in more than one
    // way past 90 degrees. A lid turned by 110 degrees about x gives a y of about -0.34.
    const eng::Vec3 lidUp = hinge->transform().localRotation() * eng::Vec3(0, 1, 0);
    EXPECT_LT(lidUp.y, 0.0f) << "the lid has turned past upright";
    EXPECT_TRUE(chest->Find("body/light/glow")->activeSelf()) << "light pours out";
}

// PanelDivine finds the tube and the sticks by name and puts the drawn word on one plate.
TEST(LotTube, SticksHaveTheirOwnWordPlates) {
    eng::World w;
    eng::GameObject* group = make(w, ContentCatalog::chouqian());
    EXPECT_EQ(group->name(), "chouqian");
    ASSERT_NE(group->Find("pr_qiantong"), nullptr);
    std::set<eng::Material*> plates;
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* stick = group->Find("qian" + std::to_string(i));
        ASSERT_NE(stick, nullptr) << i;
        EXPECT_NEAR(stick->transform().localPosition().y, 1.0f, 0.1f) << "the sticks rest at height 1";
        eng::GameObject* plate = stick->Find("pr_qian_word");
        ASSERT_NE(plate, nullptr) << i;
        auto* r = plate->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->sharedMaterial()->mainTexture()) << "a blank lot until one is drawn";
        // The set holds raw pointers, which stay distinct because the sticks, still in the world,
        // keep their materials alive.
        plates.insert(r->sharedMaterial().get());
        // Facing +z: away from the camera until the stick turns round.
        const eng::Vec3 face = plate->transform().rotation() * eng::Vec3(0, 0, -1);
        // Above 0.9 allows a tilt of about 25 degrees from straight along z.
        EXPECT_GT(face.z, 0.9f) << i;
    }
    EXPECT_EQ(plates.size(), 5u) << "a word put on one plate must not show on the others";
}

// PanelLevel plays "main" on the Animator of the model's first child.
TEST(LevelSelect, FirstChildCarriesTheAnimatorWithMain) {
    eng::World w;
    const auto floors = ContentCatalog::levelsEnemyList();
    for (size_t f = 0; f < floors.size(); ++f) {
        eng::GameObject* boss = make(w, floors[f]);
        // An assertion, because the next line takes child 0 and uses it without a check.
        ASSERT_GT(boss->transform().childCount(), 0) << f;
        auto* anim = boss->transform().GetChild(0)->GetComponent<eng::Animator>();
        ASSERT_NE(anim, nullptr) << f;
        EXPECT_TRUE(anim->HasState("main")) << f;
        const float h = worldHeight(boss);
        EXPECT_GT(h, 2.0f) << f;
        EXPECT_LT(h, 4.5f) << f;
        w.DestroyImmediate(boss);
    }
}

// The catalog's heroes and monsters, made at their first copy when nothing draws, are the
// models their makers give, each in its place, copy after copy.
TEST(CatalogModels, AreTheModelsOfTheirMakersInTheirPlaces) {
    eng::World w;
    const auto heroes = ContentCatalog::playerList();
    ASSERT_EQ(heroes.size(), size_t(PlayerModels::kCount));
    for (int t = 0; t < PlayerModels::kCount; ++t) {
        SCOPED_TRACE(t);
        const size_t want = vertexTotal(make(w, PlayerModels::hero(t)));
        EXPECT_EQ(vertexTotal(make(w, heroes[size_t(t)])), want);
        // The second copy matters because the model is made at the first one; a later copy must
        // come out whole too.
        EXPECT_EQ(vertexTotal(make(w, heroes[size_t(t)])), want) << "a second copy";
    }
    const auto monsters = ContentCatalog::enemyModelList();
    ASSERT_EQ(monsters.size(), size_t(MonsterModels::kCount));
    for (int k = 0; k < MonsterModels::kCount; ++k) {
        SCOPED_TRACE(k);
        eng::GameObject* mine = make(w, monsters[size_t(k)]);
        eng::GameObject* theirs = make(w, MonsterModels::monster(k));
        // The name is compared as well, since two monsters in swapped places could happen to have
        // the same vertex total.
        EXPECT_EQ(mine->name(), theirs->name());
        EXPECT_EQ(vertexTotal(mine), vertexTotal(theirs));
    }
}
