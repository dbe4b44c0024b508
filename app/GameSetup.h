#pragma once

#include "platform/app/GameApp.h"

/// What the game adds to the engine: its component types, its checks of the build list and the way a
/// truck is chosen from the command line.
[[nodiscard]] gh::GameHooks gameHooks();

/// The game's version, as the build sets it.
[[nodiscard]] const char* gameVersion();
