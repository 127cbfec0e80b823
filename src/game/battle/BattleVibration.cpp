/*
 * Buzzes the device through the SDK for two battle moments, after asking the player's storage
 * whether vibration is on.
 */
#include "game/battle/BattleVibration.h"

#include "game/foundation/PlayerStorage.h"
#include "game/platform/MiniGameSDK.h"

void BattleVibration::heroKilled() {
    if (PlayerStorage::Instance().getVibrate()) MiniGameSDK::Instance().vibrateLong();
}

void BattleVibration::bossBeaten() {
    if (PlayerStorage::Instance().getVibrate()) MiniGameSDK::Instance().vibrateShort();
}
