#pragma once
#include <string>

#include "game/foundation/GameConst.h"
#include "game/foundation/Singleton.h"

// Everything the game remembers between launches. Holds nothing in memory: every operation
// reads or writes eng::KeyValueStore::shared(). Best values only ever rise. A stored value the
// game could not have written (outside its range) is taken as damaged: one warning, and the
// getter gives the default, the other keys unaffected.
class PlayerStorage : public Singleton<PlayerStorage> {
public:
    static constexpr const char* PLAYER_MAX_TITLE = "MaxTitle";
    static constexpr const char* PLAYER_PROP_COUNT = "PropCount";
    static constexpr const char* PLAYER_SETTING_LMD = "PlayerLmd";
    static constexpr const char* PLAYER_SETTING_SOUND = "PlayerSound";
    static constexpr const char* PLAYER_SETTING_VIBRATE = "PlayerVibrate";
    static constexpr const char* PLAYER_CUR_LEVEL = "PlayerCurLevel";
    static constexpr const char* PLAYER_LEVEL_XIAOYAO = "PlayerLevelXiaoYao";
    static constexpr const char* PLAYER_DIVINE_TIME = "PlayerDivineTime";
    static constexpr const char* PLAYER_DIVINE_TIME_ATTACK = "PlayerDivineTimeAttack";
    static constexpr const char* PLAYER_DIVINE_TIME_RATE = "PlayerDivineTimeRate";
    static constexpr const char* PLAYER_DIVINE_TIME_GD = "PlayerDivineTimeGD";
    static constexpr const char* PLAYER_DIVINE_FREE_COUNT = "PlayerDivineFreeCount";
    static constexpr const char* PLAYER_ADD_DESKTOP = "PlayerAddDesktop";
    static constexpr const char* PLAYER_STEER_LESSONS = "PlayerSteerLessons";

    static constexpr float defaultLmd = 0.7f;
    // The settings slider's range; a stored sensitivity outside it reads as the default.
    static constexpr float minLmd = 0.2f;
    static constexpr float maxLmd = 1.5f;
    static constexpr const char* defaultBossCounts = "0,0,0,0,0,0,0,0,0,0";

    PlayerStorage() = default;

    bool getSound() const;
    void setSound(bool ifSetOn);
    // The vibration switch, stored inverted like the sound's (0 on, 1 off): on until turned off.
    bool getVibrate() const;
    void setVibrate(bool ifSetOn);
    float getLmd() const;
    void setLmd(float lmdValue);

    // Best title 0..7; a stored value outside that range is reset to 0.
    int getTitle() const;
    void setTitle(int titleLevel);
    // Best merit.
    int getGongDe() const;
    void setGongDe(int gongDeValue);
    // Highest floor won, -1 before any.
    int getCurLevel() const;
    void setCurLevel(int level);

    // Best bosses beaten on floor level (0..9; others are ignored with a warning).
    int getBossCount(int level) const;
    // Stores bossCount when it beats the stored one, unless a higher floor has been won.
    void setBossCount(int level, int bossCount);

    // Whole seconds left on the timer (0 or less when it is not running).
    int getDivineSecond(TIMERTYPE timeType) const;
    // Adds second seconds: from the current end when the timer runs, else from now.
    void setDivineSecond(TIMERTYPE timeType, int second);
    void AddTime(TIMERTYPE timeType, const std::string& strTimeName, int second);

    int getFreeDivineCount() const;
    // Adds num (which may be negative).
    void setFreeDivineCount(int num);
    void setDesktop();
    bool getDesktopState() const;

    // Battles in which the player has steered by dragging: the first ones show how to.
    int getSteerLessons() const;
    void addSteerLesson();

    // The store key of a timer; nullptr outside 0..3.
    static const char* timerKey(TIMERTYPE timeType);
};
