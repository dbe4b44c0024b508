# Shared helpers for the project's targets.

# Compiler warnings for every target of ours; -Werror when GEARHAUL_WERROR is on (CI).
function(gearhaul_warnings target)
    # GCC 12 reports a false -Wrestrict inside std::string at -O2 and above.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-restrict)
    if(GEARHAUL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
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
    gearhaul_warnings(${name})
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
                                               GEARHAUL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gearhaul_warnings(${name})
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()
