# The committed clips are what the recipes make: soundgen run into a scratch
# folder must give the same bytes, file for file, and no clip may be left
# without its recipe. Run by ctest as `soundgen_current`.
#   cmake -DSOUNDGEN=... -DASSETS=... -DSCRATCH=... -P check_current.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../compare_generated.cmake)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/sounds" "${SCRATCH}/music")
execute_process(COMMAND "${SOUNDGEN}" "${SCRATCH}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soundgen failed (${rc})")
endif()
compare_generated(tools/soundgen "${SCRATCH}" "${ASSETS}" "run the `sounds` target and commit" sounds/* music/*)
