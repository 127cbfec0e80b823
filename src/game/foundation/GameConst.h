#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/foundation/PropEntity.h"

// The battle's run state (GameController::gameState).
enum class GAMESTATE : int { BEGIN = 0, END = 1, BOSS = 2, PAUSE = 3, DEAD = 4 };

// The boss's phase (GameController::bossState).
enum class BOSSSTATE : int { NONE = 0, ROAR = 1, RUN = 2, DIE = 3 };

// What a block's prop does when the player receives it.
enum class BALLSTYPE : int {
    BOOK_RATE = 0,
    BOOK_DAMAGE = 1,
    BOOK_RANGE = 2,
    WEAPON_XIANGMO = 3,
    WEAPON_WUJI = 4,
    WEAPON_DAOXUAN = 5,
    WEAPON_LONGYIN = 6,
    WEAPON_YITIAN = 7,
    EMEMY = 8,
};

// Which stat a book raises, for wording.
enum class PROPBOOKTYPE : int { Rate = 0, Damage = 1, Range = 2 };

// Kinds of the object pool; the value is the index of the kind's record in ObjectPooler::poolList.
enum class GAMEOBJ : int {
    bullet0 = 0, bullet1, bullet2, bullet3, bullet4, bullet5,
    hit0 = 6, hit1, hit2, hit3, hit4, hit5,
    exp = 12,
    dieEffect = 13,
};

// The divination timers kept by PlayerStorage.
enum class TIMERTYPE : int { divineTime = 0, divineAttackTime = 1, divineRateTime = 2, divineGdTime = 3 };

// The game's shared vocabulary and tuning. No state: static tables and functions only.
class GameConst {
public:
    static constexpr int GAMEOBJ_COUNT = 14;
    static constexpr int PROP_LEVEL_COUNT = 5;
    static constexpr int TITLE_COUNT = 8;
    static constexpr int FLOOR_COUNT = 10;
    static constexpr int BOSS_LEVEL_MAX = 5;
    // The battle scene's boss/monster model list holds this many models.
    static constexpr int BOSS_MODEL_COUNT = 21;
    // Lot grades (divineWorth): 0 上上签 grants the blessing, 1 上签, 2 中签, 3 下签.
    static constexpr int DIVINE_GRADE_COUNT = 4;
    // Catalogue rows [PROP_POOL_FIRST, PROP_POOL_LAST] are the random draw pool.
    static constexpr int PROP_POOL_FIRST = 5;
    static constexpr int PROP_POOL_LAST = 23;

    // Camera events sent through the EventCenter.
    static constexpr const char* eventCameraShakeScreen = "eventCameraShakeScreen";
    static constexpr const char* eventCameraLookAtBoss = "eventCameraLookAtBoss";
    static constexpr const char* eventCameraBeginBossFighting = "eventCameraBeginBossFighting";
    static constexpr const char* eventCameraFllowPlayer = "eventCameraFllowPlayer";

    // Clip names. Channel by kind: A clicks and shots, B hits, C power-ups and announcements,
    // D deaths and explosions.
    static constexpr const char* AU_BUTTON = "Button";
    static constexpr const char* AU_OPENBOX = "openBox";
    static constexpr const char* AU_SHOW_PROP = "showProp";
    static constexpr const char* AU_SHOOT0 = "shoot0";
    static constexpr const char* AU_SHOOT1 = "shoot1";
    static constexpr const char* AU_HIT1 = "hit1";
    static constexpr const char* AU_HIT2 = "hit2";
    static constexpr const char* AU_HIT3 = "hit3";
    static constexpr const char* AU_HIT4 = "hit4";
    static constexpr const char* AU_HIT5 = "hit5";
    static constexpr const char* AU_BOSS_HIT0 = "boss_hit0";
    static constexpr const char* AU_BOSS_HIT1 = "boss_hit1";
    static constexpr const char* AU_BOSS_HIT2 = "boss_hit2";
    static constexpr const char* AU_DIVINE = "divine";
    static constexpr const char* AU_PLAYER_EFFECT0 = "playEffect0";
    static constexpr const char* AU_PLAYER_EFFECT1 = "playEffect1";
    static constexpr const char* AU_PLAYER_EFFECT2 = "playEffect2";
    static constexpr const char* AU_PLAYER_EFFECT3 = "playEffect3";
    static constexpr const char* AU_PLAYER_EFFECT4 = "playEffect4";
    static constexpr const char* AU_BOSS_ROAR0 = "boss_roar0";
    static constexpr const char* AU_BOSS_COMING_TIP = "boss_coming_tip";
    static constexpr const char* AU_DIE = "die";
    static constexpr const char* AU_EXPLOSION = "explosion";
    static constexpr const char* AU_BOSS_DIE = "boss_die";
    static constexpr const char* AU_BOSS_FIGHT = "boss_fight";
    static constexpr const char* AU_BGM_MAIN = "bgm_main";
    static constexpr const char* AU_BGM_GAME = "bgm_game";
    // Every clip name above, for scenes that build their clip table.
    static const std::vector<std::string>& allAudioNames();

    // Bonus tables by prop level 0..4.
    static constexpr std::array<float, 5> propAddRateList{0.01f, 0.02f, 0.05f, 0.08f, 0.1f};
    static constexpr std::array<float, 5> propAddDamageList{0.2f, 0.3f, 0.5f, 1.0f, 3.0f};
    static constexpr std::array<float, 5> propAddRangeList{0.2f, 0.4f, 0.7f, 1.0f, 2.0f};
    static constexpr std::array<float, 5> propExpList{2, 3, 4, 6, 8};
    static constexpr std::array<float, 5> propWeaponAddDamage{0.2f, 0.3f, 0.5f, 1.0f, 3.0f};

    // Name colours of levels 0..4.
    static constexpr std::array<const char*, 5> propColorList{"FFFFFF", "60FF8B", "60EFFF", "DF84FF", "FFBE51"};

    // The opening formation: an arrowhead of five blocks pointing at the player, relative to
    // the spawner.
    static const std::array<eng::Vec3, 5> firstLinePos;
    // Gun x offsets; entry k is used with k + 1 guns.
    static const std::vector<std::vector<float>> bulletPositionList;

    // The boss rim colour of bossLevel; grey outside 0..5.
    static eng::Color getEnemyColor(int level);
    // "增加" + value + "攻速"/"伤害"/"射程"; empty for any other type. The value has at most
    // seven significant digits and no trailing zeros.
    static std::string getAddPropWord(float value, PROPBOOKTYPE type);
    // A copy of a random row of the draw pool with a random level (weights 40,30,15,10,5).
    static PropEntity getPropRandom();
    // The same with level weights that favour levels above level.
    static PropEntity getPropRandom(int level);
    // The weights getPropRandom(level) draws with.
    static const std::vector<int>& upgradeWeights(int level);
    // "一".."十" for 0..9; "一" for anything else.
    static std::string getCNNumber(int index);
    // One word from each of three lists: adjective, middle character, noun.
    static std::string getRandomNickName();
    // The same draw written over name, in the storage it already has.
    static void getRandomNickName(std::string& name);
    // The three word lists (repeated words stand twice and are drawn twice as often).
    static const std::array<std::vector<const char*>, 3>& nickNameParts();
};
