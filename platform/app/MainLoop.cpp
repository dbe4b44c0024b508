#include "platform/app/MainLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace gh
{

#ifdef __EMSCRIPTEN__
namespace
{
struct BrowserLoop
{
    std::function<bool()> frame;
    std::function<int()> finish;
};

void browserFrame(void* arg)
{
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    delete loop;
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, status);
    // clang-format on
}
} // namespace

int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    // The loop outlives this call (the browser calls back after it has "returned"); browserFrame frees it.
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // Frame rate 0: the browser's animation frames pace the loop. Simulating an infinite loop keeps the
    // caller's stack (and the game objects on it) alive.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, true);
    return 0;
}
#else
int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    while (frame())
    {
    }
    return finish();
}
#endif

} // namespace gh
