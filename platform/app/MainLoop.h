#pragma once

#include <functional>

namespace gh
{

/// Runs the frame loop: `frame` once a frame until it returns false, then `finish`, whose exit status is
/// returned. On the desktop this is a plain loop. In the browser the page drives the frames (one per
/// animation frame, so the tab stays responsive): the call returns 0 before the first frame, the loop keeps
/// `frame` and `finish` (and whatever they own) for as long as the page lives, and the exit status goes to
/// the page's `Module.onGameEnd(status)` when there is one.
int runMainLoop(std::function<bool()> frame, std::function<int()> finish);

} // namespace gh
