#pragma once
#include <ostream>
#include <string>

// Validates every table under dataDir (all files, the ten floor files included). Prints "ok"
// with the row counts and returns 0, or prints one line per broken file and returns 1.
int runDataCheck(const std::string& dataDir, std::ostream& out);
