# Project-wide build settings and the helpers every directory uses:
#   tc_add_test(NAME n SOURCES ... [LIBS ...] [ARGS ...] [wiring])    GoogleTest program run by CTest
#   tc_add_fuzzer(NAME n SOURCES ... [LIBS ...] [CORPUS dir] [wiring]) seed/random driver program, a test
#                                                            of the regular build; with TC_FUZZ also
#                                                            the libFuzzer program n_fuzzer
#   tc_add_bench(NAME n SOURCES ... [LIBS ...] [wiring])     Google Benchmark program; CTest runs it once
#                                                            with the smallest minimum time (label bench)
#   tc_add_startup_measure(program)                          target <program>_startup: scripts/startup-time on it
#   tc_require(part dir...)                                  stops configuring when part needs a directory left out
# What a test, fuzz target or benchmark reads besides its code (wiring):
#   PROGRAM name        a client program made by tc_add_client: built first, and its name, folder,
#                       res/ folder and demo table reach the code as TC_PROGRAM_NAME, TC_PROGRAM_DIR,
#                       TC_PROGRAM_RES_DIR and TC_PROGRAM_DEMO_TABLE (platform/frame/testing/Program.h)
#   DEFINES def ...     compile definitions of its own
#   DEPENDS target ...  targets built before it (generated files it reads)
#   BASS                the sound library beside it (platform/audio)
# Every test carries a label named after its top directory (fenrow, win, host, ...).
# Builds without tests (TC_TESTS=OFF) or benchmarks (TC_BENCH=OFF) define none
# of those targets: anything else a test needs goes through the options above.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
# Asserts stay on in every build type: they guard invariants, not inputs.
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# SDL's flags define _REENTRANT (as -pthread does); defined everywhere, one
# precompiled header serves every test program.
add_compile_definitions(_REENTRANT)
# Warnings stop the build in CI and development builds (scripts/test turns it
# on), never in a user's or packager's build, whose compiler may warn where
# ours does not.
option(TC_WERROR "Treat compiler warnings as errors" OFF)
if(TC_WERROR)
  add_compile_options(-Werror)
endif()

# The sanitizer build: ASan and UBSan, every UB report fatal. With TC_FUZZ (clang)
# every object also carries the fuzzer's coverage hooks, so the same build runs
# the tests and links the libFuzzer programs.
if(TC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TC_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(TC_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(tc_fuzzers)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
endif()
if(TC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the many test programs several times faster than ld.bfd.
option(TC_LLD "Link with lld when it is installed" ON)
find_program(TC_LLD_PROGRAM ld.lld)
if(TC_LLD AND TC_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# The compiler cache, when the machine has one (TC_CCACHE=OFF turns it off).
option(TC_CCACHE "Compile through ccache when it is installed" ON)
find_program(TC_CCACHE_PROGRAM ccache)
if(TC_CCACHE AND TC_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${TC_CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TC_CCACHE_PROGRAM})
endif()

# Test and fuzz-driver sources are compiled for a quick build: in the optimised
# build -Og (the libraries under test keep -O2), and every test program reads
# GoogleTest and the standard headers from one precompiled header.
option(TC_PCH "Test programs share one precompiled header" ON)
# In the sanitizer build -O0: the sanitizers check the test code the same,
# and compiling it takes half the time.
if(TC_SANITIZE)
  set(TC_TEST_COMPILE_OPTIONS -O0)
elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(TC_TEST_COMPILE_OPTIONS -Og)
else()
  set(TC_TEST_COMPILE_OPTIONS "")
endif()
if(TC_TESTS)
  find_package(GTest REQUIRED)
  if(TC_PCH)
    add_executable(tc_test_pch EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/pch_main.cpp)
    target_link_libraries(tc_test_pch PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_options(tc_test_pch PRIVATE ${TC_TEST_COMPILE_OPTIONS})
    target_precompile_headers(tc_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <fstream> <functional>
      <map> <memory> <optional> <set> <sstream> <string> <string_view> <vector>)
  endif()
endif()
if(TC_BENCH)
  find_package(benchmark REQUIRED)
  add_custom_target(benchmarks)
endif()

# Label of the directory being configured: platform/win -> win, fenrow/tests -> fenrow.
function(tc_dir_label out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 first)
  if(first STREQUAL "platform")
    list(GET parts 1 first)
  endif()
  set(${out} ${first} PARENT_SCOPE)
endfunction()

# The wiring options of a test, fuzz target or benchmark, applied to `target`.
set(TC_WIRING_FLAGS BASS)
set(TC_WIRING_VALUES PROGRAM)
set(TC_WIRING_LISTS DEFINES DEPENDS)
function(tc_wire target prefix)
  set(program ${${prefix}_PROGRAM})
  if(program)
    if(NOT TARGET ${program})
      message(FATAL_ERROR "${target}: PROGRAM ${program} is not made before it (tc_add_client)")
    endif()
    get_target_property(folder ${program} TC_PROGRAM_DIR)
    if(NOT folder)
      message(FATAL_ERROR "${target}: PROGRAM ${program} is not a client program (tc_add_client)")
    endif()
    get_target_property(res ${program} TC_PROGRAM_RES_DIR)
    get_target_property(demo ${program} TC_PROGRAM_DEMO_TABLE)
    target_compile_definitions(${target} PRIVATE TC_PROGRAM_NAME="${program}" TC_PROGRAM_DIR="${folder}"
                               TC_PROGRAM_RES_DIR="${res}")
    if(demo)
      target_compile_definitions(${target} PRIVATE TC_PROGRAM_DEMO_TABLE="${demo}")
    endif()
    add_dependencies(${target} ${program})
  endif()
  if(${prefix}_DEFINES)
    target_compile_definitions(${target} PRIVATE ${${prefix}_DEFINES})
  endif()
  if(${prefix}_DEPENDS)
    add_dependencies(${target} ${${prefix}_DEPENDS})
  endif()
  if(${prefix}_BASS)
    if(NOT COMMAND audio_bass_beside)
      message(FATAL_ERROR "${target}: BASS needs the sound directory (platform/audio)")
    endif()
    audio_bass_beside(${target})
  endif()
endfunction()

function(tc_add_test)
  cmake_parse_arguments(T "${TC_WIRING_FLAGS}" "NAME;${TC_WIRING_VALUES}" "SOURCES;LIBS;ARGS;${TC_WIRING_LISTS}" ${ARGN})
  if(NOT TC_TESTS)
    return()
  endif()
  tc_dir_label(label)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${T_NAME} PRIVATE ${TC_TEST_COMPILE_OPTIONS})
  tc_wire(${T_NAME} T)
  if(TC_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM tc_test_pch)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

add_library(tc_fuzz_driver STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/fuzz_driver.cpp)

function(tc_add_fuzzer)
  cmake_parse_arguments(F "${TC_WIRING_FLAGS}" "NAME;CORPUS;${TC_WIRING_VALUES}" "SOURCES;LIBS;${TC_WIRING_LISTS}"
                        ${ARGN})
  if(F_CORPUS)
    get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(corpus "")
  endif()
  if(NOT TC_TESTS)
    return()
  endif()
  # The target as an ordinary program: every seed, then a fixed run of
  # pseudo-random and mutated inputs (cmake/fuzz_driver.cpp).
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} tc_fuzz_driver)
  tc_wire(${F_NAME} F)
  if(NOT TC_FUZZ)
    # A test of the regular build. The sanitizer build checks the target by
    # fuzzing it from the same seeds (scripts/test).
    tc_dir_label(label)
    target_compile_options(${F_NAME} PRIVATE ${TC_TEST_COMPILE_OPTIONS})
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${corpus} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${F_NAME} PROPERTIES LABELS "${label};fuzz" TIMEOUT 600)
  else()
    # The libFuzzer program links the same objects (and whatever the caller
    # adds to the target later: libraries, files beside it).
    add_executable(${F_NAME}_fuzzer $<TARGET_OBJECTS:${F_NAME}>)
    target_link_libraries(${F_NAME}_fuzzer PRIVATE
      "$<FILTER:$<TARGET_PROPERTY:${F_NAME},LINK_LIBRARIES>,EXCLUDE,^tc_fuzz_driver$>")
    target_link_options(${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer)
    add_dependencies(${F_NAME}_fuzzer ${F_NAME})
    add_dependencies(tc_fuzzers ${F_NAME}_fuzzer)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${F_NAME}|${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_fuzzer|${corpus}\n")
  endif()
endfunction()

# Benchmarks are built with everything else and CTest runs each once with the
# smallest minimum time, so none stops compiling or running unnoticed; no
# timing figure is checked.
function(tc_add_bench)
  cmake_parse_arguments(B "${TC_WIRING_FLAGS}" "NAME;${TC_WIRING_VALUES}" "SOURCES;LIBS;${TC_WIRING_LISTS}" ${ARGN})
  if(NOT TC_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  tc_wire(${B_NAME} B)
  add_dependencies(benchmarks ${B_NAME})
  if(TC_TESTS)
    tc_dir_label(label)
    add_test(NAME ${B_NAME} COMMAND ${B_NAME} --benchmark_min_time=0
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${B_NAME} PROPERTIES LABELS "${label};bench" TIMEOUT 600)
  endif()
endfunction()

# Every window test starts its search for a free virtual display
# (xvfb-run -a -n N) at a number of its own, so they run side by side.
function(tc_next_display out)
  get_property(count GLOBAL PROPERTY TC_WINDOW_TESTS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR display "200 + 4 * ${count}")
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY TC_WINDOW_TESTS ${count})
  set(${out} ${display} PARENT_SCOPE)
endfunction()

# A part that needs directories left out of TC_DIRS stops the configuration
# with their names instead of vanishing from the build.
function(tc_require part)
  foreach(dir IN LISTS ARGN)
    if(NOT dir IN_LIST TC_CONFIGURED_DIRS)
      message(FATAL_ERROR "${part} needs ${dir}: add ${dir} to TC_DIRS (listed before ${part} in TC_ALL_DIRS)")
    endif()
  endforeach()
endfunction()

# The start-up measure of a client program: `cmake --build build --target
# <program>_startup` builds it and prints its time to the first frame
# (scripts/startup-time). Run by hand only, never by CTest.
function(tc_add_startup_measure program)
  if(NOT TC_BENCH)
    return()
  endif()
  add_custom_target(${program}_startup
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/startup-time $<TARGET_FILE:${program}>
    DEPENDS ${program} USES_TERMINAL VERBATIM)
endfunction()

# The client program and its build-time resources: tc_add_client, tc_generate_art,
# tc_make_tunes, tc_make_voices.
include(TcClient)

# Resource packs of the HGE-drawn clients: tc_make_pack.
include(TcPack)

# Called once every directory is configured: a library linked by a name that
# no configured directory makes (its directory left out of TC_DIRS, with no
# tc_require to say so) would otherwise reach the link line as a bare -l<name>.
function(tc_check_links)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(more DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    get_property(made DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND dirs ${more})
    list(APPEND targets ${made})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS links interface)
      # Targets, paths, flags, generator expressions and the system's own libraries pass.
      if(NOT lib OR TARGET ${lib} OR lib MATCHES "[/:$<>-]" OR lib IN_LIST CMAKE_DL_LIBS)
        continue()
      endif()
      message(FATAL_ERROR "${target} links ${lib}, which no configured directory makes: "
                          "add the directory that makes ${lib} to TC_DIRS")
    endforeach()
  endforeach()
endfunction()
