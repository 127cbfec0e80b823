#pragma once
#include <string>

// Sends key to the phone's host app through the scene's bridge, or straight through the host
// transport when the scene has none (a screen hidden while its scene unloads).
void sendHostMsg(const std::string& key);
