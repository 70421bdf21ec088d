# Helpers shared by every folder of the tree.
#
#   qlm_library(NAME [STATIC|SHARED|MODULE] SOURCES ... [DEPS ...] [QT ...])
#   qlm_test(NAME SOURCES ... [DEPS ...] [QT ...])       GoogleTest program run by ctest
#   qlm_fuzzer(NAME SOURCES ... [DEPS ...] [CORPUS dir])  libFuzzer target (QLM_FUZZ builds,
#                                                          and sanitizer builds by clang)
#
# Includes are written from the tree's root: #include "framework/core/CString.h".

include(${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

set(QLM_WARNINGS -Wall -Wextra -Werror)
# GCC 12 warns of overlapping copies inside std::string at -O3 where there are
# none (its bug 105329); the optimised builds would stop on it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND QLM_WARNINGS -Wno-restrict)
endif()
# The window classes overload virtual functions by design, as the interface
# they stand in for does (Create with a class name, or with a parent and an id).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND QLM_WARNINGS -Wno-overloaded-virtual)
endif()
set(QLM_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# A sanitizer tree built by clang also builds the fuzz targets, over the same
# objects as the tests: one compilation of the tree serves both.
set(QLM_FUZZ_WITH_TESTS OFF)
if(QLM_SANITIZE AND NOT QLM_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(QLM_FUZZ_WITH_TESTS ON)
endif()

# Modules loaded at run time are linked with every symbol resolved, except
# where clang's sanitizer runtime lives only in the host program (it links
# into programs, not into shared libraries).
set(QLM_MODULE_NO_UNDEFINED "LINKER:--no-undefined")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (QLM_SANITIZE OR QLM_FUZZ))
    set(QLM_MODULE_NO_UNDEFINED "")
endif()

if(QLM_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -gline-tables-only -O1)
    add_link_options(-fsanitize=address,undefined)
elseif(QLM_SANITIZE)
    add_compile_options(${QLM_SANITIZERS})
    add_link_options(-fsanitize=address,undefined)
    if(QLM_FUZZ_WITH_TESTS)
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
endif()

# Every object is position-independent, since the static libraries also go
# into loaded modules. No call relies on reaching another copy of a function
# than its own file's: a module keeps its copies of the libraries to itself
# and the host shares its state through named, exported symbols only. So a
# call within a file may go straight to that file's function, and inline it.
add_compile_options(-fno-semantic-interposition)

# The release tree keeps its debug information compressed to a third of its
# size; the sanitizer and fuzz trees exist to run tests, where compressing
# every test program costs more link time than the disk it saves.
if(CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo" AND NOT QLM_SANITIZE AND NOT QLM_FUZZ)
    add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Batches: the test tree compiles each target's sources a few files at a
# time, so that the headers and the inline code they share are compiled once
# a batch instead of once a file (the sanitizer tree compiles in less than
# half the time). A batch includes its files by their path in the checkout,
# so that its text, and its compiler-cache entry, are the same in every
# checkout folder.
option(QLM_BATCH "Compile each target's sources in batches of a few files" OFF)
set(QLM_BATCH_SIZE 8 CACHE STRING "Sources in one batch")

# Sets out to the sources that target compiles: batches of the checkout's
# C++ sources, and the other sources (generated ones, C) as they are.
function(_qlm_batch target out)
    if(NOT QLM_BATCH)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(result "")
    set(batch "")
    set(count 0)
    set(index 0)
    foreach(source IN LISTS ARGN)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
        if(NOT path MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\." OR path MATCHES "^${CMAKE_BINARY_DIR}/")
            list(APPEND result ${source})
            continue()
        endif()
        string(APPEND batch "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        if(count EQUAL QLM_BATCH_SIZE)
            _qlm_write_batch(${target} ${index} "${batch}" file)
            list(APPEND result ${file})
            set(batch "")
            set(count 0)
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
    if(count GREATER 0)
        _qlm_write_batch(${target} ${index} "${batch}" file)
        list(APPEND result ${file})
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_qlm_write_batch target index text out)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${index}.cpp)
    # Written only when it changes, so that a new configure compiles nothing again.
    file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
    set(${out} ${file} PARENT_SCOPE)
endfunction()

# Qt components are found once, on first use.
macro(qlm_find_qt)
    if(NOT Qt6_FOUND)
        find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg SvgWidgets PrintSupport Test)
    endif()
endmacro()

function(_qlm_link target)
    cmake_parse_arguments(L "" "" "DEPS;QT" ${ARGN})
    if(L_QT)
        qlm_find_qt()
        foreach(component IN LISTS L_QT)
            target_link_libraries(${target} PUBLIC Qt6::${component})
        endforeach()
    endif()
    if(L_DEPS)
        target_link_libraries(${target} PUBLIC ${L_DEPS})
    endif()
endfunction()

function(qlm_library name)
    cmake_parse_arguments(A "STATIC;SHARED;MODULE" "" "SOURCES;DEPS;QT" ${ARGN})
    set(kind STATIC)
    if(A_SHARED)
        set(kind SHARED)
    elseif(A_MODULE)
        set(kind MODULE)
    endif()
    _qlm_batch(${name} sources ${A_SOURCES})
    add_library(${name} ${kind} ${sources})
    qlm_register_library(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
    target_compile_options(${name} PRIVATE ${QLM_WARNINGS})
    _qlm_link(${name} DEPS ${A_DEPS} QT ${A_QT})
endfunction()

# A program of a sanitizer build carries the suppressions of leaks that lie
# wholly inside outside libraries (tests/lsan-outside.supp), so that a clean
# exit reports nothing and ends with 0 without the user setting LSAN_OPTIONS.
function(_qlm_outside_leaks name)
    if(NOT (QLM_SANITIZE OR QLM_FUZZ))
        return()
    endif()
    set(list ${CMAKE_SOURCE_DIR}/tests/lsan-outside.supp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    file(STRINGS ${list} lines REGEX "^leak:")
    list(JOIN lines "\\n" QLM_OUTSIDE_LEAKS)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_outside_leaks.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT [[
// Generated from tests/lsan-outside.supp.
extern "C" const char* __lsan_default_suppressions() { return "@QLM_OUTSIDE_LEAKS@\n"; }
]] @ONLY)
    target_sources(${name} PRIVATE ${source})
endfunction()

function(qlm_executable name)
    cmake_parse_arguments(A "" "SHARDS" "SOURCES;DEPS;QT" ${ARGN})
    _qlm_batch(${name} sources ${A_SOURCES})
    add_executable(${name} ${sources})
    _qlm_outside_leaks(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
    target_compile_options(${name} PRIVATE ${QLM_WARNINGS})
    _qlm_link(${name} DEPS ${A_DEPS} QT ${A_QT})
endfunction()

function(qlm_test name)
    if(QLM_FUZZ OR NOT QLM_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "SHARDS" "SOURCES;DEPS;QT" ${ARGN})
    # The folders a test finds its files in come from one small generated
    # source, so that no other source of the program names a folder.
    set(paths ${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp)
    file(CONFIGURE OUTPUT ${paths} CONTENT [[
#include "tests/TestPaths.h"
std::string QlmSourceDir() { return "@CMAKE_SOURCE_DIR@"; }
std::string QlmBinaryDir() { return "@CMAKE_BINARY_DIR@"; }
std::string QlmTestDataDir() { return "@CMAKE_CURRENT_SOURCE_DIR@/data"; }
]] @ONLY)
    _qlm_batch(${name} sources ${A_SOURCES})
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp ${paths})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                               ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${QLM_WARNINGS})
    # The sanitizer tree optimises the libraries a little, for the fuzzers;
    # the tests' own sources compile in half the time unoptimised.
    if(QLM_SANITIZE)
        target_compile_options(${name} PRIVATE -O0)
    endif()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    if(A_QT)
        qlm_find_qt()
        foreach(component IN LISTS A_QT)
            target_link_libraries(${name} PRIVATE Qt6::${component})
        endforeach()
    endif()
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    set(environment "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(NOT A_SHARDS OR A_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment};MORVENT_STORE_DIR=${CMAKE_BINARY_DIR}/teststore/${name}"
            TIMEOUT 600)
        return()
    endif()
    # A long program runs as several processes, each a share of its tests,
    # so that they run side by side and none nears the time limit.
    math(EXPR last "${A_SHARDS} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${name}_${index} COMMAND ${name})
        set_tests_properties(${name}_${index} PROPERTIES
            ENVIRONMENT "${environment};MORVENT_STORE_DIR=${CMAKE_BINARY_DIR}/teststore/${name}_${index};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index}"
            TIMEOUT 600)
    endforeach()
endfunction()

function(qlm_fuzzer name)
    if(NOT QLM_FUZZ AND NOT QLM_FUZZ_WITH_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "CORPUS" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    set(corpus "")
    if(A_CORPUS)
        set(corpus ${A_CORPUS})
    endif()
    set_property(GLOBAL APPEND PROPERTY QLM_FUZZERS "${name}|${corpus}")
endfunction()
