#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/content/RigModel.h"

// The fifteen monsters that ride the blocks and come back, larger, as the bosses: a cat
// spirit, a red wolf, a mandrill, a bat, a centipede, a horned eagle, a flower demon, a fox,
// a wraith, a nine-tailed fox, a hopping corpse, a fire crow, a drought demon, a carp spirit
// and a dragon; then six bosses only, the last of floors five to ten: the nine-headed serpent
// 相柳, the nine-headed 九婴 of water and fire, the tusked 梼杌, the winged tiger 穷奇, the
// glutton 饕餮 and the faceless 混沌.
//
// Model k is "EnemyModel" (its root, with the Animator of CreatureMotion: "idle", "run",
// "fight", "die", "main", integer "change") over one child "enemy" + k that carries the whole
// body as one renderer, so that the boss can tint and dissolve it as one. The root's scale is
// the boss's size; a block sets its own scale (kBlockScale) and the monster then stands about
// 1.5 units tall on the rock.
class MonsterModels {
public:
    static constexpr int kCount = 21;
    static constexpr int kBlockCount = 15;  // the blocks draw from the first fifteen
    // The scale a block gives monster k (the block's table).
    static float blockScale(int k);
    // The scale the prefab gives its root: about seven units tall, a boss.
    static float bossScale(int k);

    // Its copies into a world never drawn have a body without vertices (RigPose::unshown()).
    static eng::Prefab monster(int k);
    // All of them, for the spawner's enemyModelList, the blocks' bodies built now.
    static std::vector<eng::Prefab> enemyModelList();
    // The rigged body of monster k, shared by its copies. The blocks' fifteen are kept for the
    // process once built; the six bosses' only while a copy or a holder has one, then let go and
    // built again (the same mesh) when next asked.
    static std::shared_ptr<const RigModel> rig(int k);
    // Its name, for the gallery.
    static const char* name(int k);
};
