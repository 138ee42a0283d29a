# Regenerates the lag step response into OUTPUT with TOOL and draws it with GNUPLOT and SCRIPT;
# fails unless the CSV has the same bytes as its committed copy under COMMITTED and the drawing
# matches the committed PNG within BOUND (tools/compare_plot.py: another gnuplot draws glyphs a
# pixel apart, so the picture cannot be compared byte for byte).
# With EDIT_FROM and EDIT_TO set, the script's EDIT_FROM is replaced by EDIT_TO before drawing, and
# the picture must then be found different: the comparison tells a plot that was not drawn again.
foreach(program GNUPLOT PYTHON)
  if(NOT ${program})
    message(FATAL_ERROR "${program} not found; scripts/install-deps.sh --test installs it")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${TOOL} ${OUTPUT}/lag_step_response.csv RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "step response tool failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/lag_step_response.csv
                        ${COMMITTED}/lag_step_response.csv RESULT_VARIABLE different)
if(NOT different EQUAL 0)
  message(FATAL_ERROR "docs/lag_step_response.csv differs from the regenerated one; "
                      "run scripts/make-lag-plot.sh")
endif()

set(script ${SCRIPT})
if(DEFINED EDIT_FROM)
  set(from "${EDIT_FROM}")
  set(to "${EDIT_TO}")
  file(READ ${SCRIPT} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the plot script has no '${from}' to change")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  set(script ${OUTPUT}/edited.gp)
  file(WRITE ${script} "${text}")
endif()
# The script is UTF-8; in the C locale gnuplot warns that it cannot convert to it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${GNUPLOT} -e
          "csv='${OUTPUT}/lag_step_response.csv'; png='${OUTPUT}/lag_step_response.png'" ${script}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gnuplot failed: ${result}")
endif()
execute_process(COMMAND ${PYTHON} ${COMPARE} ${COMMITTED}/lag_step_response.png
                        ${OUTPUT}/lag_step_response.png ${BOUND} RESULT_VARIABLE different)
if(DEFINED EDIT_FROM)
  if(NOT different EQUAL 1)
    message(FATAL_ERROR "the plot drawn with '${to}' for '${from}' was not found different "
                        "(${different})")
  endif()
elseif(NOT different EQUAL 0)
  message(FATAL_ERROR "docs/lag_step_response.png differs from the redrawn plot; "
                      "run scripts/make-lag-plot.sh")
endif()
