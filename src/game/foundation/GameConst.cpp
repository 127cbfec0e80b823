/*
 * Holds the tables too large for the header and the functions that draw from them or turn values
 * into words. Prop draws combine two independent choices, a weighted level from CustomFun and a
 * uniform row from DataManager's prop list, so that list should be loaded before a draw. Weight
 * tables and word lists are constant; the results vary through the random calls alone.
 */
#include "game/foundation/GameConst.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/DataManager.h"

// The tip is at z 20, and each following pair lies 2.5 further out in x and 2.5 further back in z.
const std::array<eng::Vec3, 5> GameConst::firstLinePos{
    eng::Vec3(0, 1, 20), eng::Vec3(2.5f, 1, 22.5f), eng::Vec3(-2.5f, 1, 22.5f), eng::Vec3(5, 1, 25), eng::Vec3(-5, 1, 25),
};

// Each row is centred on 0 with guns 0.4 apart, so two guns sit at -0.2 and 0.2.
const std::vector<std::vector<float>> GameConst::bulletPositionList{
    {0},
    {-0.2f, 0.2f},
    {-0.4f, 0, 0.4f},
    {-0.6f, -0.2f, 0.2f, 0.6f},
    {-0.8f, -0.4f, 0, 0.4f, 0.8f},
};

const std::vector<std::string>& GameConst::allAudioNames() {
    static const std::vector<std::string> names{
        AU_BUTTON,         AU_OPENBOX,        AU_SHOW_PROP,      AU_SHOOT0,         AU_SHOOT1,
        AU_HIT1,           AU_HIT2,           AU_HIT3,           AU_HIT4,           AU_HIT5,
        AU_BOSS_HIT0,      AU_BOSS_HIT1,      AU_BOSS_HIT2,      AU_DIVINE,         AU_PLAYER_EFFECT0,
        AU_PLAYER_EFFECT1, AU_PLAYER_EFFECT2, AU_PLAYER_EFFECT3, AU_PLAYER_EFFECT4, AU_BOSS_ROAR0,
        AU_BOSS_COMING_TIP, AU_DIE,           AU_EXPLOSION,      AU_BOSS_DIE,       AU_BOSS_FIGHT,
        AU_BGM_MAIN,       AU_BGM_GAME,
    };
    return names;
}

eng::Color GameConst::getEnemyColor(int level) {
    switch (level) {
        case 1: return {0, 1, 0.65f, 1};
        case 2: return {0, 0.65f, 1, 1};
        case 3: return {1, 0.8f, 0, 1};
        case 4: return {1, 0.4f, 0.4f, 1};
        case 5: return {1, 0.4f, 1, 1};
        default: return {0.65f, 0.65f, 0.65f, 1};
    }
}

std::string GameConst::getAddPropWord(float value, PROPBOOKTYPE type) {
    // Stays null for a value cast from outside the enumerators, which leads to the empty result
    // below.
    const char* word = nullptr;
    switch (type) {
        case PROPBOOKTYPE::Rate: word = "攻速"; break;
        case PROPBOOKTYPE::Damage: word = "伤害"; break;
        case PROPBOOKTYPE::Range: word = "射程"; break;
    }
    if (!word) return {};
    char number[32];
    // Seven digits hide the float's rounding error: 0.2f prints as "0.2" and 1.0f as "1".
    std::snprintf(number, sizeof number, "%.7g", double(value));
    return std::string("增加") + number + word;
}

namespace {

// Index is the prop level. The sum must stay 100, the total drawProp passes to rand. A draw of 75
// passes the running sums 40 and 70 and stops at 85, giving level 2.
const std::vector<int> kBaseWeights{40, 30, 15, 10, 5};

PropEntity drawProp(const std::vector<int>& levelWeights) {
    const int level = CustomFun::Instance().rand(levelWeights, 100);
    const auto& table = DataManager::Instance().propList;
    PropEntity drawn;
    if (int(table.size()) > GameConst::PROP_POOL_LAST) {
        // The upper bound of Range is exclusive, hence the + 1 to include row 23.
        drawn = table[size_t(eng::Random::Range(GameConst::PROP_POOL_FIRST, GameConst::PROP_POOL_LAST + 1))];
    } else if (!table.empty()) {
        // Tables are checked when loaded; this only guards a game started without them.
        eng::Debug::LogWarning("GameConst::getPropRandom: the prop table has only " + std::to_string(table.size()) +
                               " rows");
        drawn = table[size_t(eng::Random::Range(0, int(table.size())))];
    } else {
        eng::Debug::LogWarning("GameConst::getPropRandom: the prop table is not loaded");
    }
    // The drawn row is a copy, so setting its level and model leaves the catalogue unchanged. With
    // an empty table, the default record still gets the drawn level.
    drawn.propLevel = level;
    drawn.propModel = level;
    return drawn;
}

}  // namespace

// Leading zeros rule out levels up to the given one: the running sum stays 0 there, and draws
// start at 1. From level 1, a draw of 60 gives level 2 and 61 gives level 3. Each row has one
// weight per prop level and sums to 100.
const std::vector<int>& GameConst::upgradeWeights(int level) {
    static const std::vector<int> fromLevel0{0, 40, 25, 20, 15};
    static const std::vector<int> fromLevel1{0, 0, 60, 30, 10};
    static const std::vector<int> fromLevel2{0, 0, 0, 70, 30};
    static const std::vector<int> fromLevel3{0, 0, 0, 0, 100};
    switch (level) {
        case 0: return fromLevel0;
        case 1: return fromLevel1;
        case 2: return fromLevel2;
        // Level 4 has nothing above it, so it shares level 3's row and yields level 4 again.
        case 3:
        case 4: return fromLevel3;
        default: return kBaseWeights;
    }
}

PropEntity GameConst::getPropRandom() { return drawProp(kBaseWeights); }

PropEntity GameConst::getPropRandom(int level) { return drawProp(upgradeWeights(level)); }

std::string GameConst::getCNNumber(int index) {
    static const char* const numerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (index < 0 || index > 9) return numerals[0];
    return numerals[index];
}

const std::array<std::vector<const char*>, 3>& GameConst::nickNameParts() {
    static const std::vector<const char*> adjectives{
        "大力", "可笑", "秀美", "柔软", "秀丽", "动人", "迷人", "不安", "热情", "亮闪闪", "金灿灿",
        "高兴", "快乐", "平和", "温柔", "内向", "腼腆", "害羞", "完美", "活泼", "开心", "滑稽",
        "可笑", "古怪", "空心", "超级", "聪明", "可爱", "热情", "气冲冲", "巨大", "开朗", "绝情",
        "无情", "无赖", "冲动", "飘逸", "优秀", "纯洁", "清纯", "勤劳", "真诚", "慈爱", "仁慈",
        "不老实", "高贵", "慷慨", "大方", "随性", "暴躁", "急躁", "骄傲", "狠心", "彪悍", "悲伤",
    };
    static const std::vector<const char*> middles{"小", "帅", "大", "傻", "乖", "萌", "呆", "的", "甜"};
    static const std::vector<const char*> nouns{
        "茄子", "西红柿", "荔枝", "鸡脚", "柠檬", "老虎", "篮球", "芒果", "山竹", "橘子", "橄榄", "桃子",
        "李子", "哈密瓜", "胡萝卜", "青椒", "大头菜", "菠萝", "甘蔗", "猪", "苹果", "耗子", "猫", "狗狗",
        "香蕉", "菠萝", "西瓜", "青蛙", "柠檬", "芒果", "狮子", "蜗牛", "芝麻", "油桃",
    };
    // The order here is the order in which the words are joined. The local statics are built on
    // the first call, so the lists above exist before they are copied.
    static const std::array<std::vector<const char*>, 3> parts{adjectives, middles, nouns};
    return parts;
}

std::string GameConst::getRandomNickName() {
    std::string name;
    getRandomNickName(name);
    return name;
}

void GameConst::getRandomNickName(std::string& name) {
    name.clear();
    // Each list must keep at least one word, because the draw indexes into it without an empty
    // check.
    for (const auto& words : nickNameParts()) name += words[size_t(eng::Random::Range(0, int(words.size())))];
}
