#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

// The widgets and components of the panels that open over the battle, built into the empty,
// hidden panel objects the battle scene provides.
namespace BattlePanels {

// PanelPropThree with "bg", "props" (cards "prop0".."prop2") and "btnGetAll".
void buildPropChoice(eng::World& w, eng::GameObject* panel);
// UIGameOver with its revive offer ("panelRevive") and results ("plResult").
void buildDefeat(eng::World& w, eng::GameObject* panel);
// PanelWin with its results.
void buildVictory(eng::World& w, eng::GameObject* panel);
// The HUD's pause button "btnPause" under hud, and the pause panel over everything: the object
// "PanelPause" carrying PanelPause, its panel "plPause" hidden. Returns "PanelPause".
eng::GameObject* buildPause(eng::World& w, eng::GameObject* hud);
// SteerHint under the HUD: "plHint" with the swinging hand "imgHand" and "txtSteerHint".
eng::GameObject* buildSteerHint(eng::World& w, eng::GameObject* hud);

}  // namespace BattlePanels
