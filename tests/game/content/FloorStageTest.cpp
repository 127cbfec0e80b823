// The floor select's bosses stand on the stage under the floor's title: none is so tall that
// its head, horns or feelers reach into the title above it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTestSupport.h"
#include "game/content/ContentCatalog.h"
#include "game/content/MenuModels.h"

namespace {

TEST(FloorStage, NoFloorsBossIsTallerThanTheStageRoomUnderTheTitle) {
    eng::World w;
    const auto floors = ContentCatalog::levelsEnemyList();
    ASSERT_EQ(floors.size(), 10u);
    for (size_t f = 0; f < floors.size(); ++f) {
        eng::GameObject* boss = contenttest::make(w, floors[f]);
        // From the stage top the root stands on to the highest point of any of its meshes.
        const float base = boss->transform().position().y;
        float h = 0;
        for (eng::MeshRenderer* r : contenttest::renderers(boss)) {
            if (!r->mesh) continue;
            const eng::Mat4 m = r->transform().localToWorldMatrix();
            for (const eng::Vec3& p : r->mesh->positions) h = std::max(h, (m * eng::Vec4(p, 1.0f)).y - base);
        }
        EXPECT_LE(h, MenuModels::kStageHeadroom + 1e-3f) << "floor " << f + 1;
        EXPECT_GT(h, 2.0f) << "floor " << f + 1;
        w.DestroyImmediate(boss);
    }
}

}  // namespace
