# Shared helpers for the project's targets.

# Compiler warnings for every target of ours; -Werror when GEARHAUL_WERROR is on (CI).
function(gearhaul_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # GCC 12 reports a false -Wrestrict inside std::string at -O2 and above (clang has no such warning).
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    if(GEARHAUL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The headers that most sources of ours include, parsed once per target instead of once per source file:
# the JSON library (scene files, field tables), glm and the common standard headers; GoogleTest in tests.
set(GEARHAUL_PCH_HEADERS <algorithm> <functional> <map> <memory> <string> <vector> <glm/glm.hpp>
                         <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
function(gearhaul_precompile target)
    if(GEARHAUL_PCH)
        target_precompile_headers(${target} PRIVATE ${GEARHAUL_PCH_HEADERS} ${ARGN})
        # With the headers precompiled GCC 12 inlines std::string's copies differently and reports false
        # bounds and overread warnings inside char_traits.h (as it does -Wrestrict above); clang's checks
        # (the sanitizer build) stay on.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overread
                                                 -Wno-stringop-overflow>)
    endif()
endfunction()

# Unity builds: each target compiles its sources in batches, one translation unit per batch, so the heavy
# headers (the JSON library, GoogleTest) are parsed once per batch instead of once per file; it also writes
# far less duplicate debug info for the linker. File-local helpers (anonymous namespaces) of one folder
# therefore need distinct names. GEARHAUL_UNITY_BATCH=0 compiles every file on its own.
set(GEARHAUL_UNITY_BATCH 12 CACHE STRING "Source files per unity batch (0: no unity build)")
function(gearhaul_unity target)
    if(GEARHAUL_UNITY_BATCH GREATER 0)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GEARHAUL_UNITY_BATCH})
    endif()
endfunction()

# A static library from every .cpp file of the calling folder.
# Usage: gearhaul_library(name DEPS dep1 dep2 ...)
function(gearhaul_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        # A folder that has no code yet still gives a library, so that others can link it.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${sources} "// ${name} has no sources yet.\n")
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    # The engine's internal headers (platform/*/internal/) refuse to compile outside the engine and its tests.
    set(engine_dir ${CMAKE_SOURCE_DIR}/platform)
    cmake_path(IS_PREFIX engine_dir "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE in_engine)
    if(in_engine)
        target_compile_definitions(${name} PRIVATE GEARHAUL_ENGINE_INTERNAL)
    endif()
    gearhaul_warnings(${name})
    gearhaul_precompile(${name})
    gearhaul_unity(${name})
endfunction()

# A GoogleTest program from every .cpp file of the calling folder, registered with CTest.
# Usage: gearhaul_test(name DEPS lib1 lib2 ... [ENV VAR=value ...])
function(gearhaul_test name)
    cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE GEARHAUL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               GEARHAUL_BINARY_DIR="${CMAKE_BINARY_DIR}" GEARHAUL_ENGINE_INTERNAL)
    gearhaul_warnings(${name})
    gearhaul_precompile(${name} <gtest/gtest.h>)
    gearhaul_unity(${name})
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

# Compiles and links every target defined below the calling directory with the sanitizers listed in
# GEARHAUL_SANITIZE. A report ends the program with an error (no recovery), so a test that trips one fails.
function(gearhaul_sanitizers)
    if(NOT GEARHAUL_SANITIZE)
        return()
    endif()
    if("thread" IN_LIST GEARHAUL_SANITIZE AND ("address" IN_LIST GEARHAUL_SANITIZE OR "leak" IN_LIST GEARHAUL_SANITIZE))
        message(FATAL_ERROR "GEARHAUL_SANITIZE: 'thread' cannot be combined with 'address' or 'leak'")
    endif()
    list(JOIN GEARHAUL_SANITIZE "," list)
    set(flags -fsanitize=${list} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    # GCC's vptr check reports calls through member-function pointers that are fine; clang's is sound.
    if("undefined" IN_LIST GEARHAUL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND flags -fno-sanitize=vptr)
    endif()
    add_link_options(${flags})
    # libstdc++'s own checks (operator[] within a vector's capacity, front() of an empty container, an
    # empty optional's value), which AddressSanitizer cannot see. Its vector annotations for AddressSanitizer
    # (_GLIBCXX_SANITIZE_VECTOR) stay off: GoogleTest's prebuilt library shares the vector code without them.
    list(APPEND flags -D_GLIBCXX_ASSERTIONS)
    add_compile_options(${flags})
    message(STATUS "Gearhaul: sanitizers ${list}")
endfunction()
