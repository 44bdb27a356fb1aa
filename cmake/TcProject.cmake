# Project-wide build settings and the helpers every directory uses:
#   tc_add_test(NAME n SOURCES ... [LIBS ...] [ARGS ...])    GoogleTest program run by CTest
#   tc_add_fuzzer(NAME n SOURCES ... [LIBS ...] [CORPUS dir]) libFuzzer target (TC_FUZZ) or seed/random driver test
#   tc_add_bench(NAME n SOURCES ... [LIBS ...])              Google Benchmark program (not run by CTest)
#   tc_add_startup_measure(program)                          target <program>_startup: scripts/startup-time on it
#   tc_require(part dir...)                                  stops configuring when part needs a directory left out
# Every test carries a label named after its top directory (fenrow, win, host, ...).
# Builds without tests (the fuzz build) define no test targets: guard anything
# that refers to one with if(TARGET name).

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
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TC_FUZZ)
  add_compile_options(-Werror)
endif()

if(TC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TC_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-gline-tables-only -O1 -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(TC_TESTS OFF)
  set(TC_BENCH OFF)
  add_custom_target(tc_fuzzers)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
endif()

if(TC_TESTS)
  find_package(GTest REQUIRED)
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

function(tc_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT TC_TESTS)
    return()
  endif()
  tc_dir_label(label)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

add_library(tc_fuzz_driver STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/fuzz_driver.cpp)

function(tc_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(F_CORPUS)
    get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(corpus "")
  endif()
  if(TC_FUZZ)
    add_executable(${F_NAME} EXCLUDE_FROM_ALL ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tc_fuzzers ${F_NAME})
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${F_NAME}|${corpus}\n")
  elseif(TC_TESTS)
    # Without libFuzzer the target still runs: every seed, then a fixed run of
    # pseudo-random and mutated inputs, as an ordinary test.
    tc_dir_label(label)
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} tc_fuzz_driver)
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${corpus} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${F_NAME} PROPERTIES LABELS "${label};fuzz" TIMEOUT 600)
  endif()
endfunction()

function(tc_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT TC_BENCH)
    return()
  endif()
  add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(benchmarks ${B_NAME})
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
