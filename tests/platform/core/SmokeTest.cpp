/*
 * Checks that a fresh engine gets through a single frame.
 */
#include "platform/core/Engine.h"
#include <gtest/gtest.h>
TEST(Smoke, Frame) { gh::Engine e; e.runFrame(1/60.f); }
