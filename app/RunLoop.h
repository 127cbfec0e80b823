#pragma once
#include <memory>

class App;

// How the process around the game drives it; one implementation a build. The desktop loops
// until the run ends; the page cannot block its thread and hands each frame to the browser.

// Runs the app to its end, or on the web until the browser takes over its frames (the exit
// code then reaches the page when the run ends). The process's exit code, or 0 for "still
// running" on the web.
int runGame(std::unique_ptr<App> app);
// Passes the exit code on to whatever watches the process (the page shows it in its title).
int exitWith(int code);
// Whether a window run sleeps to its target frame rate itself (the browser paces the page).
bool paceFramesOurselves();
