# The demo on a machine with only the compiler, CMake and Python 3: configures a fresh
# folder with the demo's preset while GoogleTest and Google Benchmark cannot be found, builds
# the demo target (every program, run on its examples) and checks that every example
# matched. Run by the test demo_without_test_libraries:
#   cmake -DSOURCE_DIR=<top folder> -DBUILD_DIR=<scratch folder> -P cmake/demo_check.cmake
file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} --preset release -B ${BUILD_DIR}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without GoogleTest and Google Benchmark fails:\n${out}\n${err}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target demo -j 4
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo fails in a build without GoogleTest and Google Benchmark:\n${out}\n${err}")
endif()
if(NOT out MATCHES "examples: ([0-9]+) runs, ([0-9]+) match, 0 differ" OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the demo does not report every example matching:\n${out}")
endif()
message(STATUS "demo without GoogleTest and Google Benchmark: ${CMAKE_MATCH_0}")
file(REMOVE_RECURSE ${BUILD_DIR})
