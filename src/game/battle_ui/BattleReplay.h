#pragma once

// The results' ways straight into another battle, without the round trip through the menu.
namespace BattleReplay {

// The floor after the last one there is, or -1 after the last floor.
int nextFloor(int floor);

// Loads the battle scene on a floor, 0-based. The chest's props were spent on the battle that
// ended: the new one starts with an empty hand, as one started from the menu without props.
void loadFloor(int floor);

}  // namespace BattleReplay
