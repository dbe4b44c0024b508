# The WebAssembly build (emcmake, `make web`): the libraries come from the prefix that scripts/web-deps
# builds from Debian's sources (GEARHAUL_WEB_DEPS), the header-only ones from links in that prefix, and
# WebGL 2 through the OpenGL ES 3 headers instead of libepoxy. The targets have the desktop build's names.

if(GEARHAUL_THREADS)
    message(FATAL_ERROR "the browser build starts no threads: configure it with -DGEARHAUL_THREADS=OFF")
endif()
set(GEARHAUL_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps installed into")
if(NOT IS_DIRECTORY "${GEARHAUL_WEB_DEPS}/lib")
    message(FATAL_ERROR "GEARHAUL_WEB_DEPS='${GEARHAUL_WEB_DEPS}' holds no libraries: run scripts/web-deps first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${GEARHAUL_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${GEARHAUL_WEB_DEPS})
set(BULLET_ROOT ${GEARHAUL_WEB_DEPS})
set(OPENSSL_ROOT_DIR ${GEARHAUL_WEB_DEPS})
set(OPENSSL_USE_STATIC_LIBS ON)

# The game throws and catches exceptions (bad data is reported, not crashed on); emcc turns catching off
# unless asked. Native wasm exceptions, not emscripten's JavaScript ones (-fexceptions): those send every
# call that may throw out of a function with cleanups through a JavaScript invoke_* trampoline, which costs
# the frame milliseconds on hot paths. With native ones a JavaScript exception thrown through wasm frames
# runs their destructors, so nothing may unwind the game's stack that way (see runMainLoop).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Floating-point std::from_chars, missing from emscripten's libc++, for every C++ source.
string(APPEND CMAKE_CXX_FLAGS " -include ${CMAKE_SOURCE_DIR}/web/compat/FloatFromChars.h")
# emcc otherwise puts its built-in SDL 1 headers on the include path.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)

find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
# Only the prefix's SDL: emscripten's sysroot has the config files of its own SDL port, which would be
# downloaded at build time.
find_package(SDL2 REQUIRED CONFIG PATHS ${GEARHAUL_WEB_DEPS}/lib/cmake NO_DEFAULT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG PATHS ${GEARHAUL_WEB_DEPS}/lib/cmake NO_DEFAULT_PATH)
find_package(Bullet REQUIRED)

# A static-only SDL install names its targets *-static.
foreach(target SDL2::SDL2 SDL2_ttf::SDL2_ttf)
    if(NOT TARGET ${target})
        add_library(${target} INTERFACE IMPORTED)
        set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES ${target}-static)
    endif()
endforeach()

set(gearhaul_web_include ${GEARHAUL_WEB_DEPS}/include)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${gearhaul_web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${gearhaul_web_include})
# stb's PNG reader and writer, compiled by scripts/web-deps (libstb.so on the desktop).
add_library(gearhaul_web_stb STATIC IMPORTED GLOBAL)
set_target_properties(gearhaul_web_stb PROPERTIES IMPORTED_LOCATION ${GEARHAUL_WEB_DEPS}/lib/libstb.a)
target_include_directories(gearhaul_web_stb SYSTEM INTERFACE ${gearhaul_web_include} ${gearhaul_web_include}/stb)

# The page: `target` becomes index.js, index.wasm and index.data (the packed assets) at the top of the
# build folder, beside web/shell.html copied as index.html (the page loads index.js itself; emcc's own
# page step is not used, as Debian's emcc fails in it).
function(gearhaul_web_page target)
    set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    # The asset folder sits where an installed game keeps it (SDL's base path in the browser is "/").
    set(assets /share/gearhaul/assets)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .js RUNTIME_OUTPUT_DIRECTORY
                                                                             ${CMAKE_BINARY_DIR})
    target_link_options(
        ${target} PRIVATE
        -sUSE_WEBGL2=1
        -sMIN_WEBGL_VERSION=2
        -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1
        -sENVIRONMENT=web
        -sFORCE_FILESYSTEM=1
        -lidbfs.js
        # For the page: the file system and the run dependencies.
        "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency"
        "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/deps/sdl_helpers.js"
        "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=gearhaul_sdl_helpers"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${assets}"
        "SHELL:--preload-file ${font}@${assets}/fonts/DejaVuSans.ttf"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/e2e@/e2e")
    set_property(
        TARGET ${target}
        APPEND
        PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/deps/sdl_helpers.js)
    add_custom_command(
        TARGET ${target}
        POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_BINARY_DIR}/index.html
        VERBATIM)
endfunction()
