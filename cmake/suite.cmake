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
