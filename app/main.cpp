#include "engine/core/Log.h"
int main() { eng::Debug::Log("gongde"); return 0; }
