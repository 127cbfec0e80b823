/*
 * Hands control to App::run and passes exit codes through unchanged.
 */
#include "app/RunLoop.h"

#include "app/App.h"

int runGame(std::unique_ptr<App> app) { return app->run(); }

int exitWith(int code) { return code; }

bool paceFramesOurselves() { return true; }
