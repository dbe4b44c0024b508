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
    // The loop, and the game its functions own, stay as they are: the page outlives the game, and closing
    // the game's files now (the store removes its log on closing) would change them under the writes to
    // IndexedDB that are still going.
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, status);
    // clang-format on
}
} // namespace

int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    // The loop outlives this call: the browser calls back after it has returned.
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // Frame rate 0: the browser's animation frames pace the loop. No simulated infinite loop: emscripten
    // simulates one by throwing a JavaScript exception up through the caller's frames, and with native wasm
    // exceptions that runs the destructors of everything on the stack (the game's objects included) before
    // the first frame. So this returns, and the loop owns what its functions hold.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, false);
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
