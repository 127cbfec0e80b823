/*
 * Gathers the game's models, effects, colours and pictures from the classes that make them, under
 * the names of the fields they fill. Most functions only pass a call on; the monster and hero
 * lists are kept in statics for the whole process, and without a renderer their models are put off
 * until the first copy. entries() walks the same functions to build the gallery: it takes its
 * prefabs at once, but wraps each picture in a function that fetches it when asked. The lists are
 * indexed without checks, so their lengths and order must agree with the loops and name tables
 * here.
 */
#include "game/content/ContentCatalog.h"

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "game/content/BadgePictures.h"
#include "game/content/BattleEffects.h"
#include "game/content/ContentPalette.h"
#include "game/content/DivinationPictures.h"
#include "game/content/GourdModel.h"
#include "game/content/HudIcons.h"
#include "game/content/MagicCircle.h"
#include "game/content/MenuModels.h"
#include "game/content/MonsterModels.h"
#include "game/content/Painter.h"
#include "game/content/PlayerModels.h"
#include "game/content/PropIcons.h"
#include "game/content/PropModels.h"
#include "game/content/UiSkin.h"

using eng::Prefab;
using eng::Texture;

namespace {

// Indexed by level 0..4. Flying swords use it one lower than their bullet kind, as kind 0 is not a
// sword.
const char* kLevelNames[5] = {"白", "绿", "蓝", "紫", "金"};
const char* kSwordNames[5] = {"降魔短剑", "无极短剑", "道玄剑", "龙吟剑", "倚天剑"};
const char* kFloorNames[10] = {"山魈", "蛊雕", "九尾妖狐", "旱魃", "相柳", "九婴", "梼杌", "穷奇", "饕餮", "混沌"};

// Writes a field and its index as in code: indexed("xfList", 1) gives "xfList[1]".
std::string indexed(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

// Leaves replay, viewHeight and animation at the defaults of ContentEntry; callers that need
// others set them on the result.
ContentEntry model(std::string name, std::string label, std::string group, Prefab prefab) {
    ContentEntry e;
    e.name = std::move(name);
    e.label = std::move(label);
    e.group = std::move(group);
    e.prefab = std::move(prefab);
    return e;
}

// A model entry that also replays and brings its own view height, since effects differ much in
// size: 1.4 for a hit, 10 for the boss's explosion.
ContentEntry effect(std::string name, std::string label, std::string group, Prefab prefab, float viewHeight) {
    ContentEntry e = model(std::move(name), std::move(label), std::move(group), std::move(prefab));
    e.replay = true;
    e.viewHeight = viewHeight;
    return e;
}

// Stores the function, not a texture, so listing a picture does not draw it. What the function
// captures must be held by value, as it runs long after the loop that made it.
ContentEntry picture(std::string name, std::string label, std::string group, std::function<std::shared_ptr<Texture>()> t) {
    ContentEntry e;
    e.name = std::move(name);
    e.label = std::move(label);
    e.group = std::move(group);
    e.texture = std::move(t);
    return e;
}

// Without a renderer (headless, tests) a model is made at its first copy: a run that never
// reaches the top titles or meets every monster never makes those. A window makes them all at
// load, so that no copy stutters in play.
bool drawn() { return eng::World::hasCurrent() && eng::World::current().renderer(); }

// Wraps a maker in a prefab that runs it on the first copy and reuses the result from then on. The
// slot is behind a shared_ptr because prefabs are copied about with their lists: all copies of the
// wrapper see the same slot, so the model is still made once.
Prefab madeAtFirstCopy(std::function<Prefab()> make) {
    auto made = std::make_shared<Prefab>();
    return [make = std::move(make), made](eng::World& w, eng::GameObject* parent) {
        // An empty Prefab tests false, which marks a model not made yet.
        if (!*made) *made = make();
        return (*made)(w, parent);
    };
}

// Gives count prefabs in index order without calling make: number i calls make(i) at its first
// copy. Both make and i are captured by value, since the loop is over by then.
template <class Make>
std::vector<Prefab> eachMadeAtFirstCopy(int count, Make make) {
    std::vector<Prefab> list;
    for (int i = 0; i < count; ++i) list.push_back(madeAtFirstCopy([make, i] { return make(i); }));
    return list;
}

// The models made once per process and shared by every scene: building them is most of a
// battle scene's build (the hero rigs, the monsters' shapes), and their meshes and materials are
// shared by every copy anyway. Made again should the fonts come up after (no model carries
// words today, but a picture on one would).
template <class Make>
const std::vector<Prefab>& keptModels(std::vector<Prefab>& store, int& madeWithText, Make make) {
    // Kept as 0 or 1, so that the callers' starting value of -1 matches neither.
    const int withText = Painter::canWriteText() ? 1 : 0;
    if (store.empty() || madeWithText != withText) {
        // Replaces the list as a whole. Prefabs handed out earlier live on, because the callers
        // return the list by value and scenes hold copies, not references into the store.
        store = make();
        madeWithText = withText;
    }
    return store;
}

}  // namespace

std::vector<eng::Color> ContentCatalog::propColorList() { return ContentPalette::levels(); }
// Each call builds a new mesh and new materials. Take the prefab and both materials from one
// BlockModel, or the block's default material will not be the one its rock was made with.
BlockModel ContentCatalog::sProp() { return BlockModel::make(); }
std::vector<Prefab> ContentCatalog::propModelList() { return PropModels::propModelList(); }
std::vector<Prefab> ContentCatalog::propEffectList() { return PropModels::propEffectList(); }
// The statics here belong to this list alone; playerList() has its own pair, so each list notices
// a change in the fonts by itself.
std::vector<Prefab> ContentCatalog::enemyModelList() {
    static std::vector<Prefab> store;
    static int withText = -1;
    return keptModels(store, withText, [] {
        // drawn() is asked only when the list is built, not on each call. Both branches must give
        // the same models in the same order, as callers pick them by index.
        return drawn() ? MonsterModels::enemyModelList() : eachMadeAtFirstCopy(MonsterModels::kCount, MonsterModels::monster);
    });
}
std::vector<Prefab> ContentCatalog::enemyEffectList() { return BattleEffects::enemyEffectList(); }
Prefab ContentCatalog::showBossEffect() { return BattleEffects::bossPortal(); }
std::shared_ptr<eng::Material> ContentCatalog::deadMaterial() { return BattleEffects::deadMaterial(); }
Prefab ContentCatalog::HuluObject() { return GourdModel::prefab(); }
Prefab ContentCatalog::bossDieEffect() { return BattleEffects::bossExplosion(); }
std::vector<Prefab> ContentCatalog::playerList() {
    static std::vector<Prefab> store;
    static int withText = -1;
    return keptModels(store, withText, [] {
        // Same choice as for the monsters: all the heroes at once with a renderer, otherwise each
        // at its first copy.
        return drawn() ? PlayerModels::playerList() : eachMadeAtFirstCopy(PlayerModels::kCount, PlayerModels::hero);
    });
}
std::vector<Prefab> ContentCatalog::playerEffects() { return BattleEffects::playerEffects(); }
Prefab ContentCatalog::bullet(int kind) { return BattleEffects::bullet(kind); }
Prefab ContentCatalog::hit(int kind) { return BattleEffects::hit(kind); }
Prefab ContentCatalog::exp() { return BattleEffects::expOrb(); }
Prefab ContentCatalog::dieEffect() { return BattleEffects::blockExplosion(); }

std::vector<std::shared_ptr<Texture>> ContentCatalog::titleList() { return BadgePictures::titleList(); }
std::vector<eng::Color> ContentCatalog::sTitleColorList() { return ContentPalette::titles(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::listBossTitle() { return BadgePictures::listBossTitle(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::weaponIconList() { return PropIcons::weaponIconList(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::bookIconList() { return PropIcons::bookIconList(); }
// The same palette as propColorList(), so a change to the level colours shows on the block labels
// and the prop names alike.
std::vector<eng::Color> ContentCatalog::titleColorList() { return ContentPalette::levels(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::btnOpenBoxSprite() { return HudIcons::btnOpenBoxSprite(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::xfList() { return BadgePictures::xfList(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::sxQianList() { return DivinationPictures::sxQianList(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::textureList() { return DivinationPictures::textureList(); }
std::vector<std::shared_ptr<Texture>> ContentCatalog::recordStateImage() { return HudIcons::recordStateImage(); }

Prefab ContentCatalog::chest() { return MenuModels::chest(); }
Prefab ContentCatalog::chouqian() { return MenuModels::lotTube(); }
std::vector<Prefab> ContentCatalog::levelsEnemyList() { return MenuModels::levelsEnemyList(); }

// These words are matched by spelling with the group given to each item in entries(). A new group
// there needs its page here too.
std::vector<std::string> ContentCatalog::groups() {
    return {"道具", "妖魔", "主角", "法术", "首领", "主界面", "图标", "称号与签", "界面"};
}

// Builds the list afresh on each call, in the order the gallery shows it. Names must stay unique,
// as they tell the items apart.
std::vector<ContentEntry> ContentCatalog::entries() {
    std::vector<ContentEntry> out;
    // Props on the blocks.
    const std::vector<Prefab> props = propModelList();
    for (int i = 0; i < 5; ++i)
        out.push_back(model(indexed("propModelList", i), std::string("秘籍 ") + kLevelNames[i], "道具", props[size_t(i)]));
    // Swords follow the five books in the same list: i = 2 is propModelList[7] and takes
    // kSwordNames[2].
    for (int i = 0; i < 5; ++i) out.push_back(model(indexed("propModelList", 5 + i), kSwordNames[i], "道具", props[size_t(5 + i)]));
    const std::vector<Prefab> glows = propEffectList();
    for (int i = 0; i < 5; ++i)
        out.push_back(model(indexed("propEffectList", i), std::string("光环 ") + kLevelNames[i], "道具", glows[size_t(i)]));
    // Only the prefab is kept from this BlockModel; it holds its own mesh and normal material, so
    // the rest may go.
    out.push_back(model("sProp", "石块", "道具", sProp().prefab));

    const std::vector<Prefab> monsters = enemyModelList();
    for (int k = 0; k < MonsterModels::kCount; ++k) {
        ContentEntry e = model(indexed("enemyModelList", k), MonsterModels::name(k), "妖魔", monsters[size_t(k)]);
        // Spreads three animations over the monsters by index, so that the gallery shows each of
        // them: 6 fights, 7 runs, 8 plays "main".
        e.animation = k % 3 == 0 ? "fight" : k % 3 == 1 ? "run" : "main";
        out.push_back(e);
    }

    const std::vector<Prefab> heroes = playerList();
    for (int t = 0; t < PlayerModels::kCount; ++t) {
        ContentEntry e = model(indexed("playerList", t), BadgePictures::titleNames()[size_t(t)], "主角", heroes[size_t(t)]);
        // Titles 0..3 show the first attack, those from 4 on the second.
        e.animation = t < 4 ? "attack0" : "attack1";
        out.push_back(e);
    }

    // Kind 0 has a label of its own, which also keeps k - 1 from going below the table; kind 3
    // reads kLevelNames[2].
    for (int k = 0; k < 6; ++k)
        out.push_back(model("bullet" + std::to_string(k), k == 0 ? "符箓飞弹" : std::string("飞剑 ") + kLevelNames[k - 1], "法术", bullet(k)));
    for (int k = 0; k < 6; ++k) out.push_back(effect("hit" + std::to_string(k), "命中 " + std::to_string(k), "法术", hit(k), 1.4f));
    out.push_back(model("exp", "功德珠", "法术", exp()));
    out.push_back(effect("dieEffect", "碎石", "法术", dieEffect(), 4.0f));
    const std::vector<Prefab> pickups = playerEffects();
    for (int i = 0; i < 5; ++i)
        out.push_back(effect(indexed("playerEffects", i), std::string("拾取 ") + kLevelNames[i], "法术", pickups[size_t(i)], 3.0f));

    const std::vector<Prefab> auras = enemyEffectList();
    for (int i = 0; i <= 5; ++i) out.push_back(model(indexed("enemyEffectList", i), "妖气 " + std::to_string(i), "首领", auras[size_t(i)]));
    out.push_back(model("showBossEffect", "妖门", "首领", showBossEffect()));
    out.push_back(effect("Enemy.dieEffect", "首领爆炸", "首领", bossDieEffect(), 10.0f));
    out.push_back(model("HuluObject", "葫芦", "首领", HuluObject()));

    {
        // Replays like an effect but keeps the default view height, so it is made with model() and
        // changed by hand.
        ContentEntry e = model("animtor (chest)", "宝箱", "主界面", chest());
        e.replay = true;
        e.animation = "BoxOpen";
        out.push_back(e);
    }
    out.push_back(model("chouqian", "签筒", "主界面", chouqian()));
    const std::vector<Prefab> floors = levelsEnemyList();
    for (int f = 0; f < 10; ++f) out.push_back(model(indexed("levelsEnemyList", f), kFloorNames[f], "主界面", floors[size_t(f)]));

    // Pictures.
    for (int i = 0; i < 5; ++i)
        out.push_back(picture(indexed("weaponIconList", i), kSwordNames[i], "图标", [i] { return PropIcons::weapon(i); }));
    for (int i = 0; i < 5; ++i)
        out.push_back(picture(indexed("bookIconList", i), std::string("秘籍 ") + kLevelNames[i], "图标", [i] { return PropIcons::book(i); }));
    out.push_back(picture("star", "星", "图标", [] { return PropIcons::star(true); }));
    out.push_back(picture("star (dim)", "暗星", "图标", [] { return PropIcons::star(false); }));
    for (HudIcons::Icon icon : HudIcons::all())
        out.push_back(picture("icon." + HudIcons::name(icon), HudIcons::name(icon), "图标", [icon] { return HudIcons::icon(icon); }));
    // Fetches the whole list whenever the picture is asked for and takes its second item, the
    // advert button.
    out.push_back(picture(indexed("btnOpenBoxSprite", 1), "再来一个", "图标", [] { return HudIcons::btnOpenBoxSprite()[1]; }));

    for (int t = 0; t < 8; ++t)
        out.push_back(picture(indexed("titleList", t), BadgePictures::titleNames()[size_t(t)], "称号与签", [t] { return BadgePictures::title(t); }));
    for (int w = 0; w < 4; ++w)
        out.push_back(picture(indexed("sxQianList", w), "签品 " + std::to_string(w), "称号与签", [w] { return DivinationPictures::grade(w); }));
    // Index 0 is the won floor, so the flag is true for 0. The boss titles further down run the
    // other way: there index 1 gives true.
    for (int i = 0; i < 2; ++i)
        out.push_back(picture(indexed("xfList", i), i == 0 ? "已降伏" : "未降伏", "称号与签", [i] { return BadgePictures::floorSeal(i == 0); }));
    // Lots count from 1 while the list counts from 0: textureList[0] is lotName(1). The function
    // captures a copy of the name, as the local string ends with each pass.
    for (int i = 0; i < 3; ++i) {
        const std::string name = DivinationPictures::lotName(i + 1);
        out.push_back(picture(indexed("textureList", i), name, "称号与签", [name] { return DivinationPictures::lotWord(name); }));
    }
    out.push_back(picture("blankLot", "空签", "称号与签", [] { return DivinationPictures::blankLot(); }));

    for (int i = 0; i < 2; ++i)
        out.push_back(picture(indexed("listBossTitle", i), i == 0 ? "首领登场" : "镇守大妖", "界面", [i] { return BadgePictures::bossTitle(i == 1); }));
    // The styles are written out by hand, here and for the panels below, so a new one appears in
    // the gallery only once it is added.
    for (UiSkin::ButtonStyle s : {UiSkin::ButtonStyle::Red, UiSkin::ButtonStyle::Gold, UiSkin::ButtonStyle::Jade,
                                  UiSkin::ButtonStyle::Blue, UiSkin::ButtonStyle::Grey})
        out.push_back(picture("button." + UiSkin::styleName(s), "按钮 " + UiSkin::styleName(s), "界面", [s] { return UiSkin::button(s); }));
    for (UiSkin::PanelStyle s : {UiSkin::PanelStyle::Night, UiSkin::PanelStyle::Parchment, UiSkin::PanelStyle::Cinnabar})
        out.push_back(picture("panel." + UiSkin::styleName(s), "面板 " + UiSkin::styleName(s), "界面", [s] { return UiSkin::panel(s); }));
    for (int i = 0; i < 5; ++i)
        out.push_back(picture(indexed("levelFrame", i), std::string("品框 ") + kLevelNames[i], "界面", [i] { return UiSkin::levelFrame(i); }));
    out.push_back(picture("avatarFrame", "头像框", "界面", [] { return UiSkin::avatarFrame(); }));
    // Shows every second card as a sample: levels 0, 2 and 4.
    for (int i = 0; i < 5; i += 2)
        out.push_back(picture(indexed("card", i), std::string("卡牌 ") + kLevelNames[i], "界面", [i] { return UiSkin::card(i); }));
    out.push_back(picture("chestBody", "箱身", "界面", [] { return UiSkin::chestBody(); }));
    out.push_back(picture("chestLid", "箱盖", "界面", [] { return UiSkin::chestLid(); }));
    out.push_back(picture("barTrack", "进度槽", "界面", [] { return UiSkin::barTrack(); }));
    out.push_back(picture("barFill", "进度条", "界面", [] { return UiSkin::barFill(); }));
    out.push_back(picture("toast", "提示条", "界面", [] { return UiSkin::toast(); }));
    out.push_back(picture("glowDisc", "光晕", "界面", [] { return UiSkin::glowDisc(); }));
    out.push_back(picture("rays", "光芒", "界面", [] { return UiSkin::rays(); }));
    out.push_back(picture("checkBox", "勾选框", "界面", [] { return UiSkin::checkBox(); }));
    out.push_back(picture("tubeLabel", "签筒签", "界面", [] { return DivinationPictures::tubeLabel(); }));
    out.push_back(picture("magicCircle", "法阵", "界面", [] { return MagicCircle::texture(5); }));
    return out;
}
