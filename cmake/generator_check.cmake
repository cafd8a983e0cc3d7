# The build with one CMake generator, from a fresh folder: configures it as the release
# preset does (tests and benchmarks included, so that every target is in the graph); with
# Ninja, a dry run of the whole build, which walks every rule, so that a dependency cycle
# (such as a custom target named like a file it makes) stops it before anything is
# compiled (make has no such check, and its dry run cannot get past the libraries it has
# not built); then instance-gen and the demo target (every program, run on its examples)
# are built for real. Run by the tests build_with.<generator>:
#   cmake -DSOURCE_DIR=<top folder> -DBUILD_DIR=<scratch folder> -DGENERATOR=<name> -P cmake/generator_check.cmake
file(REMOVE_RECURSE ${BUILD_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(LENGTH "${out}" length)
    if(length GREATER 6000)
      math(EXPR from "${length} - 6000")
      string(SUBSTRING "${out}" ${from} -1 out)
    endif()
    message(FATAL_ERROR "${GENERATOR}: ${what} fails (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Without the rule that re-runs CMake when a listed file changes: a dry run would stop at
# that rule (ninja -n ends once the build file "needs" regenerating, which the glob
# check makes it seem to on every run), and this folder is used once anyway.
run("configuring" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_SUPPRESS_REGENERATION=ON)
if(GENERATOR STREQUAL "Ninja")
  run("a dry run of the whole build" ${CMAKE_COMMAND} --build ${BUILD_DIR} -- -n)
endif()
run("building instance-gen and the demo" ${CMAKE_COMMAND} --build ${BUILD_DIR} -j 4 --target instance-gen demo)
if(NOT out MATCHES "examples: ([0-9]+) runs, ([0-9]+) match, 0 differ" OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "${GENERATOR}: the demo does not report every example matching:\n${out}")
endif()
if(NOT EXISTS ${BUILD_DIR}/bin/instance-gen)
  message(FATAL_ERROR "${GENERATOR}: no bin/instance-gen after the build")
endif()
message(STATUS "${GENERATOR}: configured, built, ${CMAKE_MATCH_0}")
file(REMOVE_RECURSE ${BUILD_DIR})
