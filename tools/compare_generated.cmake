# What a generator check shares: the files a generator wrote into a scratch
# folder against the committed ones in assets/, for each glob pattern (paths
# relative to both folders). Every written file must be committed with the
# same bytes, and no committed file may be left that the generator does not
# write. The scratch folder is removed; any difference stops the check with
# every such file named, and `hint` saying how to mend it.
function(compare_generated tool scratch assets hint)
  set(stale "")
  foreach(pattern ${ARGN})
    file(GLOB made RELATIVE "${scratch}" "${scratch}/${pattern}")
    file(GLOB committed RELATIVE "${assets}" "${assets}/${pattern}")
    foreach(f ${made})
      if(NOT EXISTS "${assets}/${f}")
        list(APPEND stale "${f} is written but not committed")
      else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${scratch}/${f}" "${assets}/${f}"
                        RESULT_VARIABLE differ)
        if(NOT differ EQUAL 0)
          list(APPEND stale "${f} differs from what ${tool} writes (an edit of the file, not of ${tool}?)")
        endif()
      endif()
    endforeach()
    foreach(f ${committed})
      if(NOT EXISTS "${scratch}/${f}")
        list(APPEND stale "${f} is not written by ${tool}")
      endif()
    endforeach()
  endforeach()
  file(REMOVE_RECURSE "${scratch}")
  if(stale)
    list(JOIN stale "\n  " lines)
    message(FATAL_ERROR "assets/ is not what ${tool} writes (${hint}):\n  ${lines}")
  endif()
endfunction()
