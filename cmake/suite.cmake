# Helpers shared by every room.

# At the top scope, so every room can discover its tests at test time.
include(GoogleTest)

# The rooms, one per problem. A room takes part once it has a CMakeLists.txt; the
# benchmarks look for bench/<room>/CMakeLists.txt the same way.
set(SUITE_ROOMS range_xor quadrant_split window_sum tube_sort ring_walk min_subsets stamp_cover)

# suite_add_rooms(<dir>): add_subdirectory for every room folder under <dir> that exists.
macro(suite_add_rooms dir)
  foreach(room ${SUITE_ROOMS})
    if(EXISTS ${dir}/${room}/CMakeLists.txt)
      add_subdirectory(${dir}/${room} ${CMAKE_CURRENT_BINARY_DIR}/${room})
    endif()
  endforeach()
endmacro()

# suite_program(<name> <entry.cpp> [more sources]): one deliverable program, installed to bin/.
set_property(GLOBAL PROPERTY SUITE_PROGRAMS "")
function(suite_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE suite_common)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  # The demo target depends on every program.
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
endfunction()

# suite_room_parts(): the parts of a room beside its programs, each added when the room has
# it: its problem package (problem/package.cpp, built into suite_toolkit, whose registry
# lists it), solutions/ (reference and wrong solutions), bench/ (benchmark cases and
# micro-benchmarks) and tests/. A room's CMakeLists ends with this call.
macro(suite_room_parts)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/problem/package.cpp)
    target_sources(suite_toolkit PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/problem/package.cpp)
  endif()
  foreach(part solutions bench tests)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
endmacro()

# suite_reference(<name> <source> [more sources]): a reference solution of a room, which
# the benchmarks time the programs against; built with the benchmarks only.
set_property(GLOBAL PROPERTY SUITE_BENCH_TOOLS "")
function(suite_reference name)
  if(NOT SUITE_BENCH)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE suite_common)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY SUITE_BENCH_TOOLS ${name})
endfunction()

# suite_planted_solutions(<folder> <prefix> <property>): every <folder>/*.cpp of the
# calling folder becomes the program <prefix>-<stem> (underscores as dashes), listed in the
# global <property>; tests only.
function(suite_planted_solutions folder prefix property)
  if(NOT SUITE_TESTS)
    return()
  endif()
  file(GLOB sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REPLACE "_" "-" name "${prefix}-${stem}")
    add_executable(${name} ${source})
    set_property(GLOBAL APPEND PROPERTY ${property} ${name})
  endforeach()
endfunction()

# suite_wrong_solutions(): every wrong/*.cpp of the calling folder becomes the program
# planted-<stem>, a solution with one fault named on its first line, which the tools'
# tests make solver-stress and solver-judge catch.
set_property(GLOBAL PROPERTY SUITE_WRONG_SOLUTIONS "")
function(suite_wrong_solutions)
  suite_planted_solutions(wrong planted SUITE_WRONG_SOLUTIONS)
endfunction()

# suite_slow_solutions(): every slow/*.cpp of the calling folder becomes the program
# slow-<stem>, a correct solution whose cost (named on its first line) is too high for
# the full-size tests, which the tools' tests make solver-judge give TLE.
set_property(GLOBAL PROPERTY SUITE_SLOW_SOLUTIONS "")
function(suite_slow_solutions)
  suite_planted_solutions(slow slow SUITE_SLOW_SOLUTIONS)
endfunction()

# suite_test(<name> SOURCES ... [PROGRAMS prog ...] [INCLUDES dir ...]
#            [LABELS label ...] [TIMEOUT seconds]):
# a GoogleTest executable. PROGRAMS names the programs the test runs as child processes;
# they are built first. INCLUDES adds include directories (a room's headers, for tests
# that use them in-process). LABELS tags its tests for ctest -L / -LE (e.g. "slow").
# TIMEOUT bounds each of its tests (ctest fails one that runs longer): a backstop for a
# program whose cost has gone quadratic, far above what the tests need.
# Without SUITE_TESTS it does nothing, so a room's tests/ folder needs no guard.
function(suite_test name)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;PROGRAMS;INCLUDES;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE suite_testing)
  target_include_directories(${name} PRIVATE ${T_INCLUDES})
  if(T_PROGRAMS)
    add_dependencies(${name} ${T_PROGRAMS})
  endif()
  set(properties "")
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    list(APPEND properties TIMEOUT ${T_TIMEOUT})
  endif()
  if(properties)
    set(properties PROPERTIES ${properties})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
