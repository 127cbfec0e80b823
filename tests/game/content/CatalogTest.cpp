/*
 * Checks the content catalogue as a whole: its entries are well formed, its models and pictures
 * can be built and drawn, and its lists and level colours match fixed tables. The entry tests walk
 * the same entries() list and split it by isTexture(), so a model goes through the mesh checks and
 * a picture through the pixel checks. The last two tests compare the catalogue with lengths and
 * colours written out here, so a deliberate change to those lists has to be made in both places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ContentTestSupport.h"
#include "engine/render/Texture.h"
#include "game/content/ContentCatalog.h"

using namespace contenttest;

namespace {

// A picture is drawn when some of it is not clear and it has more than one colour.
bool drawn(const eng::Texture& t) {
    std::set<std::uint32_t> colours;
    bool any = false;
    const auto& px = t.pixels();
    // Four bytes a pixel; the i + 3 bound keeps an incomplete last pixel from being read.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] == 0) continue;
        any = true;
        // The four channels are packed into one number, so the same red, green and blue at two
        // opacities count as two colours.
        colours.insert(std::uint32_t(px[i]) << 24 | std::uint32_t(px[i + 1]) << 16 | std::uint32_t(px[i + 2]) << 8 | px[i + 3]);
        if (colours.size() > 1) return true;
    }
    return any && colours.size() > 1;
}

}  // namespace

TEST(Catalog, NamesAreUniqueAndEveryGroupIsAPage) {
    const std::vector<ContentEntry> entries = ContentCatalog::entries();
    const std::vector<std::string> groups = ContentCatalog::groups();
    std::set<std::string> names;
    for (const ContentEntry& e : entries) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(e.name).second) << "twice: " << e.name;
        EXPECT_NE(std::find(groups.begin(), groups.end(), e.group), groups.end()) << e.name << " is on no page";
        // The two flags must differ: an entry with both a prefab and a texture fails, and so does
        // one with neither.
        EXPECT_NE(bool(e.prefab), e.isTexture()) << e.name << " must be a model or a picture";
        EXPECT_FALSE(e.label.empty()) << e.name;
    }
    // The reverse of the group check above: each page must hold at least one entry.
    for (const std::string& g : groups)
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const ContentEntry& e) { return e.group == g; }))
            << "empty page " << g;
}

// Every model builds: something to draw, and every mesh complete, with unit normals and a
// material to draw it with.
TEST(Catalog, EveryModelBuildsDrawableMeshes) {
    eng::World w;
    for (const ContentEntry& e : ContentCatalog::entries()) {
        if (e.isTexture()) continue;
        SCOPED_TRACE(e.name);
        eng::GameObject* root = make(w, e.prefab);
        ASSERT_NE(root, nullptr);
        const auto meshes = renderers(root);
        const auto particles = root->GetComponentsInChildren<eng::ParticleSystem>(true);
        // A model made of particles alone is accepted; it then has no meshes for the loop below to
        // check.
        EXPECT_FALSE(meshes.empty() && particles.empty()) << "draws nothing";
        for (eng::MeshRenderer* r : meshes) {
            // A fatal check, because the lines after it dereference the mesh. It ends the whole
            // test, so later entries go unchecked in that run.
            ASSERT_TRUE(r->mesh);
            EXPECT_GT(r->mesh->triangleCount(), 0) << r->gameObject()->name();
            EXPECT_TRUE(r->mesh->valid()) << r->gameObject()->name();
            ASSERT_EQ(r->mesh->normals.size(), r->mesh->positions.size()) << r->gameObject()->name();
            for (const eng::Vec3& n : r->mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << r->gameObject()->name();
            EXPECT_TRUE(r->sharedMaterial()) << r->gameObject()->name();
        }
        // Removed at once, so the models do not pile up in the one world they share.
        w.DestroyImmediate(root);
    }
}

TEST(Catalog, EveryPictureIsDrawn) {
    for (const ContentEntry& e : ContentCatalog::entries()) {
        if (!e.isTexture()) continue;
        SCOPED_TRACE(e.name);
        const auto t = e.texture();
        ASSERT_TRUE(t);
        EXPECT_GE(t->width(), 64);
        EXPECT_GE(t->height(), 48);
        EXPECT_TRUE(drawn(*t)) << "blank";
    }
}

// The lists the scenes fill have the length their users index into.
TEST(Catalog, ListsHaveOneEntryPerIndexTheGameUses) {
    struct Row {
        const char* field;
        size_t size, expected;
    };
    const Row rows[] = {
        {"propColorList", ContentCatalog::propColorList().size(), 5},
        {"propModelList", ContentCatalog::propModelList().size(), 10},
        {"propEffectList", ContentCatalog::propEffectList().size(), 5},
        {"enemyModelList", ContentCatalog::enemyModelList().size(), 21},
        {"enemyEffectList", ContentCatalog::enemyEffectList().size(), 6},
        {"playerList", ContentCatalog::playerList().size(), 8},
        {"playerEffects", ContentCatalog::playerEffects().size(), 5},
        {"titleList", ContentCatalog::titleList().size(), 8},
        {"sTitleColorList", ContentCatalog::sTitleColorList().size(), 8},
        {"listBossTitle", ContentCatalog::listBossTitle().size(), 2},
        {"weaponIconList", ContentCatalog::weaponIconList().size(), 5},
        {"bookIconList", ContentCatalog::bookIconList().size(), 5},
        {"titleColorList", ContentCatalog::titleColorList().size(), 5},
        {"btnOpenBoxSprite", ContentCatalog::btnOpenBoxSprite().size(), 2},
        {"xfList", ContentCatalog::xfList().size(), 2},
        {"sxQianList", ContentCatalog::sxQianList().size(), 4},
        {"textureList", ContentCatalog::textureList().size(), 16},
        {"recordStateImage", ContentCatalog::recordStateImage().size(), 3},
        {"levelsEnemyList", ContentCatalog::levelsEnemyList().size(), 10},
    };
    // A mismatch does not stop the loop, so one run names every list of the wrong length.
    for (const Row& r : rows) EXPECT_EQ(r.size, r.expected) << r.field;
}

// Level colours are the game's: the labels and names read in them.
TEST(Catalog, LevelColoursAreTheGameTable) {
    const std::vector<eng::Color> c = ContentCatalog::propColorList();
    const char* hex[5] = {"FFFFFF", "60FF8B", "60EFFF", "DF84FF", "FFBE51"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c[size_t(i)], eng::Color::fromHex(hex[i])) << i;
}
