# The committed battle prefabs and scenes are what the generator writes:
# battlegen run into a scratch folder (with the level hero it copies its
# models from) must give the same files, and no battle file may be left that
# it does not write. Run by ctest as `battlegen_current`.
#   cmake -DPYTHON=... -DGENERATOR=... -DASSETS=... -DSCRATCH=... -P check_current.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../compare_generated.cmake)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/prefabs")
file(COPY "${ASSETS}/prefabs/Player.json" DESTINATION "${SCRATCH}/prefabs")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${SCRATCH}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "battlegen failed (${rc})")
endif()
compare_generated(tools/battlegen "${SCRATCH}" "${ASSETS}" "change battlegen.py, run it and commit"
                  prefabs/battle/*.json scenes/Battle-*.json)
