#include "platform/app/BrowserStorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace gh
{

void BrowserStorageSync::committed()
{
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({ if (Module.gearhaulSaveStore) Module.gearhaulSaveStore(); });
    // clang-format on
#endif
}

} // namespace gh
