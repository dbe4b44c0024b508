// Preloaded into the AddressSanitizer test runs: dlclose leaves every library mapped.
//
// The GL driver (Mesa's swrast_dri.so, with libLLVM) is opened by libEGL and closed again when the display
// is terminated, before LeakSanitizer looks for leaks at exit. Unmapped, the driver's globals no longer
// count as roots, so what they still point to shows as leaked, from "<unknown module>", which a suppression
// cannot name. Kept mapped, that memory is reachable again, and a leak of ours still shows with its stack.
#include <dlfcn.h>

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
