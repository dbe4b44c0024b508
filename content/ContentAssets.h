#pragma once

#include "platform/app/PlatformTypes.h"

/// What the game makes by code for the engine's asset loaders: its sounds ("sounds/engine", "sounds/skid",
/// "sounds/collision", "sounds/coin", "sounds/bell", "sounds/music") and its rim textures.
[[nodiscard]] gh::BuiltInAssets contentAssets();
