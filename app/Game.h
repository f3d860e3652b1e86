#pragma once
// Sets the engine up from the options, runs frames on the chosen backend until the end, and shuts down.
#include "app/Options.h"

int RunGame(const Options& options);
// The folder of built assets: --assets, else beside the executable.
std::string FindAssets(const Options& options);
