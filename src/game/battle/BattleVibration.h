#pragma once

// The battle's two buzzes, through the SDK facade, each only while the player's vibration
// switch (the settings' 振动) is on: a long one when the hero is killed, a short one when a
// boss is beaten.
class BattleVibration {
public:
    static void heroKilled();
    static void bossBeaten();
};
