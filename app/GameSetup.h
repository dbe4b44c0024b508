#pragma once

#include "platform/app/GameApp.h"

/// What the game adds to the engine: its component types, its checks of the build list, its boot scenes,
/// its sounds and textures made by code and the way a truck is chosen from the command line.
[[nodiscard]] gh::GameHooks gameHooks();

/// The game's own command-line option: --truck N, the truck a level started with --scene drives.
[[nodiscard]] gh::NumberOption truckOption();

/// The game's version, as the build sets it.
[[nodiscard]] const char* gameVersion();
