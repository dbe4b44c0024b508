/* stb's PNG reader and writer for the WebAssembly build (the desktop build links Debian's libstb.so). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_THREAD_LOCALS
#include "stb_image.h"
#include "stb_image_write.h"
